// The built program in a real window, played with real X input: what a player
// does first, and the switch to full screen and back. The pictures are judged
// loosely (plain or drawn, changed or not), so any renderer passes.
#include "tests/window/RealWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;

constexpr int kClientWidth = 1280; // the game's window, pixels
constexpr int kClientHeight = 720;

// Long enough for the sanitizer build on the software renderer.
constexpr auto kSceneTimeout = 120s;
constexpr auto kExitTimeout = 60s;

// Luminance spread above which a picture is drawn rather than plain.
constexpr double kDrawnSpread = 10.0;
// At most this much spread, and this far from black, is a plain black band.
constexpr double kPlainSpread = 2.0;
constexpr double kBlackMean = 4.0;
// Mean channel difference between two different scenes' pictures, and at most
// between two pictures of one still scene.
constexpr double kSceneChange = 15.0;
// Height of the bands looked at for the opening's bars (60 pixels tall when grown).
constexpr int kBarBand = 24;

bool Drawn(const Picture& p)
{
    return p.Whole().spread > kDrawnSpread;
}

// The bars of the opening: a plain band of one colour at the top and the bottom,
// with the field drawn between them (a plain picture is a frame between scenes).
bool BarsShown(const Picture& p)
{
    const Picture::Stats top = p.Region(0, 0, p.width, kBarBand);
    const Picture::Stats bottom = p.Region(0, p.height - kBarBand, p.width, kBarBand);
    const Picture::Stats between = p.Region(0, kBarBand, p.width, p.height - 2 * kBarBand);
    return top.spread < kPlainSpread && bottom.spread < kPlainSpread && std::abs(top.mean - bottom.mean) < 1.0 &&
           between.spread > kDrawnSpread;
}

bool PlainBlack(const Picture::Stats& s)
{
    return s.spread < kPlainSpread && s.mean < kBlackMean;
}

// Starts the game in its window and clicks into the title; returns once the
// field's opening has shown its bars.
void StartTheField(RealWindow& game, Picture* titleOut = nullptr)
{
    ASSERT_TRUE(game.Started()) << "no Xvfb, or the game showed no window";
    ASSERT_TRUE(game.Xdotool("windowfocus --sync %w"));
    const auto [title, drawn] = game.WaitFor(Drawn, kSceneTimeout);
    ASSERT_TRUE(drawn) << "the title is not drawn: spread " << title.Whole().spread;
    if (titleOut)
        *titleOut = title;
    // A click as quick as a touchpad tap: down and up between two frames.
    ASSERT_TRUE(game.Xdotool("mousemove --window %w " + std::to_string(kClientWidth / 2) + " " +
                             std::to_string(kClientHeight / 2) + " click 1"));
    const auto [opening, bars] = game.WaitFor(BarsShown, kSceneTimeout);
    ASSERT_TRUE(bars) << "no field opening after the click";
}

} // namespace

namespace {

// Mean channel difference below which two pictures a second apart show a scene
// standing still (only the swordsman's idle motion), and above which walking or
// turning has moved the view.
constexpr double kStill = 1.5;
constexpr double kViewMoved = 4.0;
constexpr auto kStillInterval = 1000ms;
// Pictures in a row that must stand still: a loaded machine can stall the game
// for a second while its camera is still moving.
constexpr int kStillPictures = 4;

// Waits until the view stands still; the last picture, and whether it came to rest.
std::pair<Picture, bool> WaitForStill(RealWindow& game)
{
    Picture last = game.Window();
    int stillInARow = 0;
    return game.WaitFor(
        [&](const Picture& p) {
            stillInARow = Difference(p, last) < kStill ? stillInARow + 1 : 0;
            last = p;
            return stillInARow + 1 >= kStillPictures;
        },
        kSceneTimeout, kStillInterval);
}

// Waits for the opening's bars to go and the camera to come back to the player,
// after which the player has the controls.
Picture WaitForTheControls(RealWindow& game)
{
    const auto [afterBars, gone] = game.WaitFor([](const Picture& p) { return !BarsShown(p); }, kSceneTimeout);
    EXPECT_TRUE(gone) << "the opening's bars stay";
    const auto [still, settled] = WaitForStill(game);
    EXPECT_TRUE(settled) << "the view never stands still";
    return still;
}

bool Near(RealWindow::Point p, int x, int y)
{
    constexpr int kSlack = 2; // pixels
    return std::abs(p.x - x) <= kSlack && std::abs(p.y - y) <= kSlack;
}

// Waits until the game has put the pointer back at (x, y), as the camera does every frame.
bool PointerHeldAt(RealWindow& game, int x, int y)
{
    return game.WaitFor([&](const Picture&) { return Near(game.Pointer(), x, y); }, kSceneTimeout).second;
}

} // namespace

TEST(PlayedThroughTheWindow, TheTitleStartsTheFieldWhereWWalksAndDeleteAndEscapeEndIt)
{
    RealWindow game(1920, 1080);
    Picture title;
    StartTheField(game, &title);
    if (HasFatalFailure())
        return;
    const Picture before = WaitForTheControls(game);
    EXPECT_GT(Difference(before, title), kSceneChange) << "the field looks like the title";

    ASSERT_TRUE(game.Xdotool("keydown w"));
    const auto [walked, moved] =
        game.WaitFor([&](const Picture& p) { return Difference(p, before) > kViewMoved; }, kSceneTimeout);
    ASSERT_TRUE(game.Xdotool("keyup w"));
    EXPECT_TRUE(moved) << "W does not move the view: " << Difference(walked, before);

    ASSERT_TRUE(game.Xdotool("key Delete"));
    const auto [back, isTitle] =
        game.WaitFor([&](const Picture& p) { return Difference(p, title) < kSceneChange / 3; }, kSceneTimeout);
    EXPECT_TRUE(isTitle) << "Delete does not bring the title back: " << Difference(back, title);

    ASSERT_TRUE(game.Xdotool("key Escape"));
    EXPECT_EQ(game.WaitForExit(kExitTimeout), std::optional<int>(0));
}

// A screen of 16:10, so the 16:9 picture has bars above and below in full screen.
TEST(PlayedThroughTheWindow, AltEnterSwitchesToFullScreenWithBarsAndBack)
{
    constexpr int kScreenWidth = 1920, kScreenHeight = 1200;
    constexpr int kPictureHeight = kScreenWidth * kClientHeight / kClientWidth; // 1080
    constexpr int kBar = (kScreenHeight - kPictureHeight) / 2;
    RealWindow game(kScreenWidth, kScreenHeight);
    StartTheField(game);
    if (HasFatalFailure())
        return;
    WaitForTheControls(game);
    const RealWindow::Geometry windowed = game.WindowGeometry();
    ASSERT_EQ(windowed.width, kClientWidth);
    ASSERT_EQ(windowed.height, kClientHeight);
    const int windowedCentreX = windowed.x + kClientWidth / 2, windowedCentreY = windowed.y + kClientHeight / 2;
    ASSERT_TRUE(PointerHeldAt(game, windowedCentreX, windowedCentreY));

    ASSERT_TRUE(game.Xdotool("key alt+Return"));
    const bool full = game.WaitFor(
                              [&](const Picture&) {
                                  const RealWindow::Geometry g = game.WindowGeometry();
                                  return g.x == 0 && g.y == 0 && g.width == kScreenWidth && g.height == kScreenHeight;
                              },
                              kSceneTimeout)
                          .second;
    ASSERT_TRUE(full) << "Alt+Enter does not fill the screen";
    // The picture keeps its shape between black bars, and the pointer is held at
    // its centre: the game's own centre of the client area, mapped.
    const auto [screen, barred] = [&] {
        Picture s;
        const auto deadline = std::chrono::steady_clock::now() + kSceneTimeout;
        do {
            s = game.Screen();
            if (PlainBlack(s.Region(0, 0, kScreenWidth, kBar)) &&
                PlainBlack(s.Region(0, kScreenHeight - kBar, kScreenWidth, kBar)) &&
                s.Region(0, kBar, kScreenWidth, kPictureHeight).spread > kDrawnSpread)
                return std::pair{s, true};
            RealWindow::Pause(250ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::pair{s, false};
    }();
    EXPECT_TRUE(barred) << "top " << screen.Region(0, 0, kScreenWidth, kBar).mean << ", picture spread "
                        << screen.Region(0, kBar, kScreenWidth, kPictureHeight).spread;
    EXPECT_TRUE(PointerHeldAt(game, kScreenWidth / 2, kBar + kPictureHeight / 2));
    // The mouse-look reads the pointer mapped as well: held, the view stands still
    // (read unmapped, it would turn on and on), and a move of the mouse turns it.
    const auto [held, still] = WaitForStill(game);
    EXPECT_TRUE(still) << "the view turns by itself in full screen";
    ASSERT_TRUE(game.Xdotool("mousemove_relative 150 0"));
    const auto [turned, didTurn] =
        game.WaitFor([&](const Picture& p) { return Difference(p, held) > kViewMoved; }, kSceneTimeout);
    EXPECT_TRUE(didTurn) << "the mouse does not turn the view in full screen";

    ASSERT_TRUE(game.Xdotool("key alt+Return"));
    const bool back = game.WaitFor(
                              [&](const Picture&) {
                                  const RealWindow::Geometry g = game.WindowGeometry();
                                  return g.x == windowed.x && g.y == windowed.y && g.width == kClientWidth &&
                                         g.height == kClientHeight;
                              },
                              kSceneTimeout)
                          .second;
    ASSERT_TRUE(back) << "Alt+Enter again does not bring the window back";
    EXPECT_TRUE(PointerHeldAt(game, windowedCentreX, windowedCentreY));
    EXPECT_TRUE(Drawn(game.Window()));

    ASSERT_TRUE(game.Xdotool("key Escape"));
    EXPECT_EQ(game.WaitForExit(kExitTimeout), std::optional<int>(0));
}
