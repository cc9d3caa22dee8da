// ParticlePresets: the game's particle effects: the exhaust trail of each car particle skin,
// the car-to-car hit puff, the obstacle struck effect, the level-complete confetti burst and
// the coin burst.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ParticleSystem.h"

namespace engine {

class GameObject;

class ParticlePresets {
public:
    // Exhaust trails by particle skin: "smoke", "sparkle", "hearts", "rainbow", "bubbles", "fire".
    static const std::vector<std::string>& ExhaustStyles();
    static ParticleSettings Exhaust(std::string_view style);
    static ParticleSettings HitPuff();
    static ParticleSettings ObstacleStruck();
    static ParticleSettings Confetti();
    static ParticleSettings CoinBurst();

    // A child object with a ParticleSystem of these settings (not playing).
    static ParticleSystem* Create(std::string name, const ParticleSettings& settings,
                                  GameObject* parent = nullptr);
};

}  // namespace engine
