/*
 * Translates SDL keyboard, mouse, touch and controller events into two sticks, named buttons, the
 * back key and UI pointer or focus actions. HandleEvent sends button presses and UI calls on at
 * once, but for the sticks it only records what is held. Update turns that record into one
 * position per side, and where several devices hold a side, the highest use stamp wins. Mouse and
 * fingers share the single slot pointer_, so a press the UI takes does not also steer. Update has
 * to run before the input system's commit for its sticks to count in that frame.
 */
#include "platform/input/sdl/SdlInputMapper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchStick.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {

// Indices into keys_: OnKey sets the flags and KeyboardFeed subtracts opposite pairs.
constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3;

// Scancodes name physical keys, so the WASD block keeps its shape on other keyboard layouts. The
// result is -1 for a key that is no direction.
int DirectionOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_UP:
            return kUp;
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_DOWN:
            return kDown;
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_LEFT:
            return kLeft;
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_RIGHT:
            return kRight;
        default:
            return -1;
    }
}

// SDL may know no name for a pad.
const char* PadName(SDL_GameController* pad) {
    const char* name = SDL_GameControllerName(pad);
    return name ? name : "(unnamed)";
}

float Axis(Sint16 value) {
    // A Sint16 goes down to -32768, which divides to slightly below -1; the clamp restores the
    // range.
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlInputMapper::SdlInputMapper(InputSystem& input) : input_(input) {
    // Pads already plugged in announce themselves as added once this is up.
    controllersInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersInit_) Log::Warn("game controllers are unavailable: ", SDL_GetError());
}

// Controllers are closed before their subsystem shuts down, and the quit is made only to balance
// an init that succeeded.
SdlInputMapper::~SdlInputMapper() {
    for (Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
    if (controllersInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInputMapper::HandleEvent(const SDL_Event& event, int windowW, int windowH) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return OnKey(event.key);
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return OnMouse(event, windowW, windowH);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return OnFinger(event.tfinger);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return OnController(event);
        case SDL_WINDOWEVENT:
            // Releases never arrive for what was held when the window lost
            // the focus; the window's owner still wants these events.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll();
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE && pointer_ == Pointer::None) {
                // Reached only with no press under way, so a press that began on the UI survives
                // the mouse leaving the window.
                UISystem::Get().PointerCancel();
            }
            return false;
        default:
            return false;
    }
}

bool SdlInputMapper::OnKey(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    // Directions are handled before the modifier test below, so a key let go while Ctrl is down
    // still clears its flag.
    if (int dir = DirectionOf(key.keysym.scancode); dir >= 0) {
        keys_[dir] = down;
        // Auto-repeat must not renew the stamp, or a held key would keep taking the stick back
        // from a device used later.
        if (down && !key.repeat) {
            Use(Device::Keyboard);
            keyUse_ = Tick();
        }
        return true;
    }
    // These keys go by the symbol of the current layout, unlike the directions above.
    const SDL_Keycode sym = key.keysym.sym;
    if (sym != SDLK_g && sym != SDLK_p && sym != SDLK_ESCAPE) return false;
    // Ctrl+P and the like belong to the window, not the game.
    if (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
    // Releases and repeats are consumed without effect, so holding the key down counts as one
    // press.
    if (!down || key.repeat) return true;
    Use(Device::Keyboard);
    if (sym == SDLK_g) {
        input_.PressButton(kGrenadeButton);
    } else if (sym == SDLK_p) {
        input_.PressButton(kPauseButton);
    } else {
        input_.PressBack();
        input_.PressButton(kPauseButton);
    }
    return true;
}

bool SdlInputMapper::OnMouse(const SDL_Event& event, int windowW, int windowH) {
    const bool motion = event.type == SDL_MOUSEMOTION;
    // The touch events themselves are handled; their mouse copies are not.
    if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) return true;
    const int x = motion ? event.motion.x : event.button.x;
    const int y = motion ? event.motion.y : event.button.y;
    // Mouse positions come in window units, which may differ from screen pixels, with y growing
    // downward. For a 640x360 window on a 1280x720 screen both scales are 2, and (100, 60) becomes
    // (200, 600). The floor of 1 avoids dividing by a zero window size.
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, windowW));
    const float sy =
        static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, windowH));
    mouseAt_ = {static_cast<float>(x) * sx, static_cast<float>(windowH - y) * sy};
    Use(Device::Mouse);
    UISystem& ui = UISystem::Get();
    if (motion) {
        // While a finger holds the UI pointer, the mouse must not drag it.
        if (pointer_ != Pointer::Finger) ui.PointerMove(mouseAt_);
        // Motion renews the stamp only while the aim button is held, so hovering claims no stick.
        if (mouseAiming_) mouseUse_ = Tick();
        return true;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (event.button.button == SDL_BUTTON_RIGHT) {
        if (down) input_.PressButton(kGrenadeButton);
        return true;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return false;
    if (down) {
        // The UI is asked first. A press it does not want, or one made while a finger holds the
        // pointer, starts aiming instead.
        if (pointer_ == Pointer::None && ui.WantsPointer(mouseAt_)) {
            pointer_ = Pointer::Mouse;
            ui.PointerDown(mouseAt_);
        } else if (pointer_ != Pointer::Mouse) {
            mouseAiming_ = true;
            mouseUse_ = Tick();
        }
    } else {
        if (pointer_ == Pointer::Mouse) {
            pointer_ = Pointer::None;
            ui.PointerUp(mouseAt_);
        }
        mouseAiming_ = false;
    }
    return true;
}

Vector2 SdlInputMapper::FingerPoint(const SDL_TouchFingerEvent& finger) const {
    // SDL gives finger positions as fractions from the top left corner: (0.25, 0.25) on a 1280x720
    // screen becomes (320, 540).
    return {finger.x * static_cast<float>(Screen::width()),
            (1.0f - finger.y) * static_cast<float>(Screen::height())};
}

bool SdlInputMapper::OnFinger(const SDL_TouchFingerEvent& finger) {
    // Touches SDL makes up from the mouse: the mouse is handled as itself.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return true;
    Use(Device::Touch);
    const Vector2 p = FingerPoint(finger);
    UISystem& ui = UISystem::Get();
    // The id alone is not enough, since pointerFinger_ keeps its old value after the finger lifts.
    const bool isPointer = pointer_ == Pointer::Finger && pointerFinger_ == finger.fingerId;
    switch (finger.type) {
        case SDL_FINGERDOWN: {
            if (pointer_ == Pointer::None && ui.WantsPointer(p)) {
                pointer_ = Pointer::Finger;
                pointerFinger_ = finger.fingerId;
                ui.PointerDown(p);
                return true;
            }
            // The half is looked at only on touch down. Motion goes by finger id, so a finger may
            // cross the middle and still move the stick it started on.
            const bool leftHalf = p.x < static_cast<float>(Screen::width()) * 0.5f;
            const StickSide side = leftHalf ? StickSide::Left : StickSide::Right;
            Finger& s = fingers_[Index(side)];
            // A second finger on the same half is consumed without effect; the first keeps the
            // stick.
            if (s.held) return true;
            Vector2 centre = p;
            // FixedCentre leaves centre alone when it returns false, so a floating stick is
            // centred on the touch itself.
            FixedCentre(side, centre);
            s = {true, finger.fingerId, centre, p, Tick()};
            return true;
        }
        case SDL_FINGERMOTION:
            if (isPointer) {
                ui.PointerMove(p);
                return true;
            }
            for (int i = 0; i < 2; ++i) {
                Finger& s = fingers_[i];
                if (!s.held || s.id != finger.fingerId) continue;
                s.at = p;
                s.use = Tick();
                // A floating ring is dragged along by a finger that leaves it.
                const StickSide side = i == 0 ? StickSide::Left : StickSide::Right;
                Vector2 fixed;
                if (FixedCentre(side, fixed)) continue;
                const float r = TouchRadiusPixels(side);
                const Vector2 d = s.at - s.centre;
                const float len = glm::length(d);
                // Puts the finger exactly on the rim: with r = 100 and the finger 150 to the
                // right, the centre moves 50 to the right. Turning back then takes effect at once,
                // without first crossing the extra 50.
                if (len > r) s.centre = s.at - d * (r / len);
            }
            return true;
        case SDL_FINGERUP:
            if (isPointer) {
                pointer_ = Pointer::None;
                ui.PointerUp(p);
                // No finger hovers once lifted.
                ui.PointerCancel();
                return true;
            }
            for (Finger& s : fingers_)
                if (s.held && s.id == finger.fingerId) s.held = false;
            return true;
        default:
            return false;
    }
}

// Finds the entry of an instance id or makes one, so an axis or button event for an unknown id
// yields an entry whose controller is null. The reference is good only until pads_ changes.
SdlInputMapper::Pad& SdlInputMapper::PadFor(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back(Pad{});
    pads_.back().id = id;
    return pads_.back();
}

void SdlInputMapper::RemovePad(SDL_JoystickID id) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (it->id != id) continue;
        if (it->controller) {
            Log::Info("game controller disconnected: ", PadName(it->controller));
            SDL_GameControllerClose(it->controller);
        }
        pads_.erase(it);
        // The erase ends the use of the iterator, so the loop must not go on.
        return;
    }
}

bool SdlInputMapper::OnController(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For this event "which" is a device index, while the other controller events carry an
            // instance id. The entry is therefore keyed by the id read from the opened controller.
            const int index = event.cdevice.which;
            SDL_GameController* c = SDL_GameControllerOpen(index);
            if (!c) {
                Log::Warn("cannot open game controller ", index, ": ", SDL_GetError());
                return true;
            }
            Pad& pad = PadFor(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)));
            if (pad.controller) {
                // Announced twice: opening again only took another reference.
                SDL_GameControllerClose(c);
            } else {
                pad.controller = c;
                Log::Info("game controller connected: ", PadName(c));
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            RemovePad(event.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            Pad& pad = PadFor(event.caxis.which);
            const float v = Axis(event.caxis.value);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    pad.left.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL's stick axes grow downward, while sticks here have y up the screen.
                    pad.left.y = -v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    pad.right.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    pad.right.y = -v;
                    break;
                default:
                    return true;
            }
            // Drift inside the dead zone is not use of the pad.
            const bool leftSide = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                                  event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
            // The event carries one axis, but the dead zone is judged on the whole stick. A stick
            // falling back to rest keeps its old stamp.
            if (PadStick(leftSide ? pad.left : pad.right) != Vector2{0, 0}) {
                (leftSide ? pad.leftUse : pad.rightUse) = Tick();
                Use(Device::Pad);
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            Use(Device::Pad);
            PadFor(event.cbutton.which);
            OnPadButton(event.cbutton.button);
            return true;
        default:
            return true;
    }
}

void SdlInputMapper::OnPadButton(int button) {
    UISystem& ui = UISystem::Get();
    switch (button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            input_.PressButton(kGrenadeButton);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            input_.PressButton(kPauseButton);
            break;
        case SDL_CONTROLLER_BUTTON_BACK:
            input_.PressBack();
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            ui.MoveFocus({0, 1});
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            ui.MoveFocus({0, -1});
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            ui.MoveFocus({-1, 0});
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            ui.MoveFocus({1, 0});
            break;
        case SDL_CONTROLLER_BUTTON_A:
            ui.ClickFocused();
            break;
        default:
            break;
    }
}

// Forgets what is held without completing it: the UI pointer is cancelled, not released. Use
// stamps may stay, because a feed that is not engaged is never picked, and the controllers stay
// open.
void SdlInputMapper::ReleaseAll() {
    for (bool& k : keys_) k = false;
    mouseAiming_ = false;
    for (Finger& f : fingers_) f.held = false;
    for (Pad& p : pads_) {
        // Pad positions change only with axis events, so a stick still pushed reads centred until
        // it next moves.
        p.left = p.right = {0, 0};
        p.focusHeld = false;
    }
    if (pointer_ != Pointer::None) {
        pointer_ = Pointer::None;
        UISystem::Get().PointerCancel();
    }
}

float SdlInputMapper::TouchRadiusPixels(StickSide side) const {
    const TouchStick* s = input_.GoverningStick(side);
    const float units = s ? s->radius : touchRadius;
    // Without a UIRoot the screen counts as 720 units high: at 1080 pixels a unit is 1.5 pixels,
    // so a radius of 100 becomes 150.
    float ppu = static_cast<float>(Screen::height()) / 720.0f;
    if (s)
        if (const UIRoot* root = s->gameObject().GetComponentInParent<UIRoot>())
            ppu = root->pixelsPerUnit();
    // At least one pixel, because TouchFeed divides by this.
    return std::max(1.0f, units * ppu);
}

// Succeeds only for a governing stick that does not float and sits under a UIRoot with a camera.
// In the other cases centre is untouched and callers treat the stick as floating.
bool SdlInputMapper::FixedCentre(StickSide side, Vector2& centre) const {
    const TouchStick* s = input_.GoverningStick(side);
    if (!s || s->floating) return false;
    const UIRoot* root = s->gameObject().GetComponentInParent<UIRoot>();
    const Camera* cam = root ? root->camera() : nullptr;
    if (!cam) return false;
    const Vector3 at = cam->WorldToScreenPoint(s->transform().position());
    centre = {at.x, at.y};
    return true;
}

float SdlInputMapper::TouchDeadZone(StickSide side) const {
    const TouchStick* s = input_.GoverningStick(side);
    return s ? s->deadZone : touchDeadZone;
}

Vector2 SdlInputMapper::AimOrigin() const {
    if (aimOrigin_) return aimOrigin_();
    return {static_cast<float>(Screen::width()) * 0.5f,
            static_cast<float>(Screen::height()) * 0.5f};
}

Vector2 SdlInputMapper::PadStick(const Vector2& raw) const {
    const float len = glm::length(raw);
    // Written as a negation so that a NaN length also gives zero.
    if (!(len > padDeadZone)) return {0, 0};
    // Rescales the travel beyond the dead zone to start from zero, without a jump at its edge:
    // with a dead zone of 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5. The tiny floor covers a dead
    // zone of 1.
    const float scaled = std::min(1.0f, (len - padDeadZone) / std::max(1e-6f, 1 - padDeadZone));
    return raw * (scaled / len);
}

SdlInputMapper::Feed SdlInputMapper::KeyboardFeed() const {
    // Opposite keys cancel out; if nothing remains, the keyboard is not engaged and leaves the
    // stick to other devices.
    Vector2 v{(keys_[kRight] ? 1.0f : 0.0f) - (keys_[kLeft] ? 1.0f : 0.0f),
              (keys_[kUp] ? 1.0f : 0.0f) - (keys_[kDown] ? 1.0f : 0.0f)};
    const float len = glm::length(v);
    if (len == 0) return {};
    // A diagonal is no faster than a straight walk.
    return {v / len, true, keyUse_};
}

SdlInputMapper::Feed SdlInputMapper::TouchFeed(StickSide side) const {
    const Finger& f = fingers_[Index(side)];
    if (!f.held) return {};
    Vector2 v = (f.at - f.centre) / TouchRadiusPixels(side);
    const float len = glm::length(v);
    if (len > 1) v /= len;
    // Only the value is zeroed. A finger resting inside the dead zone still counts as engaged, so
    // it can hold its side against a device used earlier.
    if (len < TouchDeadZone(side)) v = {0, 0};
    return {v, true, f.use};
}

void SdlInputMapper::Update(float unscaledDelta) {
    UISystem& ui = UISystem::Get();
    // The left pad stick browses the UI while it does not steer the soldier:
    // in scenes without a move stick, and while the controls are off.
    const Stick& move = input_.activeDevice().LeftStick();
    const bool stickFocus = !move.live() || !input_.GoverningStick(StickSide::Left);
    for (Pad& p : pads_) {
        if (!stickFocus || glm::length(p.left) < focusThreshold) {
            p.focusHeld = false;
            continue;
        }
        // The first push moves the focus at once, as focusHeld is still false; after that the
        // timer paces the repeats. With focusRepeat 0.25 and frames of 0.1 s, the timer runs 0.15,
        // 0.05, -0.05 and the third frame moves again.
        p.focusTimer -= unscaledDelta;
        if (p.focusHeld && p.focusTimer > 0) continue;
        ui.MoveFocus(p.left);
        p.focusHeld = true;
        p.focusTimer = focusRepeat;
    }

    // The comparison is strict, so on equal stamps the feed offered first stays.
    auto pick = [](Feed& best, const Feed& f) {
        if (f.engaged && (!best.engaged || f.use > best.use)) best = f;
    };
    Feed left = KeyboardFeed(), right;
    pick(left, TouchFeed(StickSide::Left));
    pick(right, TouchFeed(StickSide::Right));
    if (mouseAiming_) {
        // Computed anew each frame, since the origin may move while the mouse rests. Only the
        // direction counts: the distance to the cursor does not change the deflection, which is
        // that of a unit vector.
        const Vector2 d = mouseAt_ - AimOrigin();
        const float len = glm::length(d);
        // Right over the soldier there is no direction: keep the last one.
        if (len > 2) lastAim_ = d / len;
        pick(right, {lastAim_, true, mouseUse_});
    }
    for (const Pad& p : pads_) {
        const Vector2 l = PadStick(p.left), r = PadStick(p.right);
        // A pad competes only while its stick is outside the dead zone, so an idle pad never takes
        // a side.
        pick(left, {l, l != Vector2{0, 0}, p.leftUse});
        pick(right, {r, r != Vector2{0, 0}, p.rightUse});
    }
    // Written even when no feed is engaged: the device keeps its last values until they are
    // overwritten, so this is what centres a stick that was let go.
    input_.SetStick(StickSide::Left, left.value.x, left.value.y, left.engaged);
    input_.SetStick(StickSide::Right, right.value.x, right.value.y, right.engaged);
}

SdlInputMapper::TouchStickView SdlInputMapper::touchStick(StickSide side) const {
    const Finger& f = fingers_[Index(side)];
    if (!f.held) return {};
    // The finger's position is passed on uncapped, so with a fixed centre it may lie outside the
    // radius.
    return {true, f.centre, f.at, TouchRadiusPixels(side)};
}

// Counts opened controllers only, leaving out entries that PadFor made for an event alone.
int SdlInputMapper::controllerCount() const {
    return static_cast<int>(
        std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.controller; }));
}

}  // namespace engine
