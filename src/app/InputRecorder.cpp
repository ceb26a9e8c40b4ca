#include "app/InputRecorder.h"

#include <cstdio>

#include "app/InputBridge.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"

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
    hook_ = e.AddHook(engine::HookPhase::FrameBegin, kHookOrder, [this] { Frame(); });
    // Buttons are told at the commit, before this frame's Frame() has run.
    buttons_ = InputSystem::Get().AddButtonListener([this](const std::string& button) {
        now_ = engine::Time::unscaledTimeAsDouble();
        if (button == InputBridge::kGrenadeButton) Line("grenade");
    });
    InputBridge::SetClickObserver([this](engine::GameObject& o) { Click(o); });
}

InputRecorder::~InputRecorder() {
    InputBridge::SetClickObserver(nullptr);
    if (engine::Engine::HasInstance()) {
        engine::Engine::Get().RemoveHook(hook_);
        InputSystem::Get().RemoveButtonListener(buttons_);
    }
    Finish(false);
}

void InputRecorder::Line(const std::string& action) {
    if (finished_) return;
    if (std::fprintf(file_, "%s %s\n", Exact(now_).c_str(), action.c_str()) < 0) failed_ = true;
}

void InputRecorder::Frame() {
    now_ = engine::Time::unscaledTimeAsDouble();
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

void InputRecorder::Click(engine::GameObject& object) {
    // Clicks come before the commit, ahead of this frame's Frame().
    now_ = engine::Time::unscaledTimeAsDouble();
    const std::string path = object.path();
    if (!OneWord(path)) {
        engine::Log::Warn("record: a click on '", path,
                          "' cannot be written as a script line; left out");
        return;
    }
    Line("click " + path);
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
