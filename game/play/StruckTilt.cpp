/*
 * Turns a visual part through the tuning's keyframes as a frame task, writing new local angles
 * once per frame. Play takes its keyframes from Keyframes when it starts, eases from one to the
 * next, and finishes by restoring the first angles and lowering the caller's flag.
 */
#include "game/play/StruckTilt.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/model/GameConfigurations.h"
#include "game/play/GameState.h"
#include "kit/tween/Ease.h"

const std::vector<CollisionData>& StruckTilt::Keyframes() {
    // A static empty list, since the function returns a reference and a local one would be gone
    // after the return.
    static const std::vector<CollisionData> none;
    const GameConfigurations* tuning = GameState::GameConfigurations();
    return tuning ? tuning->collisionData : none;
}

engine::Task StruckTilt::Play(engine::Transform* part, engine::Vec3 base, engine::Vec3 axis,
                              bool* tilting) {
    if (part == nullptr) {
        if (tilting) *tilting = false;
        co_return;
    }
    const engine::Vec3 initial = part->LocalEulerAngles();
    engine::Vec3 start = initial;
    // A copy: the tuning asset may be swapped while the tilt plays. The usual few keyframes
    // are kept in the task's own frame, so a bump in play does not allocate.
    constexpr std::size_t INLINE_KEYFRAMES = 8;
    std::array<CollisionData, INLINE_KEYFRAMES> inlineKeyframes{};
    std::vector<CollisionData> moreKeyframes;
    std::span<const CollisionData> keyframes;
    if (const std::vector<CollisionData>& source = Keyframes();
        source.size() <= INLINE_KEYFRAMES) {
        std::copy(source.begin(), source.end(), inlineKeyframes.begin());
        keyframes = {inlineKeyframes.data(), source.size()};
    } else {
        moreKeyframes = source;
        keyframes = moreKeyframes;
    }
    for (const CollisionData& k : keyframes) {
        // With base (0, 90, 0), axis (1, 0, 0) and offset 10 the target is (10, 90, 0).
        const engine::Vec3 target = base + axis * k.offset;
        const auto ease =
            Vantor::Ease::GetFunction(static_cast<Vantor::Ease::Type>(k.easeFunction));
        engine::Vec3 value = start;
        float elapsed = 0.0f;
        // A duration of 0 skips the loop, so nothing is divided by zero and start stays as it was.
        while (elapsed < k.duration) {
            value = start + (target - start) * ease(elapsed / k.duration);
            part->SetLocalEulerAngles(value);
            co_await engine::NextFrame{};
            elapsed += engine::Time::DeltaTime();
        }
        // The next step starts from the last angles shown: the loop can end short of target, and
        // starting from target would make a jump.
        start = value;
    }
    part->SetLocalEulerAngles(initial);
    if (tilting) *tilting = false;
}
