// The process-wide holder of the running scene. A change only stores the next
// scene; the manager adopts it at the start of the following frame, deleting the
// scene it replaces, and then runs the scene's frame.
#pragma once

#include "scene/C_Scene.h"

class C_SceneManager {
public:
    static C_SceneManager& GetInstance();

    // The scene that runs (owned). Behaviour states read it to reach the game scene.
    C_Scene* Current = nullptr;
    // The scene to run from the next Update on; equals Current when no change is pending.
    C_Scene* Next = nullptr;

    // Takes ownership of `scene` and runs it from the next Update on. Requesters
    // check IsChangePending first and create nothing while a change is pending, so
    // the first request of a frame wins.
    void ChangeScene(C_Scene* scene);

    bool IsChangePending() const { return Next != Current; }

    // Once per frame, from the main loop: a pending change, then the current scene's frame.
    void Update();

    C_SceneManager(const C_SceneManager&) = delete;
    C_SceneManager& operator=(const C_SceneManager&) = delete;

private:
    C_SceneManager() = default;
    ~C_SceneManager();
};
