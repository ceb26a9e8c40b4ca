/*
 * Feeds hand-built SDL events to an SdlInputMapper and checks what arrives at the two sticks, the
 * named buttons, the mapper's touch state and the UI. Send hands an event to the mapper, and Frame
 * then updates the mapper and ticks the engine, after which sticks and named buttons can be read.
 * Pointer clicks, hovering and focus moved by the pad's buttons take effect inside Send, so those
 * are checked without a frame. Clicks on UI buttons end up in a ClickLog component, bound by
 * method name. Screen positions from the UI run y up while SDL's run y down, so tests flip y
 * before they build an event.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/assets/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchStick.h"
#include "platform/input/sdl/SdlInputMapper.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITestSupport.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kW = 1280, kH = 720;  // the window, in the events' units

// Keeps the argument of each bound call in order, so a test sees which button was clicked and how
// often.
class ClickLog : public Behaviour {
  public:
    std::vector<std::string> clicked;
    void Hit(const std::string& name) { clicked.push_back(name); }
};

// The buttons' bindings name their target method as text, so Hit has to be registered under the
// name they use.
HOLDOUT_COMPONENT(ClickLog) {
    t.base<Behaviour>();
    t.method("Hit", &ClickLog::Hit);
}

// Takes scancode and keycode apart because the mapper uses both: movement goes by the key's
// position, the grenade, pause and back keys by its symbol. A test can leave the other one unknown
// to show which of the two counts. The zeroed event has repeat at 0, which makes it a fresh press.
SDL_Event Key(SDL_Scancode code, SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    // SDL_Event is a union whose members all start with the type, so both assignments write the
    // same field.
    e.type = e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = e.motion.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The which field tells a real mouse from one that SDL makes up from a touch; the latter carries
// SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = e.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// x and y as SDL gives them: 0..1 over the window, y down.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = e.tfinger.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Maps -1..1 onto SDL's signed 16-bit axis range. The cast drops the fraction, so 0.625 becomes
// 20479, and a stick read back from it is only close to the exact value.
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = e.caxis.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value * 32767);
    return e;
}

SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down = true) {
    SDL_Event e{};
    e.type = e.cbutton.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = e.window.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// The UI fixture is a base class, so its engine exists before the members below are initialised.
// The members' order matters as well: the mapper and both stick references are built from input.
struct SdlInputMapperTest : uitest::UIFixture, ::testing::Test {
    InputSystem& input = InputSystem::Get();
    SdlInputMapper mapper{input};
    const Stick& left = input.activeDevice().LeftStick();
    const Stick& right = input.activeDevice().RightStick();
    ClickLog* log = engine.CreateGameObject("Menu")->AddComponent<ClickLog>();

    // Returns whether the mapper consumed the event. The window size is given in the events' own
    // units, which on a high-DPI screen are not the drawable's pixels.
    bool Send(const SDL_Event& e, int w = kW, int h = kH) { return mapper.HandleEvent(e, w, h); }
    // The mapper goes first because stick and button writes are seen only once a tick has
    // committed them. With the order reversed, every check would read input that is one frame old.
    void Frame() {
        mapper.Update(kFrame);
        engine.Tick(kFrame);
    }
    // Makes a 160 by 80 button whose click calls Hit on the log with the button's own name.
    UIButton* Button(const char* name, Vector2 at) {
        UISprite* s = Sprite(name, nullptr, at, 160, 80);
        auto* b = s->gameObject().AddComponent<UIButton>();
        b->onClick.push_back({Ref<Component>(log), "Hit", name, true});
        return b;
    }
    TouchStick* SceneStick(StickSide side, float deadZone) {
        auto* s = engine.CreateGameObject("Stick")->AddComponent<TouchStick>();
        s->side = side;
        s->deadZone = deadZone;
        return s;
    }
};

// The tolerance of 0.001 takes in the rounding of pad axes and of finger positions given as
// fractions of the window.
void ExpectStick(const Stick& s, Vector2 value, bool engaged, const std::string& what) {
    EXPECT_NEAR(s.X(), value.x, 1e-3f) << what;
    EXPECT_NEAR(s.Y(), value.y, 1e-3f) << what;
    EXPECT_EQ(s.engaged(), engaged) << what;
}

TEST_F(SdlInputMapperTest, MovementKeysByPositionSteerTheLeftStick) {
    // One over the square root of two: a diagonal of (d, d) has length 1, the same as a single
    // key.
    const float d = 0.70710677f;
    struct Case {
        std::vector<SDL_Scancode> held;
        Vector2 value;
        bool engaged;
    };
    const Case cases[] = {
        {{SDL_SCANCODE_W}, {0, 1}, true},
        {{SDL_SCANCODE_DOWN}, {0, -1}, true},
        {{SDL_SCANCODE_A}, {-1, 0}, true},
        {{SDL_SCANCODE_RIGHT}, {1, 0}, true},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {d, d}, true},  // no faster on a diagonal
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_S}, {-d, -d}, true},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, {0, 0}, false},  // opposite keys cancel
        {{}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        std::string what = "keys:";
        for (SDL_Scancode k : c.held) {
            what += std::string(" ") + SDL_GetScancodeName(k);
            // The symbol is left unknown, so the key can only be recognised by its position on the
            // keyboard.
            EXPECT_TRUE(Send(Key(k, SDLK_UNKNOWN, true)));
        }
        Frame();
        ExpectStick(left, c.value, c.engaged, what);
        // Each case lets go of its keys, so the next one starts from a stick at rest.
        for (SDL_Scancode k : c.held) Send(Key(k, SDLK_UNKNOWN, false));
        Frame();
        ExpectStick(left, {0, 0}, false, what + " released");
    }
    EXPECT_FALSE(mapper.touchActive());
}

// Each case sends the press and a repeat in one frame, then another repeat in the next. The first
// frame must show the button as pressed, the second must not. Escape counts as pause and back at
// once, while a key held with Ctrl or Alt is neither acted on nor consumed.
TEST_F(SdlInputMapperTest, KeysPressTheGrenadePauseAndBackButtonsOncePerPress) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool grenade, pause, back, consumed;
    };
    const Case cases[] = {
        {SDLK_g, KMOD_NONE, true, false, false, true},
        {SDLK_p, KMOD_NONE, false, true, false, true},
        {SDLK_ESCAPE, KMOD_NONE, false, true, true, true},
        {SDLK_p, KMOD_LCTRL, false, false, false, false},  // the window's shortcut
        {SDLK_RETURN, KMOD_LALT, false, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = SDL_GetKeyName(c.sym);
        EXPECT_EQ(Send(Key(SDL_SCANCODE_UNKNOWN, c.sym, true, c.mod)), c.consumed) << what;
        SDL_Event repeat = Key(SDL_SCANCODE_UNKNOWN, c.sym, true, c.mod);
        // SDL sends further key-down events while a key is held and marks them with a non-zero
        // repeat.
        repeat.key.repeat = 1;
        Send(repeat);
        Frame();
        EXPECT_EQ(input.GetButtonDown(SdlInputMapper::kGrenadeButton), c.grenade) << what;
        EXPECT_EQ(input.GetButtonDown(SdlInputMapper::kPauseButton), c.pause) << what;
        EXPECT_EQ(input.backPressed(), c.back) << what;
        // Held down (repeats) is not pressed again.
        Send(repeat);
        Frame();
        EXPECT_FALSE(input.GetButtonDown(SdlInputMapper::kPauseButton) ||
                     input.GetButtonDown(SdlInputMapper::kGrenadeButton) || input.backPressed())
            << what << " held";
        Send(Key(SDL_SCANCODE_UNKNOWN, c.sym, false, c.mod));
    }

    // A scene button that answers to the pause button is clicked by P.
    UIButton* pause = Button("PauseButton", {560, 300});
    // Ties the scene button to the named button, so a key press clicks it with no pointer over it.
    pause->inputButton = SdlInputMapper::kPauseButton;
    Send(Key(SDL_SCANCODE_P, SDLK_p, true));
    Frame();
    EXPECT_EQ(log->clicked, std::vector<std::string>{"PauseButton"});
}

TEST_F(SdlInputMapperTest, HoldingTheLeftButtonAimsFromTheSoldierTowardTheCursor) {
    // The cursor right of the screen's centre, then straight above it.
    Send(MouseMove(1000, 360));
    Frame();
    ExpectStick(right, {0, 0}, false, "only moving the mouse");
    Send(MouseButton(SDL_BUTTON_LEFT, true, 1000, 360));
    Frame();
    ExpectStick(right, {1, 0}, true, "pressed right of the centre");
    // From the centre at (640, 360) the cursor is now 260 pixels up, which SDL gives as a y of
    // -260; the stick has y up and reads (0, 1).
    Send(MouseMove(640, 100));
    Frame();
    ExpectStick(right, {0, 1}, true, "dragged above the centre (window y runs down)");
    // The cursor lies exactly on the origin, so the offset is zero and has no direction. The aim
    // keeps its last one and stays engaged, so firing goes on.
    Send(MouseMove(640, 360));
    Frame();
    ExpectStick(right, {0, 1}, true, "on the soldier: the last direction");

    // The soldier stands elsewhere on the screen.
    mapper.SetAimOrigin([] { return Vector2{200, 500}; });
    // The origin callback gives its point with y up. The cursor's window y of 620 is 100 from the
    // bottom, 400 below the soldier's 500, so the aim is straight down.
    Send(MouseMove(200, 720 - 100));
    Frame();
    ExpectStick(right, {0, -1}, true, "below a soldier at (200, 500)");
    Send(MouseButton(SDL_BUTTON_LEFT, false, 200, 620));
    Frame();
    ExpectStick(right, {0, 0}, false, "let go");

    // The right button throws.
    EXPECT_TRUE(Send(MouseButton(SDL_BUTTON_RIGHT, true, 10, 10)));
    Frame();
    EXPECT_TRUE(input.GetButtonDown(SdlInputMapper::kGrenadeButton));
}

TEST_F(SdlInputMapperTest, AClickOnAUIButtonPressesTheButtonNotTheTrigger) {
    UIButton* play = Button("Play", {200, 100});
    const Vector2 at = ScreenOf(*play);
    // A high-DPI window: events come in points, half the drawable's pixels.
    const int w = kW / 2, h = kH / 2;
    // Flips y and halves both coordinates to get from drawable pixels to points. The window size
    // passed along with the events is halved too, so that the mapper can scale them back onto the
    // button.
    const int x = static_cast<int>(at.x / 2), y = static_cast<int>((kH - at.y) / 2);
    Send(MouseMove(x, y), w, h);
    EXPECT_EQ(UISystem::Get().hoveredButton(), play);
    Send(MouseButton(SDL_BUTTON_LEFT, true, x, y), w, h);
    // A frame passes while the button is still held; otherwise a trigger wrongly pulled by the
    // press would go unnoticed.
    Frame();
    EXPECT_FALSE(right.engaged()) << "a press on the UI does not fire";
    Send(MouseButton(SDL_BUTTON_LEFT, false, x, y), w, h);
    EXPECT_EQ(log->clicked, std::vector<std::string>{"Play"});

    // Mouse events SDL makes from a touch are not the mouse.
    EXPECT_TRUE(Send(MouseButton(SDL_BUTTON_LEFT, true, x, y, SDL_TOUCH_MOUSEID), w, h));
    Send(MouseButton(SDL_BUTTON_LEFT, false, x, y, SDL_TOUCH_MOUSEID), w, h);
    // This point is away from the button, where a real left press would aim and fire. The event is
    // consumed all the same, so nothing else handles it, but it moves no stick.
    EXPECT_TRUE(Send(MouseButton(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID), w, h));
    Frame();
    EXPECT_EQ(log->clicked.size(), 1u);
    EXPECT_FALSE(right.engaged());
}

TEST_F(SdlInputMapperTest, AClickPushedThroughSdlsEventQueueRunsTheButtonsBinding) {
    UIButton* next = Button("Next", {-200, -150});
    const Vector2 at = ScreenOf(*next);
    const int x = static_cast<int>(at.x), y = static_cast<int>(kH - at.y);
    // SDL's queue is shared by the whole process, so events left over from earlier are dropped
    // before the test's own go in.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // SDL_PushEvent copies the event it is given, so handing it the loop's local variable is
    // enough.
    for (SDL_Event e : {MouseMove(x, y), MouseButton(SDL_BUTTON_LEFT, true, x, y),
                        MouseButton(SDL_BUTTON_LEFT, false, x, y)})
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Send(e);
    EXPECT_EQ(log->clicked, std::vector<std::string>{"Next"});
}

TEST_F(SdlInputMapperTest, EachTouchStickFollowsItsOwnFingerOnItsHalf) {
    // No TouchStick in the scene: the mapper's ring of 100 units at 720
    // pixels high is 100 pixels, its dead zone 0.1.
    Send(FingerEvent(SDL_FINGERDOWN, 7, 0.25f, 0.5f));   // left half, at (320, 360)
    Send(FingerEvent(SDL_FINGERDOWN, 9, 0.75f, 0.5f));   // right half, at (960, 360)
    Send(FingerEvent(SDL_FINGERDOWN, 11, 0.10f, 0.2f));  // the left stick is taken
    EXPECT_TRUE(mapper.touchActive());
    Frame();
    ExpectStick(left, {0, 0}, true, "a finger down, not moved");
    ExpectStick(right, {0, 0}, true, "the aim finger fires where it lands");

    // 50 pixels right of where the finger landed, on a ring of 100: the stick reads 0.5. The
    // ring's centre is the landing point, so a finger that has not moved reads zero.
    Send(FingerEvent(SDL_FINGERMOTION, 7, (320 + 50) / 1280.0f, 0.5f));
    // 5 of 100 pixels is 0.05, below the dead zone of 0.1. The value stays zero, yet the stick
    // stays engaged because the finger is still down.
    Send(FingerEvent(SDL_FINGERMOTION, 9, 960 / 1280.0f, (360 - 5) / 720.0f));
    Send(FingerEvent(SDL_FINGERMOTION, 11, 0.9f, 0.9f));  // not a stick's finger
    Frame();
    ExpectStick(left, {0.5f, 0}, true, "half the ring to the right");
    ExpectStick(right, {0, 0}, true, "5 pixels up is inside the dead zone");

    // Past the ring the stick reads full, and the ring follows the finger.
    Send(FingerEvent(SDL_FINGERMOTION, 7, (320 + 300) / 1280.0f, 0.5f));
    Frame();
    ExpectStick(left, {1, 0}, true, "300 pixels right");
    SdlInputMapper::TouchStickView view = mapper.touchStick(StickSide::Left);
    EXPECT_TRUE(view.held);
    // The finger is at 620 and the ring's edge has been pulled to it, so the centre is one radius
    // behind: 620 - 100 = 520.
    EXPECT_NEAR(view.centre.x, 520, 1e-2f);
    EXPECT_NEAR(view.radius, 100, 1e-3f);
    // 470 is 50 pixels left of the dragged centre at 520, which gives -0.5. Measured from the
    // landing point at 320 it would still read as full right.
    Send(FingerEvent(SDL_FINGERMOTION, 7, 470 / 1280.0f, 0.5f));
    Frame();
    ExpectStick(left, {-0.5f, 0}, true,
                "150 pixels back: half the ring left of its dragged centre");

    Send(FingerEvent(SDL_FINGERUP, 7, 470 / 1280.0f, 0.5f));
    Frame();
    ExpectStick(left, {0, 0}, false, "lifted");
    ExpectStick(right, {0, 0}, true, "the other finger still holds its stick");
    EXPECT_FALSE(mapper.touchStick(StickSide::Left).held);

    Send(MouseMove(5, 5));
    EXPECT_FALSE(mapper.touchActive()) << "the mouse hides the touch sticks";
}

TEST_F(SdlInputMapperTest, ASceneTouchStickSetsTheRingAndDeadZone) {
    SceneStick(StickSide::Left, 0.3f)->radius = 50;  // not under a UI root: 720-high units
    Send(FingerEvent(SDL_FINGERDOWN, 1, 0.25f, 0.5f));
    Send(FingerEvent(SDL_FINGERMOTION, 1, (320 + 10) / 1280.0f, 0.5f));
    Frame();
    ExpectStick(left, {0, 0}, true, "0.2 of a 50-pixel ring is inside a 0.3 dead zone");
    // 40 of 50 pixels reads as 0.8. The dead zone only cuts off small values here; it does not
    // rescale the rest as it does for the pad's sticks.
    Send(FingerEvent(SDL_FINGERMOTION, 1, (320 + 40) / 1280.0f, 0.5f));
    Frame();
    ExpectStick(left, {0.8f, 0}, true, "0.8 of the ring");
    Send(FingerEvent(SDL_FINGERUP, 1, 0.25f, 0.5f));

    // A stick that does not float keeps its ring where the UI puts it.
    GameObject* fixed = engine.CreateGameObject("AimStick", &root->transform());
    // Positions under the UI root count from the middle of the screen with y up: 640 + 400 = 1040
    // and 360 - 200 = 160.
    fixed->transform().SetLocalPosition({400, -200, 0});  // at (1040, 160) on the screen
    auto* aim = fixed->AddComponent<TouchStick>();
    aim->side = StickSide::Right;
    aim->floating = false;
    aim->deadZone = 0;
    // The touch lands 60 pixels from the fixed centre, so this stick reads 0.6 at once, where a
    // floating one would start at zero.
    Send(FingerEvent(SDL_FINGERDOWN, 2, 1100 / 1280.0f, 1 - 160 / 720.0f));
    Frame();
    ExpectStick(right, {0.6f, 0}, true, "60 pixels right of the ring's centre");
    // 200 pixels from the centre is twice the ring's radius. The value stops at 1 and, unlike with
    // a floating stick, the centre stays put.
    Send(FingerEvent(SDL_FINGERMOTION, 2, 1240 / 1280.0f, 1 - 160 / 720.0f));
    Frame();
    ExpectStick(right, {1, 0}, true, "past the ring");
    EXPECT_NEAR(mapper.touchStick(StickSide::Right).centre.x, 1040, 1e-2f) << "not dragged";
}

TEST_F(SdlInputMapperTest, ATapOnAButtonClicksItAndStartsNoStick) {
    UIButton* grenade = Button("GrenadeButton", {-400, -200});
    const Vector2 at = ScreenOf(*grenade);
    // Turns a screen position into SDL's finger range of 0 to 1, with y flipped.
    const float x = at.x / kW, y = 1 - at.y / kH;
    // Touches SDL makes from the mouse are left to the mouse.
    Send(FingerEvent(SDL_FINGERDOWN, 4, x, y, SDL_MOUSE_TOUCHID));
    Send(FingerEvent(SDL_FINGERUP, 4, x, y, SDL_MOUSE_TOUCHID));
    // A real finger here, on the left half and away from the button, would start the left stick,
    // so this shows that the touch is ignored and not merely off target.
    Send(FingerEvent(SDL_FINGERDOWN, 5, 0.2f, 0.2f, SDL_MOUSE_TOUCHID));
    Frame();
    EXPECT_FALSE(left.engaged());
    EXPECT_TRUE(log->clicked.empty());
    EXPECT_FALSE(mapper.touchActive());

    Send(FingerEvent(SDL_FINGERDOWN, 3, x, y));
    // The finger is still down in this frame, so a stick wrongly started by the tap would show up.
    Frame();
    EXPECT_FALSE(left.engaged());
    Send(FingerEvent(SDL_FINGERUP, 3, x, y));
    EXPECT_EQ(log->clicked, std::vector<std::string>{"GrenadeButton"});
    EXPECT_EQ(UISystem::Get().hoveredButton(), nullptr) << "a lifted finger hovers nothing";
    EXPECT_TRUE(mapper.touchActive());

    // A picture under the finger is no button: the stick starts there.
    const Vector2 ring = ScreenOf(*Sprite("StickRing", nullptr, {-400, 100}));
    Send(FingerEvent(SDL_FINGERDOWN, 6, ring.x / kW, 1 - ring.y / kH));
    Frame();
    EXPECT_TRUE(left.engaged());
}

TEST_F(SdlInputMapperTest, PadSticksMovePastTheDeadZoneAndButtonsPress) {
    const SDL_JoystickID pad = 42;
    struct Case {
        SDL_GameControllerAxis x, y;
        Vector2 raw;  // SDL's axes, y down
        Vector2 value;
        bool engaged;
    };
    // Dead zone 0.25: a deflection d reads (d - 0.25) / 0.75 along it.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, {0.2f, 0}, {0, 0}, false},
        {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, {0, -1}, {0, 1}, true},
        {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, {0.625f, 0}, {0.5f, 0}, true},
        {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, {0.1f, 0.1f}, {0, 0}, false},
        {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, {-1, 0}, {-1, 0}, true},
    };
    // The two axes arrive as separate events and are read together after one frame. Both go back
    // to zero at the end of a case; otherwise a leftover deflection would spill into the next.
    for (const Case& c : cases) {
        const bool isLeft = c.x == SDL_CONTROLLER_AXIS_LEFTX;
        const std::string what = std::string(isLeft ? "left" : "right") + " at " +
                                 std::to_string(c.raw.x) + "," + std::to_string(c.raw.y);
        EXPECT_TRUE(Send(PadAxis(pad, c.x, c.raw.x)));
        Send(PadAxis(pad, c.y, c.raw.y));
        Frame();
        ExpectStick(isLeft ? left : right, c.value, c.engaged, what);
        Send(PadAxis(pad, c.x, 0));
        Send(PadAxis(pad, c.y, 0));
    }

    struct Press {
        SDL_GameControllerButton button;
        bool grenade, pause, back;
    };
    // Either shoulder button throws. The pad's back button reports back alone, unlike Escape on
    // the keyboard, which pauses too.
    for (Press p : {Press{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true, false, false},
                    Press{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true, false, false},
                    Press{SDL_CONTROLLER_BUTTON_START, false, true, false},
                    Press{SDL_CONTROLLER_BUTTON_BACK, false, false, true}}) {
        const std::string what = SDL_GameControllerGetStringForButton(p.button);
        Send(PadButton(pad, p.button));
        Frame();
        EXPECT_EQ(input.GetButtonDown(SdlInputMapper::kGrenadeButton), p.grenade) << what;
        EXPECT_EQ(input.GetButtonDown(SdlInputMapper::kPauseButton), p.pause) << what;
        EXPECT_EQ(input.backPressed(), p.back) << what;
        Send(PadButton(pad, p.button, false));
    }
}

TEST_F(SdlInputMapperTest, TheDeviceThatMovedLastDrivesAStickHeldByTwo) {
    Send(PadAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 1));
    Frame();
    ExpectStick(left, {1, 0}, true, "the pad");
    // The pad's axis stays at full right and sends nothing more, yet the newer key press takes the
    // stick over completely; the two directions are not added up.
    Send(Key(SDL_SCANCODE_W, SDLK_w, true));
    Frame();
    ExpectStick(left, {0, 1}, true, "a key pressed while the pad is held");
    // The pad has not moved since its first event, so its deflection must have been remembered for
    // the stick to return to it.
    Send(Key(SDL_SCANCODE_W, SDLK_w, false));
    Frame();
    ExpectStick(left, {1, 0}, true, "the key let go: the pad again");

    // A lost window focus lets go of everything held.
    Send(Key(SDL_SCANCODE_W, SDLK_w, true));
    Send(MouseButton(SDL_BUTTON_LEFT, true, 1000, 360));
    // No key, mouse or axis event announces a release before the next frame, so the mapper has to
    // drop the held key, the mouse button and the pad's deflection by itself. It returns false to
    // let the window handle the event too.
    EXPECT_FALSE(Send(Window(SDL_WINDOWEVENT_FOCUS_LOST))) << "the window wants it too";
    Frame();
    ExpectStick(left, {0, 0}, false, "after the focus was lost");
    ExpectStick(right, {0, 0}, false, "after the focus was lost");
}

TEST_F(SdlInputMapperTest, ThePadBrowsesTheMenuAndConfirmsTheFocusedButton) {
    Button("Left", {-300, 0});
    UIButton* middle = Button("Middle", {0, 0});
    UIButton* rightButton = Button("Right", {300, 0});
    const SDL_JoystickID pad = 1;
    // With nothing focused yet, the first press only picks a starting button; the second one moves
    // from there. Focus changes while the event is handled, so no frame is needed.
    Send(PadButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    EXPECT_EQ(UISystem::Get().focusedButton(), middle) << "the first move focuses the centre";
    Send(PadButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    EXPECT_EQ(UISystem::Get().focusedButton(), rightButton);
    Send(PadButton(pad, SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(log->clicked, std::vector<std::string>{"Right"});

    // The left stick browses too, once per push and again while held long.
    Send(PadAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -1));
    Frame();
    EXPECT_EQ(UISystem::Get().focusedButton(), middle);
    Frame();
    EXPECT_EQ(UISystem::Get().focusedButton(), middle) << "not every frame";
    // Twenty frames are a third of a second, long enough for the held stick to repeat and move the
    // focus on from the middle button.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(UISystem::Get().focusedButton()->gameObject().name, "Left");
    Send(PadAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0));
    Frame();

    // While a scene stick steers the soldier with it, the stick does not browse.
    SceneStick(StickSide::Left, 0);
    // The controls are on and the scene has a left stick, so the push walks the soldier and leaves
    // the focus on the left button.
    Send(PadAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 1));
    Frame();
    EXPECT_EQ(UISystem::Get().focusedButton()->gameObject().name, "Left");
    ExpectStick(left, {1, 0}, true, "it walks instead");
    input.SetControlsEnabled(false);  // a pause panel
    // The stick is still held to the right from before and no new event is sent. Switching the
    // controls off is enough to make that same push move the focus from the left button to the
    // middle one.
    Frame();
    EXPECT_EQ(UISystem::Get().focusedButton(), middle) << "with the controls off it browses";
}

// A virtual pad, as SDL offers for testing, plugged in and out.
TEST_F(SdlInputMapperTest, PadsArePluggedInAndOutWhileRunning) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Lets SDL turn device changes into events, then passes on all that are queued, as a main loop
    // would.
    auto pump = [&] {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Send(e);
    };
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Declares the full set of controller axes and buttons, so that axis numbers of the controller
    // API can be used directly on the virtual joystick below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    // Plugging in reaches the mapper only as an event, so the count is right only after the pump.
    ASSERT_EQ(mapper.controllerCount(), 1);

    // A handle of the test's own, needed to set the virtual axis. SDL counts the openings of a
    // joystick, so closing this one later does not close one held elsewhere.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    // A value set on a virtual axis becomes an event only when SDL next updates its joysticks.
    SDL_JoystickUpdate();
    pump();
    Frame();
    ExpectStick(right, {1, 0}, true, "the plugged pad's right stick");

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    pump();
    Frame();
    EXPECT_EQ(mapper.controllerCount(), 0);
    ExpectStick(right, {0, 0}, false, "an unplugged pad lets go of its stick");
}

}  // namespace
