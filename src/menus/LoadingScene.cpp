#include "menus/LoadingScene.h"

#include <string>

#include "core/CommonData.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITexture.h"

namespace game {

std::array<int, 3> LoadingScene::PicturesFor(int currentLevel) {
    // Levels 1 to 8 show their own picture between their neighbours on a
    // ring of eight; anything else (the tutorial too) the first three.
    switch (currentLevel) {
        case 1:
            return {8, 1, 2};
        case 2:
            return {1, 2, 3};
        case 3:
            return {2, 3, 4};
        case 4:
            return {3, 4, 5};
        case 5:
            return {4, 5, 6};
        case 6:
            return {5, 6, 7};
        case 7:
            return {6, 7, 8};
        case 8:
            return {7, 8, 1};
        default:
            return {1, 2, 3};
    }
}

const std::array<const char*, 4>& LoadingScene::Tips() {
    static const std::array<const char*, 4> tips = {
        "Always pay attention to the number of bullets",
        "Please do not give zombie feeding",
        "Be careful when picking up gold coins",
        "Remember to kill all the zombies you see",
    };
    return tips;
}

void LoadingScene::Start() {
    // 1. Pictures.
    const std::array<int, 3> k = PicturesFor(CommonData::current_level);
    const auto path = [](int n) { return "Loading/Load" + std::to_string(n); };
    if (LeftTexture) LeftTexture->SetTexturePath(path(k[0]));
    if (MiddleTexture) MiddleTexture->SetTexturePath(path(k[1]));
    if (RightTexture) RightTexture->SetTexturePath(path(k[2]));
    // 2. The level scene.
    level = "Level" + std::to_string(CommonData::current_level);
    // 3. Load it behind the bar.
    StartCoroutine(loadScene());
    // 4. A tip.
    const int r = engine::Random::Range(0, 4);
    if (labelContent) labelContent->SetText(Tips()[static_cast<std::size_t>(r)]);
}

void LoadingScene::SetLoadingPercentage(float value) {
    if (progress) progress->SetValue(value);
}

engine::Routine LoadingScene::loadScene() {
    float displayProgress = 0;
    float toProgress = 0;
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(level);
    op->allowSceneActivation = false;

    // Slow phase: creep after the load. When the bar has caught up and the
    // load has not moved on, wait a frame before reading it again, or the
    // loop would spin inside one frame.
    while (op->progress() < kHeldProgress) {
        toProgress = op->progress();
        bool moved = false;
        while (displayProgress < toProgress) {
            displayProgress += kSlowStep;
            SetLoadingPercentage(displayProgress);
            moved = true;
            co_await engine::WaitForEndOfFrame();
        }
        if (!moved) co_await engine::WaitForEndOfFrame();
    }

    // Fast phase: run the bar to its end.
    toProgress = 1;
    while (displayProgress < toProgress) {
        displayProgress += kFastStep;
        SetLoadingPercentage(displayProgress);
        co_await engine::WaitForEndOfFrame();
    }

    // Only a full bar lets the level replace this scene.
    op->allowSceneActivation = true;
}

HOLDOUT_COMPONENT(LoadingScene) {
    t.base<engine::Behaviour>();
    t.field("LeftTexture", &LoadingScene::LeftTexture);
    t.field("MiddleTexture", &LoadingScene::MiddleTexture);
    t.field("RightTexture", &LoadingScene::RightTexture);
    t.field("progress", &LoadingScene::progress);
    t.field("labelContent", &LoadingScene::labelContent);
    t.field("level", &LoadingScene::level);
    t.method("SetLoadingPercentage", &LoadingScene::SetLoadingPercentage);
}

}  // namespace game
