// Scripted play: the program's own frame, headless and unthrottled, with the
// player's input given frame by frame through the platform's input seam.
//
//   ScriptedPlay play;                    // framework started as the program starts it,
//   ASSERT_TRUE(play.Started());          // the first title scene handed over
//   play.Press(VK_LBUTTON);               // held from the next frame on
//   play.Run(1);
//   play.Let(VK_LBUTTON);
//   play.RunUntil([&] { return play.Game(); }, 30);
//   play.Hold('W');
//   play.MoveMouse(150);                  // turns the camera 10 degrees in the next frame
//   play.Run(1);
//   const C_GameScene* game = play.Game(); // read only: decide the next input from it
//
// A frame is C_Application::RunFrame: the message pump, the audio update, the
// scene manager's frame (update, clear, camera, three draw passes) and the
// present; the frame limiter is left out. The harness only feeds input and
// reads: it never writes the game's state once the first frame has run.
//
// One harness at a time per process: it owns the application's window, the
// framework singletons and the scene manager's scenes for its lifetime.
#pragma once

#include "platform/os/Win32.h"
#include "tests/support/GpuTestSupport.h"

#include <functional>

class C_GameScene;
class C_Scene;
class C_TitleScene;

class ScriptedPlay {
public:
    enum class Start {
        Title,   // a new title scene handed over, as the program does
        Nothing, // no scene: the test hands one over itself before the first frame
    };

    // The generator's seed after start-up, the same for every run unless the
    // environment's VOYARA_PLAY_SEED names another (a by-hand sweep over seeds).
    static constexpr unsigned RandomSeed = 20261219;
    static constexpr const char* SeedVariable = "VOYARA_PLAY_SEED";
    // RandomSeed, or the number VOYARA_PLAY_SEED holds when it holds one.
    static unsigned SeedFromEnvironment();

    // The program's client area.
    static constexpr int ProgramWidth = 1280;
    static constexpr int ProgramHeight = 720;

    // C_Application::Init at width x height (the program's 1280 x 720 unless a
    // long run asks for fewer pixels: the software renderer's cost is in them,
    // and the game's rules do not depend on the size), input scripted with the
    // game window active, the cursor at the window's centre and every key up,
    // the key latches as at program start, the random generator at `seed`, and
    // the first scene as `start` says.
    explicit ScriptedPlay(Start start = Start::Title, int width = ProgramWidth, int height = ProgramHeight,
                          unsigned seed = SeedFromEnvironment());
    // Deletes the scenes, empties the caches, releases the framework and gives
    // input, and the window class, back.
    ~ScriptedPlay();
    ScriptedPlay(const ScriptedPlay&) = delete;
    ScriptedPlay& operator=(const ScriptedPlay&) = delete;

    bool Started() const { return started_; }
    unsigned Seed() const { return seed_; }

    // Input, as the devices would report it from the next frame on.
    void Hold(int virtualKey, bool held = true); // a key or a mouse button (VK_LBUTTON)
    void Press(int virtualKey) { Hold(virtualKey, true); }
    void Let(int virtualKey) { Hold(virtualKey, false); }
    // Moves the cursor by (dx, dy) screen pixels from where it is now. The game
    // camera puts it back at the window centre every active frame, so a move
    // before each frame is that frame's mouse motion.
    void MoveMouse(int dx, int dy = 0);
    // Whether the game window has the focus (another window otherwise).
    void SetActive(bool active);

    // One frame; false once the window is gone (the frame then ran nothing).
    bool Frame();
    // `frames` frames, or fewer when the window goes; returns the frames run.
    int Run(int frames);
    // Frames until `done` holds after a frame, at most `maxFrames`; returns the
    // frames run, or -1 when `done` never held.
    int RunUntil(const std::function<bool()>& done, int maxFrames);

    // Frames run so far.
    int FrameCount() const { return frames_; }
    HWND Window() const;
    // The running scene and, when it is one, as the game or the title scene.
    // A change requested in a frame shows here from the next frame on.
    const C_Scene* Scene() const;
    const C_GameScene* Game() const;
    const C_TitleScene* Title() const;
    // The scene a change requested this frame will run next (null when none is pending).
    const C_Scene* PendingScene() const;

private:
    bool started_ = false;
    unsigned seed_;
    int frames_ = 0;
};

// Puts a one-texel image of `texel` in the texture cache under `path`, so that
// whatever loads that path from now on draws in that colour (the harness
// empties the cache at its end). Call it after the harness has started and
// before the object that loads the path is made.
void ProvideTextureForTest(const char* path, Rgba texel);
