// PhysicsFixture: an engine fixture with a physics world on the loop's physics hook, box
// helpers and a component that records every contact callback it hears.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace physics_test {

struct Heard {
    std::string what;   // "CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"
    std::string other;  // name of the other collider's object
    std::string owner;  // name of the other collider's owning object (collisions)
    std::uint64_t step = 0;
    int contacts = 0;
    engine::Vec3 normal{0};
    engine::Vec3 point{0};
};

// Records contact callbacks; an optional hook runs inside the callback.
class Recorder : public engine::Component {
public:
    std::vector<Heard> heard;
    std::function<void(const Heard&)> onHear;

    void OnCollisionEnter(const engine::Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }

    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& h : heard) n += h.what == what ? 1 : 0;
        return n;
    }
    std::vector<std::string> Whats() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.what + ":" + h.other);
        return out;
    }

private:
    void Note(const char* what, const engine::Collision& c) {
        Heard h{what, c.collider->GetGameObject()->Name(), c.gameObject->Name(),
                engine::Time::FixedStepCount(), c.contactCount};
        if (c.contactCount > 0) {
            h.normal = c.GetContact(0).normal;
            h.point = c.GetContact(0).point;
        }
        Push(h);
    }
    void Note(const char* what, engine::Collider& other) {
        Push({what, other.GetGameObject()->Name(), other.OwnerObject()->Name(),
              engine::Time::FixedStepCount(), 0});
    }
    void Push(const Heard& h) {
        heard.push_back(h);
        if (onHear) onHear(h);
    }
};

// Moves its object by a constant velocity every fixed step, as cars move themselves.
class Slider : public engine::Component {
public:
    engine::Vec3 velocity{0};

protected:
    void FixedUpdate() override { GetTransform()->Translate(velocity * engine::Time::DeltaTime()); }
};

class PhysicsFixture : public testing_support::EngineFixture {
protected:
    PhysicsFixture() : world(loop) {}
    ~PhysicsFixture() override { engine::Physics::ResetLayerCollisions(); }

    struct BoxOptions {
        engine::Vec3 size{1, 1, 1};
        bool trigger = false;
        bool rigidbody = false;
        int layer = 0;
        engine::GameObject* parent = nullptr;
        float yaw = 0;
    };

    engine::GameObject* Box(const std::string& name, const engine::Vec3& position, BoxOptions o) {
        auto* go = engine::GameObject::Create(name, o.parent);
        go->GetTransform()->SetLocalPosition(position);
        go->GetTransform()->SetLocalEulerAngles({0, o.yaw, 0});
        go->SetLayer(o.layer);
        if (o.rigidbody) go->AddComponent<engine::Rigidbody>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(o.size);
        box->SetIsTrigger(o.trigger);
        return go;
    }
    engine::GameObject* Box(const std::string& name, const engine::Vec3& position) {
        return Box(name, position, BoxOptions{});
    }

    // One fixed step per frame keeps step numbers easy to reason about.
    void Steps(int n) { Step(n, engine::Time::FixedDeltaTime()); }

    engine::PhysicsWorld world;
};

}  // namespace physics_test
