/*
 * Builds the loading screen's object tree by hand and checks which pictures and tip it shows, how
 * the bar fills and when the level takes over. MakeLoading stores the level, adds the widgets and
 * wires them into the component; Frames then lets the component work before the tests read the
 * widgets. Tests that build the screen several times reset the fixture and destroy the old tree
 * between rounds.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/menus/MenuTestSupport.h"
#include "menus/LoadingScene.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITexture.h"

using namespace engine;
using game::CommonData;
using game::LoadingScene;

namespace {

struct LoadingSceneTest : menutest::MenuTest {
    UITexture *left = nullptr, *middle = nullptr, *right = nullptr;
    UIProgressBar* bar = nullptr;
    UILabel* tip = nullptr;

    LoadingScene* MakeLoading(int level) {
        CommonData::current_level = level;
        GameObject* root = Make("LoadingUI");
        left = Make("Left", root)->AddComponent<UITexture>();
        middle = Make("Middle", root)->AddComponent<UITexture>();
        right = Make("Right", root)->AddComponent<UITexture>();
        bar = Make("Bar", root)->AddComponent<UIProgressBar>();
        tip = Make("Tip", root)->AddComponent<UILabel>();
        auto* loading = root->AddComponent<LoadingScene>();
        loading->LeftTexture = left;
        loading->MiddleTexture = middle;
        loading->RightTexture = right;
        loading->progress = bar;
        loading->labelContent = tip;
        return loading;
    }
    // Gives the file name without folder or extension; a texture that was never set yields an
    // empty string, so the comparison fails instead of dereferencing null.
    static std::string Picture(const UITexture* t) {
        return t->mainTexture() ? t->mainTexture()->file().stem().string() : "";
    }
};

// The middle picture carries the level's number and its neighbours wrap between 8 and 1: level 8
// gives 7, 8, 1. Levels 0 and -3 both fall back to 1, 2, 3.
TEST_F(LoadingSceneTest, PicturesFollowTheLevelOnARingOfEight) {
    struct Case {
        int level;
        const char *left, *middle, *right;
    };
    for (Case c : {Case{0, "Load1", "Load2", "Load3"}, Case{1, "Load8", "Load1", "Load2"},
                   Case{8, "Load7", "Load8", "Load1"}}) {
        SCOPED_TRACE(c.level);
        // gtest has already run SetUp for this test, so a round has to tear down before it sets up
        // again.
        menutest::MenuTest::TearDown();
        menutest::MenuTest::SetUp();
        LoadingScene* loading = MakeLoading(c.level);
        Frames(1);
        EXPECT_EQ(Picture(left), c.left);
        EXPECT_EQ(Picture(middle), c.middle);
        EXPECT_EQ(Picture(right), c.right);
        EXPECT_EQ(loading->level, "Level" + std::to_string(c.level));
        // The engine outlives the reset, so the old tree must go before the next round builds
        // another.
        Destroy(&loading->gameObject());
        Frames(1);
    }
    EXPECT_EQ(LoadingScene::PicturesFor(5), (std::array<int, 3>{4, 5, 6}));
    EXPECT_EQ(LoadingScene::PicturesFor(-3), (std::array<int, 3>{1, 2, 3}));
}

TEST_F(LoadingSceneTest, AFastLoadFillsTheBarOverAbout100FramesAndOnlyThenStartsTheLevel) {
    MakeLoading(0);
    std::vector<float> values;
    int frames = 0;
    while (ActiveScene() != "Level0" && frames < 400) {
        Frames(1);
        ++frames;
        // The bar belongs to the loading screen, so it is read only while the level has not
        // replaced it.
        if (ActiveScene() != "Level0") values.push_back(bar->value());
    }
    ASSERT_EQ(ActiveScene(), "Level0");
    EXPECT_NE(GameObject::Find("Level0Marker"), nullptr);
    ASSERT_FALSE(values.empty());
    EXPECT_GE(values.back(), 0.999f);  // full before the level replaced the loading scene
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
    // The count includes the starting and scene-changing ticks, hence a window around 100.
    EXPECT_GE(frames, 98);
    EXPECT_LE(frames, 106);
}

TEST_F(LoadingSceneTest, ALoadThatNeverAdvancesWaitsFrameByFrame) {
    // No "Level97" scene anywhere: the load's progress stays at 0.
    MakeLoading(97);
    Frames(30);  // would hang inside the first frame if the routine spun
    EXPECT_NE(ActiveScene(), "Level97");
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);  // never written: the bar's own initial value
}

TEST_F(LoadingSceneTest, ShowsExactlyOneOfTheFourTips) {
    std::set<std::string> seen;
    // The tip varies from run to run. If all four are equally likely, 40 rounds miss one about 4
    // times in 100,000.
    for (int i = 0; i < 40 && seen.size() < 4; ++i) {
        menutest::MenuTest::TearDown();
        menutest::MenuTest::SetUp();
        MakeLoading(1);
        Frames(1);
        const auto& tips = LoadingScene::Tips();
        EXPECT_NE(std::find(tips.begin(), tips.end(), tip->text()), tips.end()) << tip->text();
        seen.insert(tip->text());
        Destroy(GameObject::Find("LoadingUI"));
        Frames(1);
    }
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
