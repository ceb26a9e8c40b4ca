// A player's run in a real window, recorded with --record, replays headless
// to the same trace. The player is a thread that feeds SDL real device
// events (keys, the mouse on the field and on the level's buttons, a focus
// loss) while the window runs, at times the test does not control: what
// matters is that whatever reached the game is in the record. Needs a
// display (CI runs it under Xvfb); without one the test reports itself
// skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "RunProgram.h"
#include "app/DesktopRunner.h"
#include "app/Options.h"
#include "platform/core/Trace.h"

namespace fs = std::filesystem;

namespace {

bool HaveDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// Real device events, in the order and spacing a player would make them.
// Positions are window pixels of the default 1280x720 window. The spacing
// counts the window's frames, not the wall clock, so that a slow display
// (a loaded machine's software GL) still gets the events in their turn.
class Player {
  public:
    // What the player sees: set from the trace by the game's thread.
    struct Screen {
        std::atomic<bool> level{false}, title{false}, pausePanel{false}, over{false};
    };

    explicit Player(const Screen& screen) : screen_(screen), frameMark_(SDL_RegisterEvents(1)) {}

    void Play() {
        Await(screen_.level);
        Await(screen_.title);
        Frames(10);
        Click(640, 450);  // the title's start button
        Frames(20);
        Click(1220, 50);  // the pause button, top right
        Await(screen_.pausePanel);
        Frames(10);
        Click(640, 280);  // the pause panel's continue button
        Frames(10);
        Key(SDL_SCANCODE_W, SDLK_w, true);
        Mouse(SDL_MOUSEMOTION, 980, 260);
        Mouse(SDL_MOUSEBUTTONDOWN, 980, 260);  // on the field: aims and fires
        Frames(30);
        Mouse(SDL_MOUSEMOTION, 300, 500);
        Frames(20);
        Mouse(SDL_MOUSEBUTTONUP, 300, 500);
        Key(SDL_SCANCODE_G, SDLK_g, true);
        Key(SDL_SCANCODE_G, SDLK_g, false);
        Key(SDL_SCANCODE_W, SDLK_w, false);
        Key(SDL_SCANCODE_D, SDLK_d, true);
        Frames(20);
        Key(SDL_SCANCODE_D, SDLK_d, false);
        Frames(20);
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&focus);
    }

  private:
    // At least `n` frames: each frame takes every event waiting, so a mark
    // that has been taken means one more frame has begun.
    void Frames(int n) {
        for (int i = 0; i < n && !screen_.over; ++i) {
            SDL_Event mark{};
            mark.type = frameMark_;
            if (SDL_PushEvent(&mark) != 1) return;
            while (!screen_.over &&
                   SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, frameMark_, frameMark_) > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static void Key(SDL_Scancode code, SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void Click(int x, int y) {
        Mouse(SDL_MOUSEMOTION, x, y);
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frames(5);
        Mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    void Await(const std::atomic<bool>& shown) const {
        while (!shown && !screen_.over) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const Screen& screen_;
    const Uint32 frameMark_;
};

// The trace from the run's start: the lines before it are the window and
// sound device opening, which a headless replay has none of.
std::string FromRunStart(const std::string& trace) {
    const std::size_t at = trace.find(R"("ev":"run_start")");
    if (at == std::string::npos) return trace;
    return trace.substr(trace.rfind('\n', at) == std::string::npos ? 0 : trace.rfind('\n', at) + 1);
}

TEST(DesktopRecordTest, APlayersWindowRunReplaysHeadlessToTheSameTrace) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    const fs::path dir =
        fs::temp_directory_path() / ("holdout-desktop-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string seconds = "6";

    app::Options o;
    o.windowed = true;
    o.scene = "Level1";
    o.seed = 42;
    o.date = "2026-03-14";
    o.maxSeconds = std::stod(seconds);
    o.dataDir = (dir / "window.data").string();
    o.traceFile = (dir / "window.jsonl").string();
    o.recordFile = (dir / "rec.txt").string();
    // No ad is ever ready, so that the pause button opens its panel at once.
    o.ads = "a.fill=0,b.fill=0";

    Player::Screen screen;
    const int observer =
        engine::Trace::Get().AddObserver([&screen](const nlohmann::ordered_json& line) {
            const std::string ev = line.value("ev", "");
            if (ev == "scene" && line.value("name", "") == "Level1") screen.level = true;
            if (ev != "shown") return;
            const std::string object = line.value("object", "");
            if (object == "LevelUI/Title") screen.title = true;
            if (object == "LevelUI/PausePanel") screen.pausePanel = true;
        });
    Player player(screen);
    std::thread events([&player] { player.Play(); });
    const int status = app::RunDesktop(o);
    screen.over = true;
    events.join();
    engine::Trace::Get().RemoveObserver(observer);
    ASSERT_EQ(status, 0);

    const std::string record = Read(dir / "rec.txt");
    for (const char* line : {" move ", " aim ", " grenade\n", "/PauseButton\n", "/ContinueButton\n",
                             "/StartButton\n", " GameMenu.PausePanel\n"})
        EXPECT_NE(record.find(line), std::string::npos) << "no '" << line << "' in\n" << record;

    auto replay = e2e::RunHoldout(
        {"--headless", "--seed", "42", "--date", "2026-03-14", "--ads", o.ads, "--scene", "Level1",
         "--data-dir", (dir / "replay.data").string(), "--trace", (dir / "replay.jsonl").string(),
         "--input", (dir / "rec.txt").string(), "--max-seconds", seconds},
        (dir / "replay.err").string());
    ASSERT_EQ(replay.status, 0) << replay.stderrText;
    const std::string window = Read(dir / "window.jsonl");
    EXPECT_EQ(FromRunStart(window), FromRunStart(Read(dir / "replay.jsonl"))) << record;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
