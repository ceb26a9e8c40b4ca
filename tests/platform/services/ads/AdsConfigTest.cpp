/*
 * Checks that the ad configuration loads from JSON and that faults are reported in a way that can
 * be traced. The shipped ads.json is loaded as it stands, then serves as the known good base: a
 * test changes one entry, writes the result to a temporary file and loads that. A text in the
 * simulator entry goes through the AdSimSettings parser, so its errors must surface here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/ContentRoots.h"
#include "platform/services/ads/AdsConfig.h"

using namespace engine::ads;
namespace fs = std::filesystem;

namespace {

const fs::path kShipped = fs::path(HOLDOUT_CONTENT_DIR) / "ads.json";

TEST(AdsConfig, TheShippedFileLoadsFromTheContentRoots) {
    auto c = AdsConfig::LoadFromContent(engine::ContentRoots({HOLDOUT_CONTENT_DIR}));
    ASSERT_TRUE(c) << c.error();
    // Checks lengths rather than values, so the ids can be replaced without touching the test as
    // long as they keep their form.
    EXPECT_EQ(c->gameId.size(), 6u);
    EXPECT_EQ(c->testDeviceId.size(), 32u);
    EXPECT_TRUE(c->childDirected);
    EXPECT_FALSE(c->testMode);
    EXPECT_FALSE(c->bannerId.empty());
    EXPECT_NE(c->interstitialId, c->rewardedId);
}

TEST(AdsConfig, AFaultyEntryIsAnErrorNamingTheFileAndTheEntry) {
    std::ifstream in(kShipped);
    const nlohmann::json good = nlohmann::json::parse(in);
    struct Case {
        const char* pointer;  // entry to change; a null value removes it
        nlohmann::json value;
        const char* named;
    };
    // Near misses of the accepted forms. A device id fails with 32 lower-case digits and also with
    // 16 upper-case ones; a game id fails with five digits, with a letter among six characters,
    // and as a JSON number instead of a string.
    const Case cases[] = {
        {"/networkA", nullptr, "networkA"},
        {"/networkB", 7, "networkB"},
        {"/networkA/bannerId", "", "networkA.bannerId"},
        {"/networkA/rewardedId", nullptr, "networkA.rewardedId"},
        {"/networkA/testDeviceId", "0123456789abcdef0123456789abcdef", "networkA.testDeviceId"},
        {"/networkA/testDeviceId", "0123456789ABCDEF", "networkA.testDeviceId"},
        {"/networkA/childDirected", "yes", "networkA.childDirected"},
        {"/networkB/gameId", "12345", "networkB.gameId"},
        {"/networkB/gameId", "12345a", "networkB.gameId"},
        {"/networkB/gameId", 123456, "networkB.gameId"},
        {"/networkB/testMode", nullptr, "networkB.testMode"},
        {"/simulator", "a.fill=2", "a.fill=2"},
        {"/simulator", 1, "simulator"},
    };
    const fs::path file = fs::path(::testing::TempDir()) / "ads-config-test.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value.dump());
        // Starts from a fresh copy, so faults do not pile up from case to case.
        nlohmann::json j = good;
        const nlohmann::json::json_pointer at(c.pointer);
        // Removal goes through the parent: for "/networkA/rewardedId" the object at "/networkA"
        // drops its "rewardedId" key. For "/networkA" the parent is the document root.
        if (c.value.is_null())
            j[at.parent_pointer()].erase(at.back());
        else
            j[at] = c.value;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(file) << j.dump();
        auto r = AdsConfig::Load(file);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(file.string()), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.named), std::string::npos) << r.error();
    }
    std::ofstream(file) << "{ not json";
    EXPECT_FALSE(AdsConfig::Load(file));
    fs::remove(file);
    EXPECT_FALSE(AdsConfig::Load(file));
}

TEST(AdsConfig, TheSimulatorEntryBecomesTheDefaultBehaviour) {
    std::ifstream in(kShipped);
    nlohmann::json j = nlohmann::json::parse(in);
    j["simulator"] = "a.fill=0,b.show=skip";
    const fs::path file = fs::path(::testing::TempDir()) / "ads-config-sim.json";
    std::ofstream(file) << j.dump();
    auto c = AdsConfig::Load(file);
    // Removed before the assertion, so a failed load leaves no file behind.
    fs::remove(file);
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->simulator.Resolve(Network::A, "interstitial").fill, 0);
    EXPECT_EQ(c->simulator.Resolve(Network::B, "defaultZone").viewer.action, ViewerAction::Skip);
}

}  // namespace
