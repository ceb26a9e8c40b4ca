#pragma once
// A small level for the enemy tests: a level controller with an object
// pool, a bar pool and two cameras, and a player that contacts can see
// (a kinematic body with a capsule).
#include <gtest/gtest.h>

#include "core/CommonData.h"
#include "core/GameController.h"
#include "enemies/BloodPool.h"
#include "enemies/BloodSlideFollow.h"
#include "enemies/EnemyHealth.h"
#include "enemies/ZombieMove.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/SpawnPool.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/UIProgressBar.h"

namespace enemytest {

struct EnemyScene : ::testing::Test {
    engine::Engine engine;
    engine::GameObject* player = nullptr;
    engine::GameObject* level = nullptr;
    game::GameController* controller = nullptr;
    engine::SpawnPool* pool = nullptr;
    game::BloodPool* bars = nullptr;
    engine::GameObject* barTemplate = nullptr;

    void SetUp() override {
        game::CommonData::ResetForTests();
        game::GameController::GameState.Clear();
        engine::Random::InitState(7);

        player = engine.CreateGameObject("Player");
        player->SetTag("Player");
        auto* body = player->AddComponent<engine::Rigidbody>();
        body->SetKinematic(true);
        player->AddComponent<engine::CapsuleCollider>();
        player->transform().SetPosition({0, 0, 50});

        engine::GameObject* poolObject = engine.CreateGameObject("Pool");
        pool = poolObject->AddComponent<engine::SpawnPool>();
        pool->poolName = "Level";

        // The bar template sits inactive, as a scene's template would.
        barTemplate = engine.CreateGameObject("BloodBar");
        auto* bar = barTemplate->AddComponent<engine::UIProgressBar>();
        auto* follow = barTemplate->AddComponent<game::BloodSlideFollow>();
        follow->sliderSet = bar;
        barTemplate->SetActive(false);
        engine::GameObject* barPoolObject = engine.CreateGameObject("BloodPool");
        bars = barPoolObject->AddComponent<game::BloodPool>();
        bars->bloodPrefab = barTemplate;

        engine::GameObject* mainCamera = engine.CreateGameObject("MainCamera");
        auto* main = mainCamera->AddComponent<engine::Camera>();
        main->orthographic = true;
        main->orthographicSize = 5;
        engine::GameObject* uiCameraObject = engine.CreateGameObject("UICamera");
        uiCameraObject->transform().SetPosition({100, 0, 0});
        auto* ui = uiCameraObject->AddComponent<engine::Camera>();
        ui->orthographic = true;
        ui->orthographicSize = 1;

        level = engine.CreateGameObject("GameController");
        controller = level->AddComponent<game::GameController>();
        controller->prefabPool = pool;
        controller->bloodPool = bars;
        controller->mainCamera = main;
        controller->uiCamera = ui;
        controller->MaxenemyNumber = 100;
        engine.Tick(0.02);  // the controller's Start: the level's settings are in place
    }

    void TearDown() override { game::GameController::GameState.Clear(); }

    // Runs `seconds` of game time in physics steps.
    void Run(double seconds) {
        const int steps = static_cast<int>(seconds / 0.02 + 0.5);
        for (int s = 0; s < steps; ++s) engine.Tick(0.02);
    }

    // A zombie as the scenes build one: tagged "Enemy", an upright dynamic
    // body, a capsule, ZombieMove and EnemyHealth, a hit effect among its
    // children and the skin under "SA_Character".
    engine::GameObject* MakeZombie(const engine::Vector3& at, bool active = true) {
        engine::GameObject* zombie = engine.CreateGameObject("Zombie");
        zombie->SetTag("Enemy");
        zombie->transform().SetPosition(at);
        if (!active) zombie->SetActive(false);
        auto* body = zombie->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        zombie->AddComponent<engine::CapsuleCollider>();
        engine::GameObject* hit = engine.CreateGameObject("Hit", &zombie->transform());
        auto* particles = hit->AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        engine::GameObject* skin = engine.CreateGameObject("SA_Character", &zombie->transform());
        engine::GameObject* mesh = engine.CreateGameObject("Body", &skin->transform());
        mesh->AddComponent<engine::SkinnedMeshRenderer>();
        auto* move = zombie->AddComponent<game::ZombieMove>();
        move->_rigidBody = body;
        zombie->AddComponent<game::EnemyHealth>();
        return zombie;
    }

    void StartLevel() {
        game::CommonData::isGameEnd = false;
        controller->GameStart();
    }
};

}  // namespace enemytest
