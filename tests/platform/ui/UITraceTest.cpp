/*
 * Checks the trace events the UI emits when a label's text or an object's shown state changes, and
 * the loading of a picture into a UITexture. In the trace tests a TraceLog observes the events,
 * and Lines() turns them into strings of event, object path and text to compare. Events are
 * expected from changes made to a finished scene, not from loading or cloning one. The texture
 * test stands apart: it writes a content folder to disk and runs its own Engine on it.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITestSupport.h"
#include "platform/ui/UITexture.h"

using namespace engine;
using namespace uitest;

namespace {

// The base builds the UI root before trace starts observing, and trace stops observing before the
// engine is destroyed, so neither setup nor teardown adds events.
struct UITraceTest : UIFixture, ::testing::Test {
    TraceLog trace;
};

TEST_F(UITraceTest, LabelTextChangesAreTracedWithTheObjectPath) {
    GameObject* panel = engine.CreateGameObject("PausePanel", &root->transform());
    auto* title = engine.CreateGameObject("Title", &panel->transform())->AddComponent<UILabel>();
    title->SetText("Paused");
    title->SetText("Paused");  // no change, no event
    // Clearing the text still emits an event with an empty text field, which gives the trailing
    // space in the expected line.
    title->SetText("");
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"label UI Root/PausePanel/Title Paused",
                                                       "label UI Root/PausePanel/Title "}));
}

TEST_F(UITraceTest, ObjectsUnderTheRootAreTracedWhenShownOrHidden) {
    GameObject* panel = engine.CreateGameObject("WinPanel", &root->transform());
    GameObject* star = engine.CreateGameObject("Star", &panel->transform());
    GameObject* world = engine.CreateGameObject("Zombie");
    panel->SetActive(false);
    star->SetActive(false);  // hidden inside a hidden panel: its own switch still changed
    // Star's own switch stays off, so showing the panel again reports the panel alone.
    panel->SetActive(true);
    panel->SetActive(true);   // already shown
    world->SetActive(false);  // not UI
    EXPECT_EQ(trace.Lines(),
              (std::vector<std::string>{"hidden UI Root/WinPanel", "hidden UI Root/WinPanel/Star",
                                        "shown UI Root/WinPanel"}));
}

TEST_F(UITraceTest, LoadingAndCloningAUITracesNothingUntilTheGameChangesIt) {
    auto doc = nlohmann::json::parse(R"({"objects": [
      {"id": "root", "name": "LevelUI", "components": [{"type": "UIRoot"}]},
      {"id": "coins", "name": "Coins", "parent": "root", "components": [
        {"type": "UILabel", "text": "0", "fontSize": 30, "alignment": "Right"}]},
      {"id": "lose", "name": "LosePanel", "parent": "root", "active": false}]})");
    auto built = SceneLoader::BuildJson(engine, doc, "level.json");
    ASSERT_TRUE(built) << built.error();
    SceneLoader::Commit(*built, engine.activeScene());
    GameObject* coins = built->ids.at("coins");
    Instantiate(*coins, &built->ids.at("root")->transform());
    // The message is evaluated only on failure, when there is at least one event for front() to
    // return.
    EXPECT_TRUE(trace.events.empty()) << trace.Lines().front();

    auto* label = coins->GetComponent<UILabel>();
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(label->alignment, UITextAlignment::Right);
    label->SetText("5");
    built->ids.at("lose")->SetActive(true);
    EXPECT_EQ(trace.Lines(),
              (std::vector<std::string>{"label LevelUI/Coins 5", "shown LevelUI/LosePanel"}));
}

TEST(UITextureTest, APictureIsPutOnTheWidgetByResourcePath) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("holdout-uitex-" + std::to_string(::getpid()));
    fs::create_directories(dir / "resources" / "Loading");
    {
        // The smallest PNG: one opaque white pixel.
        static const unsigned char png[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
            0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
            0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x08,
            0xd7, 0x63, 0xf8, 0xff, 0xff, 0x3f, 0x00, 0x05, 0xfe, 0x02, 0xfe, 0xdc, 0xcc, 0x59,
            0xe7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded.
        std::ofstream(dir / "resources" / "Loading" / "Load1.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
        std::ofstream(dir / "resources" / "Loading" / "Load2.png") << "not a picture";
    }
    {
        // The inner block destroys the engine before its content folder is removed.
        Engine engine(EngineConfig{{dir}});
        auto* tex = engine.CreateGameObject("Middle")->AddComponent<UITexture>();
        // The path leaves out the resources folder and the .png extension.
        EXPECT_TRUE(tex->SetTexturePath("Loading/Load1"));
        ASSERT_NE(tex->mainTexture(), nullptr);
        EXPECT_EQ(tex->mainTexture()->width(), 1);
        EXPECT_EQ(tex->mainTexture()->pixels().size(), 4u);
        Log::SetQuiet(true);
        EXPECT_FALSE(tex->SetTexturePath("Loading/Load2")) << "not a picture";
        Log::SetQuiet(false);
        // A failed load clears the picture set before it.
        EXPECT_EQ(tex->mainTexture(), nullptr);
        EXPECT_FALSE(tex->SetTexturePath("Loading/Load7")) << "no such picture";
    }
    fs::remove_all(dir);
}

}  // namespace
