#include "enemies/BloodSlideFollow.h"

#include "core/GameController.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIProgressBar.h"

namespace game {

using engine::Vector3;

void BloodSlideFollow::Start() {
    FillCameras();
}

void BloodSlideFollow::FillCameras() {
    GameController* controller = GameController::Instance.get();
    if (!controller) return;
    if (!uiCamera) uiCamera = controller->uiCamera;
    if (!mainCamera) mainCamera = controller->mainCamera;
}

void BloodSlideFollow::FixedUpdate() {
    if (!unitExist || !unit) return;
    PlaceOverUnit();
}

void BloodSlideFollow::PlaceOverUnit() {
    // Without both cameras there is nowhere to project to; the bar keeps
    // its last place rather than taking the process down.
    if (!unit || !mainCamera || !uiCamera) return;
    // 1. The unit on the screen (z: its depth in front of the main camera).
    screenPos = mainCamera->WorldToScreenPoint(unit->position());
    // 2. That screen point in the UI camera's world, depth passed on as is.
    screenPos2 = uiCamera->ScreenToWorldPoint(screenPos);
    // 3. The scene's offset.
    if (setPoint) {
        screenPos2.x += setVec.x;
        screenPos2.y += setVec.y;
    }
    // 4. The bar lies in the UI plane whatever the unit's distance.
    screenPos2.z = 0;
    // 5.
    transform().SetPosition(screenPos2);
}

void BloodSlideFollow::SetProgress(int current, int bloodMax) {
    if (!sliderSet) return;
    sliderSet->SetValue(static_cast<float>(current) / static_cast<float>(bloodMax));
}

void BloodSlideFollow::setUnitExist(bool set) {
    unitExist = set;
    if (!set) return;
    // A bar switched on shows in the right place in this very frame.
    FillCameras();
    PlaceOverUnit();
}

HOLDOUT_COMPONENT(BloodSlideFollow) {
    t.base<engine::Behaviour>();
    t.field("unit", &BloodSlideFollow::unit);
    t.field("unitExist", &BloodSlideFollow::unitExist);
    t.field("uiCamera", &BloodSlideFollow::uiCamera);
    t.field("mainCamera", &BloodSlideFollow::mainCamera);
    t.field("setPoint", &BloodSlideFollow::setPoint);
    t.field("setVec", &BloodSlideFollow::setVec);
    t.field("sliderSet", &BloodSlideFollow::sliderSet);
    t.method("setUnitExist", &BloodSlideFollow::setUnitExist);
}

}  // namespace game
