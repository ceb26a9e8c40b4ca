#include "app/InputRecorder.h"

#include <cstdio>

#include "app/InputBridge.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UIButton.h"

namespace app {

using engine::InputSystem;
using engine::StickSide;

namespace {

// Shortest text that reads back as the same value: the replay compares times
// with the frame clock and feeds the sticks the very floats that were read.
std::string Exact(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
std::string Exact(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// The one recorder open, if any.
InputRecorder* current = nullptr;

// Ahead of everything else a frame runs (the script player is at -1000),
// and after everything it ends with.
constexpr int kFirstOrder = -1000000;
constexpr int kLastOrder = 1000000;

bool OneWord(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
    return true;
}

}  // namespace

engine::Result<std::unique_ptr<InputRecorder>> InputRecorder::Open(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) return engine::MakeError("cannot write the input record " + file);
    return std::unique_ptr<InputRecorder>(new InputRecorder(f, file));
}

InputRecorder::InputRecorder(std::FILE* file, std::string name)
    : file_(file), name_(std::move(name)) {
    std::fputs("# recorded by holdout --record: replay with --input\n", file_);
    engine::Engine& e = engine::Engine::Get();
    beginHook_ = e.AddHook(engine::HookPhase::FrameBegin, kFirstOrder, [this] { BeginFrame(); });
    commitHook_ = e.AddHook(engine::HookPhase::FrameBegin, InputSystem::kCommitOrder - 1,
                            [this] { committing_ = true; });
    hook_ = e.AddHook(engine::HookPhase::FrameBegin, kHookOrder, [this] { Frame(); });
    endHook_ = e.AddHook(engine::HookPhase::EndOfFrame, kLastOrder, [this] { inFrame_ = false; });
    // Buttons are told at the commit, before this frame's Frame() has run.
    buttons_ = InputSystem::Get().AddButtonListener([this](const std::string& button) {
        if (button == InputBridge::kGrenadeButton) Record("grenade");
    });
    engine::UIButton::SetClickObserver([this](engine::UIButton& b) { Click(b); });
    current = this;
}

InputRecorder::~InputRecorder() {
    current = nullptr;
    engine::UIButton::SetClickObserver(nullptr);
    if (engine::Engine::HasInstance()) {
        engine::Engine& e = engine::Engine::Get();
        for (int hook : {beginHook_, commitHook_, hook_, endHook_}) e.RemoveHook(hook);
        InputSystem::Get().RemoveButtonListener(buttons_);
    }
    Finish(false);
}

void InputRecorder::Line(const std::string& action) {
    if (finished_) return;
    if (std::fprintf(file_, "%s %s\n", Exact(now_).c_str(), action.c_str()) < 0) failed_ = true;
}

void InputRecorder::Record(const std::string& action) {
    if (inFrame_) {
        Line(action);
    } else {
        pending_.push_back(action);
    }
}

void InputRecorder::BeginFrame() {
    now_ = engine::Time::unscaledTimeAsDouble();
    inFrame_ = true;
    for (const std::string& action : pending_) Line(action);
    pending_.clear();
}

void InputRecorder::Frame() {
    committing_ = false;
    const InputSystem& in = InputSystem::Get();
    const engine::Stick& left = in.activeDevice().LeftStick();
    const engine::Stick& right = in.activeDevice().RightStick();
    StickState move{left.value(), left.engaged()}, aim{right.value(), right.engaged()};
    // A moving stick is engaged by definition in a script, so only where it
    // points is kept.
    if (!move.engaged) move.value = {0, 0};
    move.engaged = move.value.x != 0 || move.value.y != 0;
    if (!(move == move_)) {
        Line("move " + Exact(move.value.x) + " " + Exact(move.value.y));
        move_ = move;
    }
    if (!aim.engaged) aim.value = {0, 0};
    if (!(aim == aim_)) {
        Line(aim.engaged ? "aim " + Exact(aim.value.x) + " " + Exact(aim.value.y)
                         : std::string("aim off"));
        aim_ = aim;
    }
    if (in.backPressed()) Line("key back");
}

void InputRecorder::Click(engine::UIButton& button) {
    // What a recorded call does is replayed by the call itself, and the
    // grenade line presses the grenade button again at the commit.
    if (callsRunning_ > 0) return;
    if (committing_ && button.inputButton == InputBridge::kGrenadeButton) return;
    const std::string path = button.gameObject().path();
    if (!OneWord(path)) {
        engine::Log::Warn("record: a click on '", path,
                          "' cannot be written as a script line; left out");
        return;
    }
    Record("click " + path);
}

InputRecorder::Call::Call(const std::string& path, const std::string& component,
                          const std::string& method, const std::string* arg) {
    if (!current) return;
    recorder_ = current;
    if (recorder_->callsRunning_++ > 0) return;
    if (!path.empty() && !OneWord(path)) {
        engine::Log::Warn("record: a call on '", path,
                          "' cannot be written as a script line; left out");
        return;
    }
    std::string line = "call ";
    if (!path.empty()) line += path + " ";
    line += component + "." + method;
    if (arg) line += " " + *arg;
    recorder_->Record(line);
}

InputRecorder::Call::~Call() {
    if (recorder_) --recorder_->callsRunning_;
}

bool InputRecorder::Finish(bool quit) {
    if (finished_) return !failed_;
    if (quit) Line("quit");
    finished_ = true;
    if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace app
