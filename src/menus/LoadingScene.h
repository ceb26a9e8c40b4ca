#pragma once
// The loading scene "Loading" between the menus and every level: it loads
// "Level" + CommonData::current_level in the background, shows three
// pictures chosen by the level and a random tip, and moves its bar at its
// own pace; the level replaces this scene only once the bar is full.
#include <array>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class AsyncOperation;
class UITexture;
class UIProgressBar;
class UILabel;
}  // namespace engine

namespace game {

class LoadingScene : public engine::Behaviour {
  public:
    // Set in the scene.
    engine::Ref<engine::UITexture> LeftTexture;
    engine::Ref<engine::UITexture> MiddleTexture;
    engine::Ref<engine::UITexture> RightTexture;
    engine::Ref<engine::UIProgressBar> progress;  // 0 to 1
    engine::Ref<engine::UILabel> labelContent;    // the tip

    // Not used: the routine keeps its own handle.
    std::shared_ptr<engine::AsyncOperation> async;
    std::string level;  // the scene to load

    // Bar steps per frame while loading and once the load is ready.
    static constexpr float kSlowStep = 0.001f;
    static constexpr float kFastStep = 0.01f;
    // The progress a held background load stops at.
    static constexpr float kHeldProgress = 0.9f;

    void Start() override;
    void SetLoadingPercentage(float value);
    engine::Routine loadScene();

    // Picture numbers (left, middle, right) for a level.
    static std::array<int, 3> PicturesFor(int currentLevel);
    static const std::array<const char*, 4>& Tips();
};

}  // namespace game
