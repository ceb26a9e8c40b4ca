#pragma once
// Shared pieces of the objective tests: the soldier fixture (engine, shared
// state, trace counts, controller with pool) plus a settings store in a temp
// folder, health bars and tagged trigger bodies on the real physics.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "enemies/BloodSlideFollow.h"
#include "game/player/PlayerFixture.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UIProgressBar.h"

namespace objectivetest {

using namespace engine;
using namespace game;

struct ObjectiveFixture : playertest::PlayerFixture {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holdout-g8-" + std::to_string(::getpid()));

    void SetUp() override {
        PlayerFixture::SetUp();
        std::filesystem::remove_all(dir);
        std::vector<std::string> warnings;
        engine.SetSettings(SettingsStore::Open(dir, warnings));
    }
    void TearDown() override {
        PlayerFixture::TearDown();
        std::filesystem::remove_all(dir);
    }

    // A bar with its floating follower, as the scenes set them up.
    UIProgressBar* MakeBar(const std::string& name = "Bar") {
        GameObject* o = engine.CreateGameObject(name);
        auto* bar = o->AddComponent<UIProgressBar>();
        o->AddComponent<BloodSlideFollow>();
        return bar;
    }

    // A kinematic body with a sphere, tagged, at `at`.
    GameObject* MakeBody(const std::string& tag, const Vector3& at, float radius = 0.5f) {
        GameObject* o = engine.CreateGameObject(tag + "Body");
        o->SetTag(tag);
        o->transform().SetPosition(at);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        o->AddComponent<Rigidbody>()->SetKinematic(true);
        return o;
    }

    // An inactive object to fill in, then activate.
    GameObject* MakeInactive(const std::string& name, Transform* parent = nullptr) {
        GameObject* o = engine.CreateGameObject(name, parent);
        o->SetActive(false);
        return o;
    }

    // A clip animation on `o` holding clips of the given names (the first
    // is the default one), 1 s long, not playing.
    static Animation* MakeClips(GameObject* o, std::vector<std::string> names) {
        auto* ani = o->AddComponent<Animation>();
        ani->playAutomatically = false;
        for (const std::string& name : names) {
            auto c = std::make_shared<AnimationClip>();
            c->name = name;
            c->length = 1;
            if (!ani->clip) ani->clip = c;
            ani->clips.push_back(c);
        }
        return ani;
    }
    // An audio source with a short clip, silent until played.
    static AudioSource* MakeAudio(GameObject* o, const std::string& clip = "Sounds/Hit") {
        auto* audio = o->AddComponent<AudioSource>();
        audio->playOnAwake = false;
        audio->clip = AudioClip::Make(clip, 0.2f);
        return audio;
    }

    // Frames of `dt` seconds until `seconds` have passed.
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Tick(dt);
    }
};

}  // namespace objectivetest
