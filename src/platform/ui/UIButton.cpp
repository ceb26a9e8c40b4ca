/*
 * Keeps a button's state, shows the matching sprite and runs its click bindings. The sprite
 * setters and the state changes both end in ShowState, so the target is refreshed whichever of
 * them changed. Awake adds the button to the UISystem and the destructor takes it out. The click
 * observer and the count of running clicks are shared by all buttons.
 */
#include "platform/ui/UIButton.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UISystem.h"

namespace engine {

UIButton::~UIButton() {
    // Only a button that woke was added. At shutdown the engine or the UI system may be gone
    // first, so each is looked up before use.
    if (registered_ && Engine::HasInstance())
        if (auto* ui = Engine::Get().FindSubsystem<UISystem>()) ui->RemoveButton(this);
}

void UIButton::SetNormalSprite(const std::string& name) {
    normalSprite_ = name;
    ShowState();
}

void UIButton::SetHoverSprite(const std::string& name) {
    hoverSprite_ = name;
    ShowState();
}

void UIButton::SetPressedSprite(const std::string& name) {
    pressedSprite_ = name;
    ShowState();
}

void UIButton::SetDisabledSprite(const std::string& name) {
    disabledSprite_ = name;
    ShowState();
}

UISprite* UIButton::Target() const {
    // Looked up at each use, not cached, so a change of target takes effect at once. The result
    // can be null, and ShowState then changes nothing.
    if (UISprite* s = targetSprite.get()) return s;
    return GetComponent<UISprite>();
}

void UIButton::SetState(UIButtonState state) {
    state_ = state;
    ShowState();
}

void UIButton::ShowState() {
    // A pointer, so that picking a name and falling back to another copies no string.
    const std::string* name = &normalSprite_;
    switch (state_) {
        case UIButtonState::Normal:
            break;
        case UIButtonState::Hover:
            name = &hoverSprite_;
            break;
        case UIButtonState::Pressed:
            name = &pressedSprite_;
            break;
        case UIButtonState::Disabled:
            name = &disabledSprite_;
            break;
    }
    if (name->empty()) name = &normalSprite_;
    // Before any sprite name is set, the target keeps what the scene gave it.
    if (name->empty()) return;
    if (UISprite* s = Target()) s->SetSpriteName(*name);
}

bool UIButton::isClickable() const {
    if (!isActiveAndEnabled()) return false;
    return inputButton.empty() || InputSystem::Get().controlsEnabled();
}

namespace {
std::function<void(UIButton&)>& ClickObserver() {
    // Built on first use, so an observer can be set even while other static objects are being
    // constructed.
    static std::function<void(UIButton&)> observer;
    return observer;
}
// Above 0 while bindings run; a click made from inside a binding raises it further.
int clicksRunning = 0;
}  // namespace

void UIButton::SetClickObserver(std::function<void(UIButton&)> observer) {
    ClickObserver() = std::move(observer);
}

void UIButton::Click() {
    if (!isClickable()) return;
    // If a binding of button A clicks button B, the count is already 1 when B gets here, so the
    // observer hears of A alone.
    if (clicksRunning == 0)
        if (auto& observe = ClickObserver()) observe(*this);
    // A copy: a binding may edit the list, or destroy this button.
    std::vector<MethodBinding> bindings = onClick;
    // From here on no member is touched, only the local copy and the file's counter, so the loop
    // can finish after the button is destroyed.
    ++clicksRunning;
    for (const MethodBinding& b : bindings) b.Invoke();
    --clicksRunning;
}

void UIButton::Awake() {
    UISystem::Get().AddButton(this);
    registered_ = true;
}

void UIButton::OnEnable() {
    // A button switched back on starts as normal, whatever state it had before it was switched
    // off.
    SetState(UIButtonState::Normal);
}

void UIButton::OnDisable() {
    SetState(UIButtonState::Disabled);
}

HOLDOUT_COMPONENT(UIButton) {
    t.base<Behaviour>();
    t.field("targetSprite", &UIButton::targetSprite);
    t.field("onClick", &UIButton::onClick);
    t.field("inputButton", &UIButton::inputButton);
    // The sprite names are registered with their setters, so that writing one also refreshes the
    // target sprite.
    t.property("normalSprite", &UIButton::normalSprite, &UIButton::SetNormalSprite);
    t.property("hoverSprite", &UIButton::hoverSprite, &UIButton::SetHoverSprite);
    t.property("pressedSprite", &UIButton::pressedSprite, &UIButton::SetPressedSprite);
    t.property("disabledSprite", &UIButton::disabledSprite, &UIButton::SetDisabledSprite);
    t.method("Click", &UIButton::Click);
    t.method("SetNormalSprite", &UIButton::SetNormalSprite);
    t.method("SetHoverSprite", &UIButton::SetHoverSprite);
    t.method("SetPressedSprite", &UIButton::SetPressedSprite);
    t.method("SetDisabledSprite", &UIButton::SetDisabledSprite);
    t.method("isClickable", &UIButton::isClickable);
}

}  // namespace engine
