// GameState: the game state that play reads and writes - the run flags, the selected store
// products, the level database and tuning of the running game scene, the stored counters and the
// coin balance - and the re-skinning of the running level when a product is selected. The flow
// controller derives from it, so GameController::LevelFailed and the other names of the shared
// state are these members; play itself names only GameState and never the flow above it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class LevelDatabase;
class GameConfigurations;
namespace Brenvale {
class CarSkinProduct;
class EnvironmentSkinProduct;
class PeopleSkinProduct;
class CarParticleProduct;
}  // namespace Brenvale

class GameState {
public:
    // ---- scene fields (set by the scene builder before the first frame) --------------------
    std::shared_ptr<const ::LevelDatabase> levelDatabase;
    std::shared_ptr<const ::GameConfigurations> gameConfigurations;
    std::string arrowTemplate;      // the pointer arrow over first-level cars
    float particleDuration = 1.0f;  // seconds from the winning moment to the level-complete page

    // ---- shared state ----------------------------------------------------------------------
    static inline Brenvale::CarSkinProduct* characterSkinProduct = nullptr;
    static inline Brenvale::EnvironmentSkinProduct* environmentSkinProduct = nullptr;
    static inline Brenvale::PeopleSkinProduct* peopleSkinProduct = nullptr;
    static inline Brenvale::CarParticleProduct* carParticleProduct = nullptr;

    // True only while the first frame sets up the first level.
    static inline bool StartStage = false;
    // From the winning moment until the next level starts with the transition.
    static inline bool WinStage = false;
    // Whether the main page's replay button may replay (a struck pedestrian clears it).
    static inline bool canReSetLevel = true;
    // Cars inside the barrier poles' trigger volumes.
    static inline int32_t inColliderCar = 0;
    // A pedestrian was struck in this level.
    static inline bool LevelFailed = false;

    // Pedestrian skin product ids start here; the skin child index is id - this.
    static constexpr int32_t PEOPLE_SKIN_FIRST_ID = 19;

    // The running game scene's fields; none (nullptr, 1 s, "") before its first frame.
    static const ::GameConfigurations* GameConfigurations();
    static const ::LevelDatabase* LevelDatabase();
    static float ParticleDuration();
    static const std::string& ArrowTemplate();
    static Brenvale::CarSkinProduct* CharacterSkinProduct() { return characterSkinProduct; }
    static Brenvale::EnvironmentSkinProduct* EnvironmentSkinProduct() {
        return environmentSkinProduct;
    }
    static Brenvale::PeopleSkinProduct* PeopleSkinProduct() { return peopleSkinProduct; }
    static Brenvale::CarParticleProduct* CarParticleProduct() { return carParticleProduct; }

    // ---- stored counters (typed preference store, read and written on every access) --------
    // Levels passed in sequence; the level number shown is this + 1. Keeps growing after the
    // last level of the database.
    static int32_t CurrentLevelId();
    // The counter stops here, so that the level number shown (+ 1) fits in 32 bits.
    static constexpr int32_t MAX_LEVEL_ID = 2147483646;
    static void SetCurrentLevelId(int32_t value);
    // Index into the level database of the level being played.
    static int32_t ActualLevelId();
    static void SetActualLevelId(int32_t value);
    static int32_t CarsSkinId();
    static void SetCarsSkinId(int32_t value);
    static int32_t EnvironmentSkinId();
    static void SetEnvironmentSkinId(int32_t value);
    static int32_t PeopleSkinId();
    static void SetPeopleSkinId(int32_t value);
    static int32_t CarParticleSkinId();
    static void SetCarParticleSkinId(int32_t value);
    static int32_t CoinsCount();
    static void SetCoinsCount(int32_t value);

    // ---- coins and skins -------------------------------------------------------------------
    // Neither checks the sign of the result: callers check the balance before spending. Both
    // stop at the limits of a 32-bit balance instead of wrapping round.
    static void CollectCoins(int32_t amount);
    static void SpendCoins(int32_t amount);
    // The level-complete payout: the coins and a marker naming the paid level are written in
    // one commit, so a restart before the counter moves on (SettlePaidLevel) cannot pay twice.
    static void PayLevel(int32_t amount);
    // Store entry of the marker; not a typed preference (the typed keys are fixed).
    static constexpr const char* PAID_LEVEL_KEY = "unpark_PaidLevel";
    // a + b within the int32 range.
    static int32_t SaturatingAdd(int32_t a, int64_t b);
    // Each stores the selection and re-skins the running level (pools rebuilt, cars and
    // obstacles back on their starting cells, the pedestrian's skin swapped).
    static void SetCarSkin(Brenvale::CarSkinProduct* product);
    static void SetEnvironmentSkin(Brenvale::EnvironmentSkinProduct* product);
    static void SetPeopleSkin(Brenvale::PeopleSkinProduct* product);
    static void SetParticleSkin(Brenvale::CarParticleProduct* product);

protected:
    // The scene whose fields the properties above read (the flow controller on its first
    // frame); nullptr forgets it.
    static void BindScene(const GameState* scene) { scene_ = scene; }
    // Forgets the selected products and the scene (the run flags stay).
    static void ForgetSceneState();
    // The run flags of a fresh app start.
    static void ResetRunFlags();

private:
    static inline const GameState* scene_ = nullptr;
};
