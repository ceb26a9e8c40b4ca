#pragma once
// A floating health bar: a progress bar in the UI layer that hangs over a
// unit of the 3D world. Every physics step the unit's world position is
// projected through the main camera to the screen and back out through the
// UI camera, and the bar is put there (z 0, the UI plane).
//
// The bar owns nothing it refers to. Zombies take pooled bars (BloodPool)
// and fill them with SetProgress; objectives own a bar placed in the scene
// and write its widget's value themselves.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class Camera;
class UIProgressBar;
}  // namespace engine

namespace game {

class BloodSlideFollow : public engine::Behaviour {
  public:
    // The followed unit.
    engine::Ref<engine::Transform> unit;
    // Following is on.
    bool unitExist = false;
    // The camera that draws the UI layer and the one that draws the world;
    // when a scene leaves them empty they come from the level controller.
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Camera> mainCamera;
    // Add setVec (UI-camera world units) to the projected position.
    bool setPoint = false;
    engine::Vector2 setVec{0, 0};
    // The bar whose value SetProgress writes (on this object).
    engine::Ref<engine::UIProgressBar> sliderSet;

    void Start() override;
    void FixedUpdate() override;

    // value = current / bloodMax in single precision (30 of 100 is 0.3).
    void SetProgress(int current, int bloodMax);
    // true: follow again and place the bar at once (unit must be set);
    // false: only stop following, the bar stays where it is.
    void setUnitExist(bool set);

  private:
    void FillCameras();
    void PlaceOverUnit();

    // Last screen point of the unit (pixels; z the depth before the main camera).
    engine::Vector3 screenPos{0, 0, 0};
    // Last computed bar position.
    engine::Vector3 screenPos2{0, 0, 0};
};

}  // namespace game
