/*
 * Fires a gun built in code and examines the copies it spawns: bullets, muzzle flashes and shells.
 * The prefabs are kept inactive, so the active objects that share a prefab's name are the spawned
 * ones. The muzzle is the gun's own transform, yawed by 30 degrees so that a rotation left at
 * identity cannot pass for the muzzle's.
 */
#include "player/WeaponControl.h"

#include "game/player/PlayerFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/BulletMove.h"

namespace playertest {
namespace {

struct WeaponControlTest : PlayerFixture {
    WeaponControl* gun = nullptr;
    GameObject* bullet = nullptr;
    GameObject* effect = nullptr;

    void SetUp() override {
        PlayerFixture::SetUp();
        MakeController(1);
        bullet = engine.CreateGameObject("Bullet");
        bullet->SetActive(false);
        bullet->AddComponent<BulletMove>();
        effect = engine.CreateGameObject("Flash");
        effect->SetActive(false);
        GameObject* g = engine.CreateGameObject("Gun");
        g->transform().SetEulerAngles({0, 30, 0});
        gun = g->AddComponent<WeaponControl>();
        gun->missileposition = &g->transform();
        gun->Missile = bullet;
        gun->GunEffect = effect;
    }
    // The spawned copies of `prefab`, in spawn order.
    std::vector<GameObject*> Copies(GameObject* prefab) const {
        std::vector<GameObject*> out;
        // rfind from position 0 is a starts-with test, so a copy may carry a suffix after the
        // prefab's name. Another active object whose name begins the same way would be counted
        // too.
        for (auto& o : prefab->scene()->objects())
            if (o.get() != prefab && o->name.rfind(prefab->name, 0) == 0 && o->activeSelf())
                out.push_back(o.get());
        return out;
    }
};

TEST_F(WeaponControlTest, TheFirstMuzzleFlashTakesTheMuzzleRotationThenTheLastBullets) {
    gun->Spread = 20;
    gun->Shoot();
    auto flashes = Copies(effect);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_LT(math::Angle(flashes[0]->transform().rotation(), math::Euler(0, 30, 0)), 0.01f);
    // Read between the two shots, since the next Shoot replaces it. The second flash is therefore
    // compared with the last bullet of the first shot, not with one of its own.
    const Quaternion last = gun->lastBulletRotation();
    gun->Shoot();
    flashes = Copies(effect);
    ASSERT_EQ(flashes.size(), 2u);
    EXPECT_LT(math::Angle(flashes[1]->transform().rotation(), last), 0.01f);
}

TEST_F(WeaponControlTest, EachBulletCarriesTheGunsFigures) {
    gun->CurrentDamage = 12;
    gun->BulletDistance = 30;
    gun->bulletSpeed = 55;
    gun->addFoce = true;
    gun->Shoot();
    auto bullets = Copies(bullet);
    ASSERT_EQ(bullets.size(), 1u);
    auto* move = bullets[0]->GetComponent<BulletMove>();
    EXPECT_EQ(move->CurrentDamage, 12);
    EXPECT_EQ(move->dist, 30);
    EXPECT_EQ(move->Speed, 55);
    EXPECT_TRUE(move->addForce);
    EXPECT_LT(math::Angle(bullets[0]->transform().rotation(), math::Euler(0, 30, 0)), 0.01f)
        << "no spread: the muzzle's rotation";
}

TEST_F(WeaponControlTest, AFannedShotOfFiveSpreadsFromMinusTwentyFiveToMinusFiveDegrees) {
    gun->NumBullet = 5;
    gun->SetBulletH = true;
    gun->Shoot();
    auto bullets = Copies(bullet);
    ASSERT_EQ(bullets.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The pitch runs from 5 * 0 - 25 = -25 to 5 * 4 - 25 = -5 degrees. Multiplying on the
        // right applies it in the muzzle's frame, after the 30 degree yaw.
        const Quaternion expected = math::Euler(0, 30, 0) * math::Euler(5.0f * i - 25.0f, 0, 0);
        EXPECT_LT(math::Angle(bullets[static_cast<size_t>(i)]->transform().rotation(), expected),
                  0.01f)
            << i;
    }
}

TEST_F(WeaponControlTest, TheShellFliesOutInItsOwnFrame) {
    GameObject* shell = engine.CreateGameObject("Shell");
    shell->SetActive(false);
    shell->AddComponent<SphereCollider>()->SetRadius(0.02f);
    // With gravity off, the velocity read below is still the one the shell was launched with.
    shell->AddComponent<Rigidbody>()->SetUseGravity(false);
    gun->Shell = &shell->transform();
    gun->shellPosition = gun->missileposition;
    gun->Shoot();
    auto shells = Copies(shell);
    ASSERT_EQ(shells.size(), 1u);
    // The world velocity depends on how the shell is turned, so it is brought back into the
    // shell's frame before the ranges are checked; the 1e-4 margins absorb rounding from that
    // conversion.
    const Vector3 local = shells[0]->transform().InverseTransformDirection(
        shells[0]->GetComponent<Rigidbody>()->velocity());
    EXPECT_GE(local.x, 1 - 1e-4f);
    EXPECT_LE(local.x, 2 + 1e-4f);
    EXPECT_GE(local.y, 0.5f - 1e-4f);
    EXPECT_LE(local.y, 1 + 1e-4f);
    EXPECT_GE(local.z, 0.2f - 1e-4f);
    EXPECT_LE(local.z, 0.5f + 1e-4f);
}

}  // namespace
}  // namespace playertest
