// AutoplayBot: plays the running game scene level after level through input events only, as a
// player would. It reads the live level as the solver's board, asks the solver for the next
// swipe, presses on that car and drags, waits until nothing moves, checks that the game did
// what the model said, and on the level-complete page taps the next-level button. It prints one
// line per level: number, swipes against the solver's fewest, game seconds, result.
//
// Waiting rules: a swipe goes only when no car is moving, bouncing or driving out; when every
// pedestrian is far enough from the ground the car will sweep; and, for a swipe that relies on a
// gate, when the gate's phase lasts long enough. A pedestrian that keeps a swipe waiting makes
// the bot look for another swipe that is just as short (later: any that still solves). Pages
// and ads that cover the game are tapped away by their own buttons.
//
// A level it gives up (lost twice, over the time-out, never playable) it leaves as a player
// would: on the defeat page it taps Restart; then it taps the heads-up display's skip button and
// watches the skip's rewarded video to its reward button (tapping again when no video was
// ready). Where no skip button is in reach (a game screen without the heads-up display, or a
// tutorial slid the button away) it presses the skip key that tester builds handle
// (GameController::SKIP_KEY). The bot reads the game's state to decide; it changes it only by
// taps, swipes and that key.
//
// Index: options - driving - results - phases - play - between levels - helpers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "game/autoplay/GateWatch.h"
#include "game/autoplay/LevelResult.h"
#include "tools/levels/Solver.h"

class LiveBoard;
namespace Vantor {
class RateCanvas;
}
class MovableController;
class PeopleController;
namespace engine::ui {
class Button;
}

class AutoplayBot {
public:
    // ---- options -------------------------------------------------------------------------------
    struct Options {
        int firstLevel = 1;                 // number of the first level to play (1-based)
        std::optional<int> count;           // levels to play; default: to the database's end
        float levelTimeout = 240.0f;        // seconds of game clock a level may take
        float dragPixels = 80.0f;           // length of a swipe
        int dragFrames = 4;                 // frames the finger takes for it
        std::size_t maxStates = 2'000'000;  // solver budget per question
        std::FILE* out = stdout;            // per-level lines (nullptr: none)
        bool trace = false;                 // also print every decision and wait
    };

    explicit AutoplayBot(Options options);

    // ---- driving -------------------------------------------------------------------------------
    // Looks at the scene after a frame and queues the input for the next ones; call once after
    // every frame.
    void Tick();
    bool Done() const { return phase_ == Phase::Done; }

    // ---- results -------------------------------------------------------------------------------
    const std::vector<LevelResult>& Results() const { return results_; }
    // Every swipe whose outcome the model did not predict, described.
    const std::vector<std::string>& Disagreements() const { return disagreements_; }
    // Why the whole run stopped early (empty when it did not).
    const std::string& Aborted() const { return aborted_; }
    // 0 when every level asked for was played and won, else 1.
    int ExitCode() const;
    // "autoplay: 20 of 20 levels won, ..." with the speed against real time.
    std::string Summary(double wallSeconds) const;

    // Seconds the game needs between two swipes at the least (frames of the drag).
    static constexpr int TAP_COOLDOWN_FRAMES = 30;
    // A pedestrian in the way this long makes the bot look for an equally short other swipe,
    // and this long for any swipe that still solves the level.
    static constexpr float DETOUR_AFTER = 2.0f;
    static constexpr float ANY_DETOUR_AFTER = 20.0f;
    // Solver budget for judging one detour (the shipped levels solve in under 30,000).
    static constexpr std::size_t DETOUR_STATES = 100'000;
    // Frames ahead the swipe's drive is planned over.
    static constexpr int SCHEDULE_FRAMES = 180;
    // Frames the swiped car may take to start before the swipe counts as not taken.
    static constexpr int START_FRAMES = 30;
    // Seconds of cars not coming to rest after which the wait names them.
    static constexpr float REST_WAIT_REPORT = 15.0f;
    // Game seconds the run may wait between two levels before it gives up.
    static constexpr float BETWEEN_LEVELS_TIMEOUT = 60.0f;

private:
    // ---- phases --------------------------------------------------------------------------------
    enum class Phase { WaitLevel, Play, Between, Done };

    // A swipe on its way: which car, what the model expects afterwards (cell by car id, nullopt
    // for gone).
    struct Pending {
        int carId = -1;
        std::string text;
        std::vector<std::pair<int, std::optional<glm::ivec2>>> expected;
        std::uint64_t lastEventFrame = 0;
        bool started = false;
    };

    // ---- play ----------------------------------------------------------------------------------
    void TickWaitLevel(double now);
    // One look at the level in play: the steps below in order, the first that ends the tick
    // returning true.
    void TickPlay(double now);
    // The level was won (or skipped): its result.
    bool CheckLevelWon(double now);
    // A pedestrian was struck: off to the defeat page's retry, or the level is lost.
    bool CheckLevelLost(double now);
    void TraceStrike() const;
    // The level has taken longer than the time-out.
    bool CheckTimeout(double now);
    // The swiped car has not started yet (it may still, a few frames after the drag).
    bool WatchPendingSwipe();
    // Some car moves or the touch input is off; after a while waiting_ names the cars.
    bool WaitForRest(double now);
    void NameRestlessCars();
    // Reads the board and makes the next swipe when one may go.
    void SwipeNext(double now);
    bool LevelReady() const;
    static bool CarsAtRest();
    void Verify(const Pending& pending);
    // Picks and sends the next swipe; false while it has to wait (waiting_ says for what).
    bool TrySwipe(const LiveBoard& live, double now);
    // The tutorial's current step when it may go now.
    std::optional<levels::Move> ChooseTutorialSwipe(const LiveBoard& live);
    // The solver's next swipe when it may go now, else a detour once the wait has lasted.
    std::optional<levels::Move> ChooseSwipe(const LiveBoard& live, double now);
    // The solver's answer for this position (asked once per position).
    const levels::SolveResult& SolveHere(const LiveBoard& live);
    // Another swipe instead of `blockedMove`, which has to wait for `why`: after DETOUR_AFTER
    // one that leaves the fewest swipes as short, after ANY_DETOUR_AFTER any that still solves.
    std::optional<levels::Move> ChooseDetour(const LiveBoard& live, const levels::Move& blockedMove,
                                             int fewest, const std::string& why, double now);
    // Fills detours_: every other swipe from `state` that leaves the board solvable, shortest
    // rest first.
    void ListDetours(const levels::Board& board, const levels::BoardState& state,
                     const levels::Move& blockedMove);
    // Presses on the move's car where a finger reaches it and drags; false when none does.
    bool PressAndDrag(const LiveBoard& live, const levels::Move& move);
    void TracePedestrians() const;
    // The running tutorial's current step as a swipe on the board (reported when the model
    // cannot make it).
    std::optional<levels::Move> TutorialMove(const LiveBoard& live);
    bool SwipeAllowed(const LiveBoard& live, const levels::Move& move, std::string& why) const;
    // The frame (from now) in which a swipe sent now starts the car.
    int StartFrame() const;
    // Follows each pedestrian's position to know which way it walks.
    void WatchPedestrians();
    // A stopped pedestrian stays stopped while a car other than `car` stands in its box.
    static bool HeldByOtherCar(const PeopleController& person, const MovableController* car);
    void Send(const LiveBoard& live, const levels::Move& move, engine::Vec2 press);
    void EndLevel(LevelResult::Outcome outcome, std::string detail, double now);

    // ---- between levels ------------------------------------------------------------------------
    void TickBetween(double now);
    // Taps away an ad that covers the game (a video the bot asked for by its reward button);
    // true when it did.
    bool DismissAds();
    // The sign-in page, opened by the main page after the third win: today's reward is
    // claimed with its plain button. True while the page is open (it covers the park).
    bool ClaimSignIn();
    // Leaves a level the bot gave up as a player would: from the defeat page by its restart,
    // then by the heads-up display's skip button and its video, or, where no skip button is in
    // reach, by the tester builds' skip key. One tap or key press per call.
    void LeaveLevel();
    bool Tap(const engine::ui::Button* button);
    // A press and release of the key in the next two frames.
    void PressKey(engine::Key key);

    // ---- helpers -------------------------------------------------------------------------------
    void Print(const std::string& line) const;
    void Abort(std::string why);
    int LastLevelNumber() const;

    Options options_;
    Phase phase_ = Phase::WaitLevel;
    levels::Solver solver_;
    GateWatch gates_;
    std::vector<LevelResult> results_;
    std::vector<std::string> disagreements_;
    std::string aborted_;

    LevelResult current_;     // the level being played
    int expectedNumber_ = 1;  // number of the level to play next
    double gameNow_ = 0;      // game (scaled) time of this tick
    // The frame times of the last second (a ring, recentFrame_ is the next slot): on a loaded
    // machine frames come in bursts, so swipes are timed for the longest of them too.
    std::array<float, 60> recentFrames_{};
    int recentFrame_ = 0;
    std::optional<double> levelStart_;    // unscaled time the level was first seen
    std::optional<double> betweenStart_;  // unscaled time the level ended
    bool levelLost_ = false;              // a pedestrian was struck in this level
    bool awaitReplay_ = false;            // a retry was tapped; its replay has not run yet
    bool giveUp_ = false;                 // the level ended unwon: the bot leaves it
    bool watchVideo_ = false;             // the next rewarded video is the bot's: watch it out
    std::optional<Pending> pending_;
    int cooldown_ = 0;                     // frames until the next tap or swipe
    std::string waiting_;                  // what the bot waits for (for time-outs)
    std::optional<double> restWaitStart_;  // since when the cars have not been at rest
    // The state a pedestrian or gate keeps the bot waiting in, since when, and the swipes
    // tried instead.
    std::optional<levels::BoardState> blockedState_;
    double blockedSince_ = 0;
    std::vector<std::pair<levels::Move, int>> detours_;  // swipe, fewest after it
    // The solver's answer for the position it was last asked about (car id and cell each).
    std::vector<std::pair<int, glm::ivec2>> solvedKey_;
    levels::SolveResult solved_;
    bool detoursKnown_ = false;
    int levelCount_ = 0;           // levels in the database
    std::string tutorialProblem_;  // the last tutorial step reported
    struct Walker {
        engine::Ref<PeopleController> person;
        engine::Vec3 last{0.0f};  // position after the previous frame
        int heading = 0;          // +1 / -1 along its path, 0 standing
    };
    std::vector<Walker> walkers_;
    engine::Ref<Vantor::RateCanvas> rateCanvas_;  // the store-review prompt, once it exists
};
