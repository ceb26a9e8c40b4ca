/*
 * Checks how damage, death and revival change the soldier's health and what hangs on it: bar,
 * labels, overlay, sound clip, body, movement and shooting. Begin wires these parts to one
 * PlayerHealth, activates the soldier and steps once; the tests then call TakeDamage and Revival
 * directly. Death also reaches shared state, namely CommonData::isGameEnd, the time scale and the
 * input controls. CommonData::isInTruck decides how much a revival gives back.
 */
#include "player/PlayerHealth.h"

#include <filesystem>

#include "core/GameDataManager.h"
#include "game/player/PlayerFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UIProgressBar.h"
#include "player/PlayerMoveControl.h"

namespace playertest {
namespace {

struct PlayerHealthTest : PlayerFixture {
    Soldier s;
    PlayerHealth* health = nullptr;
    PlayerMoveControl* move = nullptr;
    Rigidbody* body = nullptr;
    AudioSource* audio = nullptr;
    UIProgressBar* bar = nullptr;
    UILabel* currentText = nullptr;
    UILabel* maxText = nullptr;
    SpriteRenderer* overlay = nullptr;
    // Two separate clip objects, so comparing pointers on the audio source tells whether death has
    // swapped the clip.
    std::shared_ptr<AudioClip> hurt = AudioClip::Make("Sounds/Hurt", 0.3f);
    std::shared_ptr<AudioClip> death = AudioClip::Make("Sounds/Death", 1.0f);

    void Begin(int startingHealth = 100) {
        MakeController(1);
        s = MakeSoldier();
        s.object->AddComponent<CapsuleCollider>();
        body = s.object->AddComponent<Rigidbody>();
        audio = s.object->AddComponent<AudioSource>();
        // Nothing may play by itself at activation, since one test checks that the source is
        // silent.
        audio->playOnAwake = false;
        audio->clip = hurt;
        move = s.object->AddComponent<PlayerMoveControl>();
        move->FireSet = s.fire;
        health = s.object->AddComponent<PlayerHealth>();
        health->startingHealth = startingHealth;
        GameObject* hud = engine.CreateGameObject("HealthHud");
        bar = engine.CreateGameObject("Bar", &hud->transform())->AddComponent<UIProgressBar>();
        currentText =
            engine.CreateGameObject("Current", &hud->transform())->AddComponent<UILabel>();
        maxText = engine.CreateGameObject("Max", &hud->transform())->AddComponent<UILabel>();
        overlay = engine.CreateGameObject("Overlay")->AddComponent<SpriteRenderer>();
        // Starts fully transparent, so any alpha seen later comes from a bite.
        overlay->SetColor(Color::Clear());
        health->healthSlider = bar;
        health->currentBloodText = currentText;
        health->MaxBloodText = maxText;
        health->damageImage = overlay;
        health->deathClip = death;
        health->DamageClip = hurt;
        health->playerAni = s.ani;
        health->playerShooting = s.fire;
        // Activation comes after all references are set, because Start runs in the step that
        // follows.
        s.object->SetActive(true);
        Step();  // Start
    }
};

TEST_F(PlayerHealthTest, TheLevelStartsAtOneHundredWhateverTheFullHealth) {
    Begin(150);
    EXPECT_EQ(health->currentHealth, 100);
    EXPECT_EQ(currentText->text(), "100");
    EXPECT_EQ(maxText->text(), "150");
    health->TakeDamage(10);
    // Health is 90 at this point. The revival goes to the configured 150, not back to the 100 the
    // level started with.
    health->Revival();
    EXPECT_EQ(health->currentHealth, 150) << "a revival restores the full health";
    EXPECT_EQ(currentText->text(), "150");
}

TEST_F(PlayerHealthTest, ABiteBeyondTheHealthLeftEndsAtZeroAndLosesTheLevelOnce) {
    Begin();
    health->TakeDamage(97);
    // 97 leaves 3, and a bite of 5 would reach -2; the result is held at 0, so neither bar nor
    // label goes below it.
    health->TakeDamage(5);
    EXPECT_EQ(health->currentHealth, 0);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    EXPECT_EQ(currentText->text(), "0");
    EXPECT_TRUE(health->dead());
    EXPECT_TRUE(CommonData::isGameEnd);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(move->enabled());
    EXPECT_FALSE(s.fire->enabled());
    EXPECT_FALSE(InputSystem::Get().controlsEnabled());
    EXPECT_TRUE(s.animator->GetBool("Death_b"));
    EXPECT_EQ(s.animator->GetInteger("DeathType_int"), 1);
    EXPECT_EQ(audio->clip, death);
    // The first bite started a flash and no step has run since, so death itself must end it and
    // clear the overlay.
    EXPECT_FALSE(health->flashing());
    EXPECT_EQ(overlay->color().a, 0);

    // Later bites change nothing.
    health->TakeDamage(5);
    EXPECT_EQ(health->currentHealth, 0);
    EXPECT_EQ(Count("lose"), 1);
}

TEST_F(PlayerHealthTest, TwoBitesWithinASecondMakeOneFlashButBothCount) {
    Begin();
    health->TakeDamage(10);
    EXPECT_TRUE(health->flashing());
    EXPECT_FLOAT_EQ(overlay->color().a, 0.3f);
    Step(25);  // 0.5 s: half faded
    const float halfway = overlay->color().a;
    // The alpha falls evenly from 0.3 over one second, so 25 steps of 0.02 s leave about 0.15.
    EXPECT_NEAR(halfway, 0.15f, 0.02f);
    health->TakeDamage(10);
    EXPECT_EQ(health->currentHealth, 80);
    EXPECT_FLOAT_EQ(bar->value(), 0.8f);
    EXPECT_EQ(currentText->text(), "80");
    EXPECT_NEAR(overlay->color().a, halfway, 1e-4f) << "the running flash is not restarted";
    // 25 + 26 steps are 1.02 s from the first bite. Had the second bite restarted the flash, it
    // would still be running here.
    Step(26);
    EXPECT_FALSE(health->flashing());
    EXPECT_EQ(overlay->color().a, 0);
    health->TakeDamage(10);
    EXPECT_TRUE(health->flashing()) << "a bite after the flash ended flashes again";
}

TEST_F(PlayerHealthTest, WithSoundOffDeathLeavesTheClipAlone) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's settings, and the
    // removal below clears anything left in the folder.
    const fs::path dir =
        fs::temp_directory_path() / ("holdout-g6-health-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::vector<std::string> warnings;
    engine.SetSettings(SettingsStore::Open(dir, warnings));
    // The value 1 turns sound off here. It is stored before Begin, so the soldier is built with
    // the setting already in force.
    GameDataManager::SetSound(1);
    Begin();
    health->TakeDamage(200);
    EXPECT_TRUE(health->dead());
    EXPECT_EQ(audio->clip, hurt);
    EXPECT_FALSE(audio->isPlaying());
    // The engine lets go of the settings before their folder is deleted.
    engine.SetSettings(nullptr);
    fs::remove_all(dir);
}

TEST_F(PlayerHealthTest, ARevivalWhileRidingKeepsTheBodyKinematicButShootingWorks) {
    Begin();
    health->TakeDamage(100);
    // Set after the death and before the revival, which reads it: in the truck the body stays
    // kinematic and walking stays off, while shooting returns.
    CommonData::isInTruck = true;
    health->Revival();
    EXPECT_FALSE(health->dead());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(move->enabled());
    EXPECT_TRUE(s.fire->enabled());
    EXPECT_EQ(audio->clip, hurt);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_FALSE(s.animator->GetBool("Death_b"));
    EXPECT_EQ(s.animator->GetInteger("DeathType_int"), 3);

    // On foot a revival gives the body and the walking back.
    CommonData::isInTruck = false;
    // The ride left the body kinematic and movement disabled, so the checks below pass only if
    // this revival restores both. Dying again works because the first revival cleared the dead
    // state.
    health->TakeDamage(100);
    health->Revival();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(move->enabled());
}

}  // namespace
}  // namespace playertest
