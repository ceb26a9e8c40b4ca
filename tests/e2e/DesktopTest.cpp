// The desktop game in a real window: every scene paints, the window's keys,
// focus loss, sharing and the program's start. Needs a display (CI runs it
// under Xvfb); without one the window tests report themselves skipped.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "RunProgram.h"
#include "app/Autopilot.h"
#include "app/DesktopGame.h"
#include "app/DesktopRunner.h"
#include "app/DesktopServices.h"
#include "app/GameSession.h"
#include "core/CommonData.h"
#include "menus/GameMenu.h"
#include "platform/assets/ContentRoots.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/gl/GpuStats.h"
#include "platform/render/gl/StbLibs.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace fs = std::filesystem;
using app::DesktopGame;

namespace {

// What the fixture scene's button is bound to.
class ClickCounter : public engine::Behaviour {
  public:
    // Public so that the click test can read it straight off the component it finds in the scene.
    int clicks = 0;
    void Count() { ++clicks; }
};

// Registers the type and its method by name, so that scene data, which is JSON, can refer to them.
// Renaming either here means changing the fixture scene that binds to it.
HOLDOUT_COMPONENT(ClickCounter) {
    t.base<engine::Behaviour>();
    t.method("Count", &ClickCounter::Count);
}

// Points into the source tree, so an edited fixture scene is picked up without being copied to the
// build folder.
const fs::path kFixtures = fs::path(HOLDOUT_SOURCE_DIR) / "tests" / "e2e" / "desktop";
// The step handed to each game frame. It is fixed and not measured, so 60 frames are one second of
// game time however long the machine takes to draw them.
constexpr double kFrame = 1.0 / 60.0;
// 720 frames, twelve seconds of game time, counted from the level's opening and not from the end
// of its title.
constexpr int kFightFrames = 60 * 12;

// The cheap check of the environment comes first. SDL counts its subsystem starts, so the
// successful trial start is paired with a quit and leaves the count as it was.
bool HaveDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    // A display that cannot be reached counts as none (a stale DISPLAY).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// The process id keeps test programs running side by side apart. Within one process the same
// `what` gives the same folder, and it is emptied first, so two users of one name must not be
// alive together.
fs::path TempDir(const std::string& what) {
    fs::path d =
        fs::temp_directory_path() / ("holdout-desktop-" + std::to_string(::getpid()) + "-" + what);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A scene in a window: the engine (the program's own session for content
// scenes, or one that also sees the test's fixture scenes) and the game.
struct SceneRun {
    // Holds the settings and the pictures taken during the run. The destructor deletes it, so
    // whatever is to be kept must be written elsewhere.
    fs::path dataDir;
    // OpenContent fills this one and OpenFixture fills `engine` below; a run uses one of the two,
    // and e() hides which.
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<DesktopGame> game;
    std::unique_ptr<app::Autopilot> autopilot;

    // Falls back to dereferencing `engine`, so it may be called once one of the Open functions has
    // got as far as creating its engine.
    engine::Engine& e() { return session ? session->engine() : *engine; }

    // The order matters: the autopilot was made from the session's engine and the game draws that
    // engine's scene, so both go before it. The folder goes last, when nothing that was opened on
    // it is left.
    ~SceneRun() {
        autopilot.reset();
        game.reset();
        session.reset();
        engine.reset();
        if (!dataDir.empty()) fs::remove_all(dataDir);
    }

    // Empty when the window is open on the scene.
    std::string OpenContent(const std::string& scene, bool withAutopilot = false) {
        // Set before the first step that can fail, so that the destructor also clears up after an
        // early return with an error.
        dataDir = TempDir("content-" + scene);
        app::Options o;
        o.dataDir = dataDir.string();
        session = std::make_unique<app::GameSession>(o);
        // The session reports a failed start through error() after construction, so this has to be
        // asked before its engine is used.
        if (!session->error().empty()) return session->error();
        if (withAutopilot) {
            // Made before the scene is loaded, so the autopilot is already in place when the
            // level's first frame runs.
            auto made = app::Autopilot::Create(session->engine());
            if (!made) return made.error();
            autopilot = std::move(*made);
        }
        return OpenWindowOn(scene);
    }
    std::string OpenFixture(const std::string& scene) {
        dataDir = TempDir("fixture-" + scene);
        engine::EngineConfig config;
        // The fixture folder stands beside the game's own content and generated folders, so one
        // engine can find both the test's scenes and the game's assets.
        config.contentRoots = {kFixtures, HOLDOUT_CONTENT_DIR, HOLDOUT_GENERATED_DIR};
        engine = std::make_unique<engine::Engine>(std::move(config));
        std::vector<std::string> warnings;
        std::string err;
        // Opened in the emptied temporary folder, so each fixture run starts without saved
        // settings from an earlier one.
        auto store = engine::SettingsStore::Open(dataDir / "data", warnings, &err);
        if (!store) return err;
        engine->SetSettings(std::move(store));
        return OpenWindowOn(scene);
    }
    // The last step of both Open functions: it needs the engine to exist, opens the window first
    // and then loads the scene into it. An empty string means success, as with its callers.
    std::string OpenWindowOn(const std::string& scene) {
        app::DesktopConfig config;
        config.screenshotFolder = dataDir;
        // Frames need not wait for the display's refresh, because game time comes from kFrame. A
        // test of several hundred frames then takes as long as its drawing does.
        config.vsync = false;
        config.sound = false;
        auto g = DesktopGame::Open(config);
        if (!g) return g.error();
        game = std::move(*g);
        if (auto r = e().scenes().LoadNow(scene); !r) return r.error();
        return {};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Frame(kFrame);
    }
    // The event is merely queued; the game sees it in the next Frames call. SDL returns 1 when it
    // has taken the event. A failed assertion here leaves this helper but not the calling test,
    // which goes on and is reported as failed.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    Uint32 windowId() const { return SDL_GetWindowID(game->window().sdlWindow()); }
    // Sends the press without a release and fills in the key symbol but not the scancode, so it
    // suits shortcuts that are matched by symbol.
    void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        Push(e);
    }
};

class DesktopTest : public testing::Test {
  protected:
    // Skipping here keeps the test body from running. The GL error count is a running total for
    // the process, so its value at the start is kept to be compared with the one at the end.
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display";
        glErrors_ = engine::gl::GpuStats::total().glErrors;
    }
    void TearDown() override {
        // TearDown runs after a skip as well, when no starting count was taken. A SceneRun is
        // local to the test body and is gone by now, so errors made while closing its window count
        // too.
        if (!IsSkipped()) {
            EXPECT_EQ(engine::gl::GpuStats::total().glErrors, glErrors_);
        }
    }
    std::int64_t glErrors_ = 0;
};

std::vector<std::string> ScenesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory iteration has no fixed order; sorting makes the runs, and which of two equal
    // pictures is named as the first, repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// How many of a grid of sample pixels differ from the picture's first one.
int PixelsUnlikeTheFirst(const engine::gl::Image& img) {
    // One pixel in 16 each way is looked at: a 1280x720 picture gives 80 x 45 = 3600 samples. A
    // sample counts when its red, green and blue differences add up to more than 24, so 10 + 10 +
    // 4 does not count and 10 + 10 + 5 does. Alpha is ignored.
    int differing = 0;
    const std::uint8_t* first = img.rgba.data();
    for (int y = 0; y < img.height; y += 16)
        for (int x = 0; x < img.width; x += 16) {
            // Rows follow one another at four bytes a pixel. The cast comes before the
            // multiplication, so the index is worked out in size_t and not in int.
            const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
            if (std::abs(p[0] - first[0]) + std::abs(p[1] - first[1]) + std::abs(p[2] - first[2]) >
                24)
                ++differing;
        }
    return differing;
}

TEST_F(DesktopTest, EveryScenePaintsAPictureOfItsOwnWithoutAGlError) {
    // Kept in the working directory and not in the run's temporary folder, so the pictures outlast
    // the test.
    const fs::path shots = fs::current_path() / "render-screenshots";
    fs::create_directories(shots);
    struct Scene {
        std::string name;
        bool fixture;
    };
    std::vector<Scene> scenes;
    for (const auto& n : ScenesIn(fs::path(HOLDOUT_CONTENT_DIR) / "scenes"))
        scenes.push_back({n, false});
    for (const auto& n : ScenesIn(kFixtures / "scenes")) scenes.push_back({n, true});

    // The key is the whole picture, so two scenes clash when they match in every byte; one
    // differing pixel makes them distinct. The value names the scene that showed it first.
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        // A new run for each scene: its window and engine are closed at the end of the loop body,
        // also on `continue`, before the next scene opens.
        SceneRun run;
        std::string err = s.fixture ? run.OpenFixture(s.name) : run.OpenContent(s.name);
        ASSERT_EQ(err, "");
        ASSERT_EQ(run.game->window().drawableWidth(), 1280);
        ASSERT_EQ(run.game->window().drawableHeight(), 720);
        // Two seconds of game time, for the scene to start up and settle before its picture is
        // taken.
        run.Frames(120);
        const fs::path file = shots / ((s.fixture ? "fixture-" : "") + s.name + ".png");
        // A request alone takes nothing: the next frame writes the file, and lastScreenshot() has
        // the outcome after that.
        run.game->RequestScreenshot(file);
        run.Frames(1);
        ASSERT_TRUE(run.game->lastScreenshot()) << run.game->lastScreenshot().error();
        auto img = engine::gl::LoadImageRgba(file.string());
        ASSERT_TRUE(img) << img.error();
        // These figures belong to the last frame drawn, which is the one in the picture.
        const auto& stats = run.game->drawer().lastStats();
        if (!stats.hadCamera && stats.widgets == 0) {
            // Nothing in it is drawable yet: a plain clear is all it can show.
            std::cout << "[ note ] " << s.name << " has no camera and no UI to draw\n";
            continue;
        }
        // One small button on a plain background is a picture; a clear is not.
        EXPECT_GT(PixelsUnlikeTheFirst(*img), 30) << "a blank picture";
        // A scene that moves on by itself (the loading screen) shows the
        // next one by now, which may well look like that one's own picture.
        if (run.e().activeScene().name() != s.name) continue;
        // If the picture is already in the map, nothing is inserted and `it` points to the earlier
        // scene, which the message then names.
        auto [it, fresh] = seen.emplace(img->rgba, s.name);
        EXPECT_TRUE(fresh) << "the same picture as " << it->second;
    }
}

// Goes by the tag and by being active in the hierarchy; health is not looked at.
int LivingZombies() {
    std::vector<engine::GameObject*> zombies;
    engine::GameObject::FindGameObjectsWithTag("Enemy", zombies);
    return static_cast<int>(std::count_if(zombies.begin(), zombies.end(),
                                          [](auto* z) { return z->activeInHierarchy(); }));
}

// Draws the next frames and keeps a picture of the last one; empty when it
// is a picture of the level: its world, its interface, not one plain colour.
std::string KeepLevelPicture(SceneRun& run, const fs::path& file) {
    // Three frames run here, two to get drawing going again and one for the picture, so a call
    // also moves the level on by three frames. The caller's frame count allows for them.
    run.game->SetDrawing(true);
    run.Frames(2);
    run.game->RequestScreenshot(file);
    run.Frames(1);
    // Switched off before the first return, so that a failed picture does not leave the rest of
    // the run being drawn.
    run.game->SetDrawing(false);
    if (!run.game->lastScreenshot()) return run.game->lastScreenshot().error();
    const auto& stats = run.game->drawer().lastStats();
    if (!stats.hadCamera) return "no camera drawn";
    if (stats.widgets == 0) return "no interface drawn";
    auto img = engine::gl::LoadImageRgba(file.string());
    if (!img) return img.error();
    if (PixelsUnlikeTheFirst(*img) <= 30) return "a blank picture";
    return {};
}

// Pictures of every level, kept in the build folder so that they can be
// looked at: as it starts (the tutorial too), and in the thick of the
// autopilot's fight with the soldier, the zombies, their bars and the HUD.
// Only the frames pictured are drawn; the rest need no pictures.
TEST_F(DesktopTest, EveryLevelPaintsItsStartAndTheAutopilotsFight) {
    const fs::path shots = fs::current_path() / "render-screenshots";
    fs::create_directories(shots);
    // The tutorial starts at once; a level when its title is dismissed.
    constexpr int kTutorialStartFrames = 60, kMostTitleFrames = 60 * 5;
    // Kept apart, so a level's start is compared with other starts and its fight with other
    // fights.
    std::map<std::vector<std::uint8_t>, std::string> starts, fights;
    for (int level = 0; level <= 8; ++level) {
        const std::string name = "Level" + std::to_string(level);
        SCOPED_TRACE(name);
        SceneRun run;
        ASSERT_EQ(run.OpenContent(name, true), "");
        run.game->SetDrawing(false);
        // Declared outside the loop because the time spent on the title is taken off the fight's
        // frames further down.
        int frames = 0;
        // The tutorial runs a fixed 60 frames. Other levels run until the game has started, or
        // give up after 300 frames, which the check on isGameStart below then reports.
        for (; level == 0 ? frames < kTutorialStartFrames
                          : !game::CommonData::isGameStart && frames < kMostTitleFrames;
             ++frames)
            run.Frames(1);
        ASSERT_EQ(run.e().activeScene().name(), name);
        EXPECT_TRUE(level == 0 || game::CommonData::isGameStart) << "the title never went";
        const fs::path start = shots / (name + "-start.png");
        EXPECT_EQ(KeepLevelPicture(run, start), "");
        if (auto img = engine::gl::LoadImageRgba(start.string())) {
            auto [it, fresh] = starts.emplace(img->rgba, name);
            EXPECT_TRUE(fresh) << "the same start as " << it->second;
        }
        if (level == 0) continue;

        // Long enough for the first zombies to close in.
        run.Frames(kFightFrames - frames - 3);
        // A soldier who has died or won may have been taken to another scene, and a picture of
        // that would say nothing about this level.
        ASSERT_EQ(run.e().activeScene().name(), name) << "the level ended before the picture";
        EXPECT_TRUE(engine::GameObject::FindWithTag("Player")) << "no soldier";
        EXPECT_GT(LivingZombies(), 0) << "no zombie to fight";
        const fs::path fight = shots / (name + "-autopilot.png");
        EXPECT_EQ(KeepLevelPicture(run, fight), "");
        if (auto img = engine::gl::LoadImageRgba(fight.string())) {
            auto [it, fresh] = fights.emplace(img->rgba, name);
            EXPECT_TRUE(fresh) << "the same fight as " << it->second;
        }
    }
}

TEST_F(DesktopTest, FixtureLevelDrawsItsWorldAndItsUi) {
    SceneRun run;
    ASSERT_EQ(run.OpenFixture("RenderLevel"), "");
    // Half a second, so that the smoke has had time to put out its billboards.
    run.Frames(30);
    const auto& stats = run.game->drawer().lastStats();
    EXPECT_TRUE(stats.hadCamera);
    // The exact counts here and below describe the fixture scene as it is; adding an object to it
    // means changing them. The billboards get a lower bound instead.
    EXPECT_EQ(stats.meshes, 10);
    EXPECT_GT(stats.billboards, 10);  // the smoke
    EXPECT_EQ(stats.lines, 1);
    EXPECT_EQ(stats.widgets, 4);
    EXPECT_GT(run.game->drawer().worldStats().shadowDrawCalls, 0);
}

TEST_F(DesktopTest, AMouseClickOnAButtonRunsItsBindingAndTheButtonShowsItsStates) {
    SceneRun run;
    ASSERT_EQ(run.OpenFixture("ClickButton"), "");
    run.Frames(2);
    auto* counter = engine::GameObject::Find("Counter")->GetComponent<ClickCounter>();
    engine::GameObject* play = engine::GameObject::Find("UI Root/Play");
    ASSERT_NE(play, nullptr);
    auto* sprite = play->GetComponent<engine::UISprite>();
    auto* root = play->transform().parent()->gameObject().GetComponent<engine::UIRoot>();

    // Where the button is, in the window's event units (y down).
    const engine::gl::Window& w = run.game->window();
    // The result is in drawable pixels with y upwards, whereas mouse events use window units with
    // y downwards. The two sizes can differ on a high-density display: a drawable twice as wide as
    // the window gives sx = 0.5. With equal sizes and a height of 720, px.y = 260 becomes y = 460.
    engine::Vector2 px = root->UIToScreen({200, -100});
    const float sx = static_cast<float>(w.width()) / static_cast<float>(w.drawableWidth());
    const float sy = static_cast<float>(w.height()) / static_cast<float>(w.drawableHeight());
    const int x = static_cast<int>(px.x * sx);
    const int y = static_cast<int>((static_cast<float>(w.drawableHeight()) - px.y) * sy);
    // Runs a frame after each event, so the button has reacted by the time the next line checks
    // its sprite or its count.
    auto mouse = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = run.windowId();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = run.windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        run.Push(e);
        run.Frames(1);
    };
    // A pixel on the button's face, from a screenshot of the next frame.
    auto look = [&] {
        const fs::path file = run.dataDir / "look.png";
        run.game->RequestScreenshot(file);
        run.Frames(1);
        auto img = engine::gl::LoadImageRgba(file.string());
        // Image rows run from the top down and px.y from the bottom up, hence the flip. The sample
        // is taken 100 pixels to the left of the point that is clicked, and the three bytes
        // returned leave out alpha.
        const std::size_t i =
            (static_cast<std::size_t>(img->height - 1 - static_cast<int>(px.y)) * img->width +
             static_cast<int>(px.x) - 100) *
            4;
        return std::vector<std::uint8_t>(img->rgba.begin() + i, img->rgba.begin() + i + 3);
    };
    // Taken before any mouse event is sent, while the button is still at rest.
    const auto normal = look();
    mouse(SDL_MOUSEMOTION);
    EXPECT_EQ(sprite->spriteName(), "Button_Rect_Hover");
    const auto hover = look();
    mouse(SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(sprite->spriteName(), "Button_Rect_Pressed");
    const auto pressed = look();
    EXPECT_EQ(counter->clicks, 0) << "a press alone clicks nothing";
    mouse(SDL_MOUSEBUTTONUP);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_NE(normal, hover);
    EXPECT_NE(hover, pressed);
}

TEST_F(DesktopTest, AFingerShowsItsStickWhereItLandsAndTheMouseHidesIt) {
    SceneRun run;
    ASSERT_EQ(run.OpenFixture("PausedLevel"), "");
    run.Frames(2);
    const engine::gl::Window& w = run.game->window();
    // A quarter across and a third up from the bottom, in drawable pixels.
    const int px = w.drawableWidth() / 4, py = w.drawableHeight() / 3;
    // The frame that takes the picture also handles the events pushed before it, so a push
    // followed by a shot shows the result without a separate Frames call.
    auto shot = [&](const char* name) {
        const fs::path file = run.dataDir / name;
        run.game->RequestScreenshot(file);
        run.Frames(1);
        auto img = engine::gl::LoadImageRgba(file.string());
        EXPECT_TRUE(img) << img.error();
        const std::size_t i =
            (static_cast<std::size_t>(img->height - 1 - py) * img->width + px) * 4;
        return std::vector<std::uint8_t>(img->rgba.begin() + i, img->rgba.begin() + i + 3);
    };
    const auto before = shot("before.png");
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    // SDL gives finger positions as fractions of the window with y downwards, so a third up from
    // the bottom is two thirds down. At 720 pixels that is 480 from the top, next to the sampled
    // row 719 - 240 = 479.
    e.tfinger.y = 1.0f - 1.0f / 3.0f;
    e.tfinger.windowID = run.windowId();
    run.Push(e);
    const auto held = shot("held.png");
    ASSERT_TRUE(run.game->input().touchActive());
    EXPECT_TRUE(run.game->input().touchStick(engine::StickSide::Left).held);
    EXPECT_NE(before, held) << "the stick's knob is under the finger";

    // The same event is sent again with its touch and finger ids unchanged, so the release belongs
    // to the finger that went down.
    e.type = SDL_FINGERUP;
    run.Push(e);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = run.windowId();
    // Well away from the sampled pixel. Both this motion and the release above are handled in the
    // one frame that the next shot runs.
    m.motion.x = 10;
    m.motion.y = 10;
    run.Push(m);
    const auto after = shot("after.png");
    EXPECT_FALSE(run.game->input().touchActive());
    EXPECT_EQ(before, after);
}

TEST_F(DesktopTest, LosingTheFocusPausesARunningLevelOnly) {
    using game::CommonData;
    struct Case {
        const char* why;
        bool ended, paused, panelAfter;
    } cases[] = {{"a level being played pauses", false, false, true},
                 {"a won or lost level keeps its panel", true, false, false},
                 {"a paused level stays as it is", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SceneRun run;
        ASSERT_EQ(run.OpenFixture("PausedLevel"), "");
        run.Frames(3);
        // Set after the level's first frames, so that whatever it sets while starting cannot
        // overwrite the case. These flags are static and not part of the scene.
        CommonData::isGameEnd = c.ended;
        CommonData::isGamePause = c.paused;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = run.windowId();
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        run.Push(e);
        run.Frames(1);
        engine::GameObject* level = engine::GameObject::Find("LevelController");
        ASSERT_NE(level, nullptr);
        engine::GameObject* panel = level->GetComponent<game::GameMenu>()->pausePanel.get();
        ASSERT_NE(panel, nullptr);
        // In the third case the level is paused by its flag while its panel is hidden; the panel
        // staying hidden shows that the focus loss did not pause a second time.
        EXPECT_EQ(panel->activeSelf(), c.panelAfter);
        if (c.panelAfter) {
            EXPECT_TRUE(CommonData::isGamePause);
            EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        }
    }
    // The flags outlive the scene, so they are put back to no level running for the tests that
    // follow.
    CommonData::isGameEnd = true;
    CommonData::isGamePause = false;
}

TEST_F(DesktopTest, LosingTheFocusOutsideALevelDoesNothing) {
    SceneRun run;
    ASSERT_EQ(run.OpenFixture("RenderMenu"), "");
    // By this flag alone a level would seem to be running, so the refusal below has to come from
    // something else than the flag. It is put back at the end because it is static.
    game::CommonData::isGameEnd = false;
    EXPECT_FALSE(DesktopGame::PauseForFocusLoss());
    game::CommonData::isGameEnd = true;
}

TEST_F(DesktopTest, WindowKeys) {
    SceneRun run;
    ASSERT_EQ(run.OpenFixture("RenderMenu"), "");
    run.Frames(2);
    // F12 numbers its pictures on from the last one in the folder.
    std::ofstream(run.dataDir / "screenshot-0001.png") << "taken before";
    run.PushKey(SDLK_F12);
    run.Frames(1);
    ASSERT_TRUE(run.game->lastScreenshot()) << run.game->lastScreenshot().error();
    EXPECT_EQ(run.game->lastScreenshot().value(), run.dataDir / "screenshot-0002.png");
    auto img = engine::gl::LoadImageRgba((run.dataDir / "screenshot-0002.png").string());
    ASSERT_TRUE(img) << img.error();
    EXPECT_EQ(img->width, run.game->window().drawableWidth());
    EXPECT_EQ(run.game->notice(), "Screenshot saved");

    // F3: figures, then figures and navigation, then nothing.
    for (int mode : {1, 2, 0}) {
        run.PushKey(SDLK_F3);
        run.Frames(1);
        EXPECT_EQ(run.game->overlayMode(), mode);
        EXPECT_EQ(run.game->drawer().navigationShown(), mode == 2);
    }

    // F11 and Alt+Enter switch fullscreen both ways.
    run.PushKey(SDLK_F11);
    run.Frames(1);
    EXPECT_TRUE(run.game->window().fullscreen());
    // Leaves fullscreen with the other shortcut than the one that entered it, so both must act on
    // the same window state.
    run.PushKey(SDLK_RETURN, KMOD_LALT);
    run.Frames(1);
    EXPECT_FALSE(run.game->window().fullscreen());

    // Closing the window ends the game's loop.
    EXPECT_FALSE(run.game->closeRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    run.Push(quit);
    // The quit event is noticed during a frame and merely raises a flag; ending the loop is up to
    // whoever runs the frames.
    run.Frames(1);
    EXPECT_TRUE(run.game->closeRequested());
}

TEST_F(DesktopTest, SharingCopiesTheTextToTheClipboardAndSaysSoForAWhile) {
    SceneRun run;
    ASSERT_EQ(run.OpenFixture("RenderMenu"), "");
    engine::Services::Share("Holdout", "I reached level 4 in Holdout!", "Share with");
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "I reached level 4 in Holdout!");
    SDL_free(text);
    // No frame has run since the call, so the clipboard and the notice must both be set by the
    // time Share returns.
    EXPECT_EQ(run.game->notice(), std::string(app::ClipboardShareSheet::kCopiedNotice));
    // The notice is still up after one second and gone after three, 60 + 120 frames, so its length
    // may change between those bounds without breaking the test.
    run.Frames(60);
    EXPECT_NE(run.game->notice(), "");
    run.Frames(120);
    EXPECT_EQ(run.game->notice(), "");
}

TEST(DesktopStartScene, TheStartSceneOrTheOneAskedForElseAnyWithANotice) {
    fs::path dir = TempDir("start-scene");
    // Makes a content root whose scene files hold just an empty object, since the choice goes by
    // name. A root made twice keeps its earlier files: the second use of "full" still has three
    // scenes, none of them Level3, and the scene asked for is chosen all the same.
    auto scenes = [&](const std::string& root, std::initializer_list<const char*> names) {
        fs::create_directories(dir / root / "scenes");
        for (const char* n : names)
            std::ofstream(dir / root / "scenes" / (std::string(n) + ".json")) << "{}";
        return dir / root;
    };
    // In the fallback cases Sandbox goes before Level1 although it sorts after it, and Level1
    // before Level2 although it was written later. The notice belongs to a fallback; finding no
    // scene gives an empty name without one.
    struct Case {
        std::vector<fs::path> roots;
        std::string asked, chosen;
        bool notice;
    } cases[] = {
        {{scenes("full", {"StartScene", "Level1", "Sandbox"})}, "", "StartScene", false},
        {{scenes("full", {})}, "Level3", "Level3", false},
        {{scenes("early", {"Sandbox", "Level1"})}, "", "Sandbox", true},
        {{scenes("levels", {"Level2", "Level1"})}, "", "Level1", true},
        // A start scene in a later root counts too.
        {{scenes("a", {"Level1"}), scenes("b", {"StartScene"})}, "", "StartScene", false},
        {{scenes("none", {})}, "", "", false},
    };
    for (const Case& c : cases) {
        engine::ContentRoots content(c.roots);
        std::string notice;
        EXPECT_EQ(app::ChooseStartScene(c.asked, content, notice), c.chosen) << c.roots[0];
        EXPECT_EQ(!notice.empty(), c.notice) << notice;
    }
    fs::remove_all(dir);
}

TEST(DesktopProgram, WithoutADisplayItSaysSoInOneLine) {
    fs::path dir = TempDir("no-display");
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv need not stay valid once the variable is removed.
    std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    // The time limit only matters if the window opened after all.
    auto r = e2e::RunHoldout({"--data-dir", (dir / "data").string(), "--max-seconds", "2"},
                             (dir / "err.txt").string());
    // The child process inherits this environment, so the variable had to go from the test's own;
    // later window tests need it back.
    if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.stderrText.find("--headless"), std::string::npos) << r.stderrText;
    // One newline in the whole error output means one complete line and nothing after it.
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    fs::remove_all(dir);
}

TEST_F(DesktopTest, TheProgramOpensItsWindowAndEndsCleanly) {
    fs::path dir = TempDir("program");
    // The time limit lets the program end by itself, with no one there to close the window.
    auto r = e2e::RunHoldout({"--windowed", "--size", "800x450", "--max-seconds", "1", "--data-dir",
                              (dir / "data").string(), "--trace", (dir / "trace.jsonl").string()},
                             (dir / "err.txt").string());
    EXPECT_EQ(r.status, 0) << r.stderrText;
    std::ifstream in(dir / "trace.jsonl");
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"max_seconds\""), std::string::npos) << all;
    fs::remove_all(dir);
}

}  // namespace
