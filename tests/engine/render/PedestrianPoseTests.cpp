// The pedestrian model: every skin a child with its parts, limbs swing while it walks,
// stand still when it stops, and it falls over and stays down until reset.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/PedestrianPose.h"
#include "support/EngineFixture.h"

using namespace engine;

class PedestrianPoseTest : public testing_support::EngineFixture {
protected:
    float ArmSwing(GameObject* skin) {
        const Vec3 e = skin->FindChild("ArmL")->GetTransform()->LocalEulerAngles();
        const float x = e.x > 180 ? e.x - 360 : e.x;
        return std::abs(x);
    }
};

TEST_F(PedestrianPoseTest, SkinsAreChildrenAndOnlyTheChosenOneIsActive) {
    GameObject* ped = ModelLibrary::CreatePedestrian("People", nullptr, 3);
    ASSERT_EQ(ped->ChildCount(), 9);
    for (int i = 0; i < 9; ++i) {
        GameObject* skin = ped->Child(i);
        EXPECT_EQ(skin->ActiveSelf(), i == 3);
        for (const char* part : {"Body", "ArmL", "ArmR", "LegL", "LegR"}) {
            ASSERT_TRUE(skin->FindChild(part)) << part;
            EXPECT_TRUE(skin->FindChild(part)->GetComponent<MeshRenderer>()->GetMesh());
        }
        EXPECT_TRUE(skin->GetComponent<PedestrianPose>());
    }
    // The first active child is the skin model, as the game looks it up.
    GameObject* active = nullptr;
    for (int i = 0; i < ped->ChildCount() && !active; ++i) {
        if (ped->Child(i)->ActiveSelf()) active = ped->Child(i);
    }
    EXPECT_EQ(active, ped->Child(3));
}

TEST_F(PedestrianPoseTest, LimbsSwingWhileWalkingAndRestWhenStopped) {
    GameObject* ped = ModelLibrary::CreatePedestrian("People", nullptr, 0);
    GameObject* skin = ped->Child(0);
    Step(5);
    EXPECT_LT(ArmSwing(skin), 1.0f);
    float maxSwing = 0;
    for (int i = 0; i < 60; ++i) {
        ped->GetTransform()->SetPosition({0, 0, i * (2.0f / 60)});  // 2 units/s
        Step();
        maxSwing = std::max(maxSwing, ArmSwing(skin));
    }
    EXPECT_GT(maxSwing, 15.0f);
    Step(60);
    EXPECT_LT(ArmSwing(skin), 2.0f);
}

TEST_F(PedestrianPoseTest, FallsOverAndStaysDownUntilReset) {
    GameObject* ped = ModelLibrary::CreatePedestrian("People", nullptr, 5);
    auto* pose = ped->Child(5)->GetComponent<PedestrianPose>();
    Step();
    pose->Fall();
    StepSeconds(1.0f);
    EXPECT_TRUE(pose->Fallen());
    // Lying on its back: the model's up axis now points along the ground.
    const Vec3 up = ped->Child(5)->GetTransform()->Up();
    EXPECT_LT(std::abs(up.y), 0.1f);
    pose->Reset();
    Step();
    EXPECT_FALSE(pose->Fallen());
    EXPECT_NEAR(ped->Child(5)->GetTransform()->Up().y, 1.0f, 1e-3f);
}
