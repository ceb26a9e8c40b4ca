#pragma once
// A button: clicking it runs its bindings, in order, through the
// component registry (see MethodBinding). The pointer clicks it through the
// UI system; input scripts and the desktop's pad click it with Click().
//
// It shows its state on its target sprite by sprite name: normal, hover
// (the pointer is over it), pressed, disabled (switched off); an empty
// name falls back to the normal one.
//
// A button with an inputButton name is an on-screen control (the grenade
// button): it also clicks when that input button is pressed, and neither
// way clicks it while the on-screen controls are switched off.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/MethodBinding.h"

namespace engine {

class UISprite;

enum class UIButtonState { Normal, Hover, Pressed, Disabled };

class UIButton : public Behaviour {
  public:
    // When empty, the sprite on the button's own object.
    Ref<UISprite> targetSprite;
    std::vector<MethodBinding> onClick;
    std::string inputButton;

    ~UIButton() override;

    const std::string& normalSprite() const { return normalSprite_; }
    void SetNormalSprite(const std::string& name);
    const std::string& hoverSprite() const { return hoverSprite_; }
    void SetHoverSprite(const std::string& name);
    const std::string& pressedSprite() const { return pressedSprite_; }
    void SetPressedSprite(const std::string& name);
    const std::string& disabledSprite() const { return disabledSprite_; }
    void SetDisabledSprite(const std::string& name);

    UIButtonState state() const { return state_; }
    // Shows the state's sprite on the target.
    void SetState(UIButtonState state);

    // Switched on, on an active object, and not an on-screen control while
    // those are off.
    bool isClickable() const;
    // Runs the bindings if clickable. A binding may switch the button off,
    // load a scene or destroy things: the rest still run.
    void Click();

    // Told of each click that runs a button's bindings, just before they
    // run, except clicks the bindings of another button make (the input
    // recorder: those follow from the first); nullptr for none.
    static void SetClickObserver(std::function<void(UIButton&)> observer);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    UISprite* Target() const;
    void ShowState();
    std::string normalSprite_, hoverSprite_, pressedSprite_, disabledSprite_;
    UIButtonState state_ = UIButtonState::Normal;
    bool registered_ = false;
};

}  // namespace engine
