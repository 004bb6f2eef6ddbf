// The base of every scene. A scene's frame always runs in the same order: its
// game logic, the clearing of the back and depth buffers, its camera, its drawing.
#pragma once

class C_Scene {
public:
    C_Scene() = default;
    C_Scene(const C_Scene&) = delete;
    C_Scene& operator=(const C_Scene&) = delete;

    // Releases everything the scene created and stops its sounds.
    virtual ~C_Scene() = default;

    // The scene's game logic; it may request a scene change, which takes effect
    // only at the next frame, so the rest of this frame still runs on this scene.
    virtual void Update() {}
    virtual void Draw() {}
    // Writes the view, projection and camera position into the shared camera constants.
    virtual void SetCamera() {}

    // The same for every scene; called once per frame by C_SceneManager::Update.
    virtual void Frame();
};
