// GameController: owns play from the first frame on. It holds the level database and the
// tuning asset, remembers the selected store products, keeps the stored level counters and the
// coin balance, and drives the level life cycle: start-up, starting a level (with or without
// the transition), finishing it, the end-of-level interstitial and next-level rules, skipping,
// replaying, and re-skinning the running level when a product is selected in the store. It
// also counts login days, leaves the app on the back key and, in tester builds, skips the level
// on the skip key.
//
// Sections: scene fields - shared state - stored counters - level life cycle - replays and
// skip - store selection - developer navigation - hooks for tests and the app.
// Other code reaches it through the static members; there is one instance per game scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"
#include "game/play/GameState.h"

class Level;
namespace Brenvale {
class StoreProduct;
}  // namespace Brenvale

class GameController : public engine::Component, public GameState {
public:
    // The scene fields, the run flags, the selected products, the stored counters, coins and
    // skins are GameState's (the base), which play reads and writes.

    static inline GameController* instance = nullptr;
    // Asked first when the back key goes down; true: a screen above took it (the store
    // screen closes) and the game is not left.
    static inline std::function<bool()> backKeyTaken;
    // The desktop's keys, read once a frame; `back` is this frame's back key when the store did
    // not take it. Returns whether it took the back key (a panel closed, the pause panel
    // opened). Unbound on a phone: the back key leaves the game.
    static inline std::function<bool(bool back)> desktopKeys;
    // Makes controller the one whose statics answer for the running scene (nullptr: none).
    static void SetInstance(GameController* controller);
    // Levels won since the app started.
    static inline int32_t LevelPassedNum = 0;
    // Cached level threshold and frequency of the end-of-level interstitial.
    static inline int32_t end = 0;
    static inline int32_t end_fre = 0;

    static constexpr int32_t DEFAULT_END = 7;
    static constexpr int32_t DEFAULT_END_FRE = 2;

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
    // The next-level rule's counter moves (CurrentLevelID up by one, ActualLevelID drawn).
    static void AdvanceCounters();
    // On the first frame: a level paid before a kill, whose counter had not moved yet, is
    // moved past now instead of being played and paid again.
    static void SettlePaidLevel();

    // ---- replays and skip ------------------------------------------------------------------
    static void ReplayLevel();
    static void ReplayLevelRetry();
    // Bounces the cars out and finishes the level as won.
    static void SkipLevel();
    // In tester builds (the build's debug-console switch) this key skips the level in play, as
    // the skip button does after its video; not once it is won or while its defeat page is due
    // or open.
    static constexpr engine::Key SKIP_KEY = engine::Key::N;

    // ---- store selection -------------------------------------------------------------------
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
    int productSelectedListener_ = 0;
};
