// GameController: owns play from the first frame on. It holds the level database and the
// tuning asset, remembers the selected store products, keeps the stored level counters and the
// coin balance, and drives the level life cycle: start-up, starting a level (with or without
// the transition), finishing it, the end-of-level interstitial and next-level rules, skipping,
// replaying, and re-skinning the running level when a product is selected in the store. It
// also counts login days and leaves the app on the back key.
//
// Sections: scene fields - shared state - stored counters - level life cycle - replays and
// skip - coins and skins - developer navigation - hooks for tests and the app.
// Other code reaches it through the static members; there is one instance per game scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

class LevelDatabase;
class GameConfigurations;
class Level;
namespace Brenvale {
class StoreProduct;
class CarSkinProduct;
class EnvironmentSkinProduct;
class PeopleSkinProduct;
class CarParticleProduct;
}  // namespace Brenvale

class GameController : public engine::Component {
public:
    // ---- scene fields (set by the scene builder before the first frame) --------------------
    std::shared_ptr<const ::LevelDatabase> levelDatabase;
    std::shared_ptr<const ::GameConfigurations> gameConfigurations;
    std::string arrowTemplate;      // the pointer arrow over first-level cars
    float particleDuration = 1.0f;  // seconds from the winning moment to the level-complete page

    // ---- shared state ----------------------------------------------------------------------
    static inline GameController* instance = nullptr;
    static inline Brenvale::CarSkinProduct* characterSkinProduct = nullptr;
    static inline Brenvale::EnvironmentSkinProduct* environmentSkinProduct = nullptr;
    static inline Brenvale::PeopleSkinProduct* peopleSkinProduct = nullptr;
    static inline Brenvale::CarParticleProduct* carParticleProduct = nullptr;

    // True only while the first frame sets up the first level.
    static inline bool StartStage = false;
    // From the winning moment until the next level starts with the transition.
    static inline bool WinStage = false;
    // Levels won since the app started.
    static inline int32_t LevelPassedNum = 0;
    // Whether the main page's replay button may replay (a struck pedestrian clears it).
    static inline bool canReSetLevel = true;
    // Cars inside the barrier poles' trigger volumes.
    static inline int32_t inColliderCar = 0;
    // A pedestrian was struck in this level.
    static inline bool LevelFailed = false;
    // Cached level threshold and frequency of the end-of-level interstitial.
    static inline int32_t end = 0;
    static inline int32_t end_fre = 0;

    static constexpr int32_t DEFAULT_END = 7;
    static constexpr int32_t DEFAULT_END_FRE = 2;
    // Pedestrian skin product ids start here; the skin child index is id - this.
    static constexpr int32_t PEOPLE_SKIN_FIRST_ID = 19;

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

    // ---- level life cycle ------------------------------------------------------------------
    // The level at index, or level 0 for an index outside the database (the stored
    // ActualLevelID is repaired then); nullptr only for an empty database.
    static const Level* LookUpLevel(int32_t index);
    static void StartLevel(int32_t index, bool withLogo);
    static void StartLevelWithTransition(int32_t index);
    static void StartGame();
    // The winning moment (also after a skip).
    static void FinishLevel();
    // The win effect played at the winning moment (the coin fly-in page's completion particle
    // and success sound); bound by the screens, which stand above the flow.
    static inline std::function<void()> winEffect;
    // Leaving the level-complete page: the interstitial rule, then the next-level rule.
    static void NextLevel(bool withTransition);
    // The end-of-level interstitial rule; true when an interstitial was requested.
    static bool ShowEndInterAd();
    // Advances CurrentLevelID and chooses ActualLevelID: database order first, then random
    // levels, never the same twice in a row (a single-level database replays its level).
    static void CalculateNextLevel(bool withTransition);

    // ---- replays and skip ------------------------------------------------------------------
    static void ReplayLevel();
    static void ReplayLevelRetry();
    // Bounces the cars out and finishes the level as won.
    static void SkipLevel();

    // ---- coins and skins -------------------------------------------------------------------
    // Neither checks the sign of the result: callers check the balance before spending.
    static void CollectCoins(int32_t amount);
    static void SpendCoins(int32_t amount);
    static void SetCarSkin(Brenvale::CarSkinProduct* product);
    static void SetEnvironmentSkin(Brenvale::EnvironmentSkinProduct* product);
    static void SetPeopleSkin(Brenvale::PeopleSkinProduct* product);
    static void SetParticleSkin(Brenvale::CarParticleProduct* product);
    // The store's product-selected event.
    void OnProductSelected(Brenvale::StoreProduct* product);

    // ---- developer navigation --------------------------------------------------------------
    static void PrevLevelDev();
    static void FirstLevelDev();
    static void PreviousLevel();
    static void FirstLevel();

    // ---- hooks for tests and the app -------------------------------------------------------
    // Counts a login day when today's day of the month differs from the record's; saves it.
    static void CheckLoginDay();
    // Today's day of the month; the local clock unless a test sets one.
    static inline std::function<int()> dayOfMonthSource;
    static int TodayDayOfMonth();
    // Drops what went with the previous game scene (the instance, the selected products);
    // the run's counters such as LevelPassedNum stay, as they last for the whole run.
    static void ForgetSceneObjects();
    // Back to the state of a fresh app start (tests).
    static void ResetSharedState();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void ReadSelectedProducts();
    static void RespawnCarsIfPlaying();
    int productSelectedListener_ = 0;
};
