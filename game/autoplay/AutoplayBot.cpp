// AutoplayBot.cpp: the bot's look at the game after each frame - waiting for a level, the steps
// of play (won, lost, time-out, the swipe on its way, rest, the next swipe), choosing a swipe that
// is safe and sending it as a finger's drag, and the pages and ads between levels, left by their
// buttons.
//
// Index of this file (each section of the body opens with the same marker line):
// [SECTION] Text and page helpers
// [SECTION] Driving
// [SECTION] Waiting for a level
// [SECTION] Play: the steps of a tick
// [SECTION] Safety: pedestrians and gates
// [SECTION] Choosing a swipe
// [SECTION] Sending a swipe
// [SECTION] Ending a level
// [SECTION] Between levels
// [SECTION] Messages and results

#include "game/autoplay/AutoplayBot.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputQueue.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "game/play/LiveBoard.h"
#include "game/autoplay/PedestrianForecast.h"
#include "game/autoplay/SwipeSweep.h"
#include "game/autoplay/TouchTargets.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/model/Level.h"
#include "game/model/LevelDatabase.h"
#include "game/model/TutorialInfo.h"
#include "game/play/GameUIController.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/play/PeopleController.h"
#include "game/play/TutorialController.h"
#include "game/play/UIController.h"
#include "game/play/UITouchHandler.h"
#include "game/screens/DefeatPage.h"
#include "game/screens/PresentPage.h"
#include "game/screens/SettlePage.h"
#include "game/screens/SignInPage.h"
#include "kit/bridge/AdsDummyCanvas.h"
#include "kit/bridge/AdsDummyHandler.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/RateCanvas.h"
#include "kit/pages/UIManager.h"

// [SECTION] Text and page helpers -----------------------------------------------------------------

namespace {

using Outcome = LevelResult::Outcome;

template <typename Page>
Page* OpenPage(UIPages::Page page) {
    if (!UIPages::IsOpened(page)) return nullptr;
    return dynamic_cast<Page*>(Vantor::UIManager::GetPage(UIPages::TemplateOf(page)));
}

std::string CellText(std::optional<glm::ivec2> cell) {
    return cell ? fmt::format("({}, {})", cell->x, cell->y) : std::string("gone");
}

const char* SwipeName(TutorialInfo::SwipeDirection d) {
    switch (d) {
        case TutorialInfo::SwipeDirection::Left:
            return "left";
        case TutorialInfo::SwipeDirection::Top:
            return "up";
        case TutorialInfo::SwipeDirection::Right:
            return "right";
        case TutorialInfo::SwipeDirection::Down:
            return "down";
    }
    return "?";
}

}  // namespace

// [SECTION] Driving -------------------------------------------------------------------------------

AutoplayBot::AutoplayBot(Options options) : options_(options) {
    expectedNumber_ = std::max(options_.firstLevel, 1);
    if (const LevelDatabase* db = GameController::LevelDatabase()) levelCount_ = db->LevelsCount();
}

void AutoplayBot::Tick() {
    if (phase_ == Phase::Done) return;
    if (levelCount_ == 0) {
        if (const LevelDatabase* db = GameController::LevelDatabase()) {
            levelCount_ = db->LevelsCount();
        }
    }
    // Time-outs and level times run on the unscaled clock: a page that pauses the game must not
    // stop them. Gates move in game time.
    const double now = engine::Time::UnscaledTime();
    gameNow_ = engine::Time::TimeSinceStart();
    recentFrames_[static_cast<size_t>(recentFrame_)] = engine::Time::DeltaTime();
    recentFrame_ = (recentFrame_ + 1) % static_cast<int>(recentFrames_.size());
    gates_.Update(gameNow_);
    WatchPedestrians();
    if (cooldown_ > 0) --cooldown_;
    if (cooldown_ == 0 && DismissAds()) return;
    if (ClaimSignIn()) return;
    switch (phase_) {
        case Phase::WaitLevel:
            TickWaitLevel(now);
            break;
        case Phase::Play:
            TickPlay(now);
            break;
        case Phase::Between:
            TickBetween(now);
            break;
        case Phase::Done:
            break;
    }
}

int AutoplayBot::LastLevelNumber() const {
    const int first = std::max(options_.firstLevel, 1);
    if (options_.count) return first + *options_.count - 1;
    return std::max(levelCount_, first);
}

// [SECTION] Waiting for a level -------------------------------------------------------------------

bool AutoplayBot::CarsAtRest() {
    for (const auto& ref : LevelObjectsSpawner::movables) {
        const MovableController* car = ref.Get();
        if (car == nullptr || !car->GetGameObject()->ActiveInHierarchy()) continue;
        if (car->isMoving || car->isCollisionMovement || car->IsFinishing) return false;
        if (car->GetTransform()->LocalScale() != engine::Vec3(1.0f)) return false;
    }
    return true;
}

bool AutoplayBot::LevelReady() const {
    return LevelController::CurrentLevel() != nullptr && UITouchHandler::Enabled &&
           !GameController::WinStage && !GameController::LevelFailed &&
           !LevelController::isReplaying && !LevelObjectsSpawner::IsMovablesEmpty() && CarsAtRest();
}

void AutoplayBot::TickWaitLevel(double now) {
    const int number = GameController::CurrentLevelId() + 1;
    if (number != expectedNumber_) {
        if (!betweenStart_) betweenStart_ = now;
        if (now - *betweenStart_ > BETWEEN_LEVELS_TIMEOUT) {
            Abort(fmt::format("level {} did not start (level {} is showing)", expectedNumber_,
                              number));
        }
        return;
    }
    if (!levelStart_) {
        levelStart_ = now;
        current_ = LevelResult{};
        current_.number = number;
        current_.databaseIndex = GameController::ActualLevelId();
        levelLost_ = false;
        giveUp_ = false;
        watchVideo_ = false;
        gates_.Clear();
    }
    if (awaitReplay_) {
        if (LevelController::isReplaying) awaitReplay_ = false;
        if (now - *levelStart_ > options_.levelTimeout) {
            EndLevel(Outcome::Lost, current_.detail + "; the retry did not replay the level", now);
        }
        return;
    }
    if (!LevelReady()) {
        if (now - *levelStart_ > options_.levelTimeout) {
            EndLevel(Outcome::Unplayable, "the level never became playable", now);
        }
        return;
    }
    if (current_.fewest < 0 && current_.attempts == 1) {
        std::string why;
        if (auto live = LiveBoard::Read(why)) {
            levels::SolveOptions o;
            o.maxStates = options_.maxStates;
            const levels::SolveResult r = solver_.Solve(live->Board(), o);
            if (r.status == levels::SolveStatus::Solved) current_.fewest = r.fewestSwipes;
        }
    }
    betweenStart_.reset();
    pending_.reset();
    blockedState_.reset();
    solvedKey_.clear();  // a new level: nothing the solver said still holds
    phase_ = Phase::Play;
}

// [SECTION] Play: the steps of a tick -------------------------------------------------------------

void AutoplayBot::TickPlay(double now) {
    if (CheckLevelWon(now) || CheckLevelLost(now) || CheckTimeout(now)) return;
    if (WatchPendingSwipe() || WaitForRest(now)) return;
    if (pending_) {
        Verify(*pending_);
        pending_.reset();
    }
    if (cooldown_ > 0) return;
    SwipeNext(now);
}

bool AutoplayBot::CheckLevelWon(double now) {
    if (!GameController::WinStage) return false;
    if (pending_) Verify(*pending_);
    pending_.reset();
    if (levelLost_) {
        EndLevel(Outcome::Lost, current_.detail + "; won on the retry", now);
    } else {
        EndLevel(Outcome::Won, current_.detail, now);
    }
    return true;
}

bool AutoplayBot::CheckLevelLost(double now) {
    if (!GameController::LevelFailed) return false;
    if (options_.trace) TraceStrike();
    levelLost_ = true;
    const std::string what =
        pending_ ? fmt::format("the pedestrian was struck on swipe {}", pending_->text)
                 : std::string("the pedestrian was struck");
    pending_.reset();
    current_.detail = what;
    if (current_.attempts == 1) {
        // Retried once from the defeat page, as a player would.
        Print(fmt::format("level {}: {}; retrying", current_.number, what));
        phase_ = Phase::Between;
        betweenStart_ = now;
    } else {
        EndLevel(Outcome::Lost, what, now);
    }
    return true;
}

void AutoplayBot::TraceStrike() const {
    for (const Walker& w : walkers_) {
        if (const PeopleController* p = w.person.Get()) {
            Print(fmt::format("  struck: pedestrian at ({:.2f}, {:.2f})", p->Position().x,
                              p->Position().z));
        }
    }
    for (const auto& ref : LevelObjectsSpawner::movables) {
        const MovableController* car = ref.Get();
        if (car == nullptr || !car->isMoving) continue;
        Print(fmt::format("  struck: moving car {} at ({:.2f}, {:.2f}) finishing {}",
                          LiveBoard::CarId(*LevelController::CurrentLevel(), *car),
                          car->Position().x, car->Position().z, car->IsFinishing));
    }
}

bool AutoplayBot::CheckTimeout(double now) {
    if (now - *levelStart_ <= options_.levelTimeout) return false;
    pending_.reset();
    EndLevel(Outcome::TimedOut,
             fmt::format("no win after {:.0f} s, waiting for {}", options_.levelTimeout, waiting_),
             now);
    return true;
}

bool AutoplayBot::WatchPendingSwipe() {
    if (!pending_) return false;
    if (!pending_->started) {
        for (const auto& ref : LevelObjectsSpawner::movables) {
            const MovableController* car = ref.Get();
            if (car && car->isMoving &&
                LiveBoard::CarId(*LevelController::CurrentLevel(), *car) == pending_->carId) {
                pending_->started = true;
            }
        }
    }
    const std::uint64_t frame = engine::Time::FrameCount();
    if (!pending_->started && frame <= pending_->lastEventFrame + START_FRAMES) {
        waiting_ = fmt::format("car {} to start", pending_->carId);
        return true;
    }
    return false;
}

bool AutoplayBot::WaitForRest(double now) {
    if (CarsAtRest() && UITouchHandler::Enabled && !LevelController::isReplaying) {
        restWaitStart_.reset();
        return false;
    }
    waiting_ = "the cars to come to rest";
    if (!restWaitStart_) restWaitStart_ = now;
    if (now - *restWaitStart_ > REST_WAIT_REPORT) NameRestlessCars();
    return true;
}

void AutoplayBot::NameRestlessCars() {
    // The cars that never come to rest (a car stuck on its exit route, say).
    waiting_ += ":";
    if (!UITouchHandler::Enabled) waiting_ += " touch input is off";
    if (LevelController::isReplaying) waiting_ += " a replay runs";
    for (const auto& ref : LevelObjectsSpawner::movables) {
        const MovableController* car = ref.Get();
        if (car == nullptr || !car->GetGameObject()->ActiveInHierarchy()) continue;
        const engine::Vec3 scale = car->GetTransform()->LocalScale();
        if (!car->isMoving && !car->isCollisionMovement && !car->IsFinishing &&
            scale == engine::Vec3(1.0f)) {
            continue;
        }
        const engine::Vec3 p = car->GetTransform()->Position();
        waiting_ +=
            fmt::format(" car {} at ({:.2f}, {:.2f}){}{}{}{}{}",
                        LiveBoard::CarId(*LevelController::CurrentLevel(), *car), p.x, p.z,
                        car->isMoving ? " moving" : "", car->IsFinishing ? " finishing" : "",
                        car->isCollisionMovement ? " bouncing" : "",
                        car->IsWaitingForOtherCarToPass ? " waiting for another car" : "",
                        scale == engine::Vec3(1.0f) ? "" : fmt::format(" scaled {:.3f}", scale.x));
    }
}

void AutoplayBot::SwipeNext(double now) {
    std::string why;
    const std::optional<LiveBoard> live = LiveBoard::Read(why);
    if (!live) {
        // The cars are at rest, so the board will not read any better by waiting: waiting out
        // the level's time-out would only hide the reason.
        EndLevel(Outcome::Unplayable, "the board cannot be read: " + why, now);
        return;
    }
    if (live->Board().CarCount() == 0) {
        waiting_ = "the win after the last car left";
        return;
    }
    TrySwipe(*live, now);
}

void AutoplayBot::Verify(const Pending& pending) {
    std::string why;
    const std::optional<LiveBoard> live = LiveBoard::Read(why);
    std::vector<std::string> wrong;
    if (!pending.started) wrong.push_back(fmt::format("car {} did not move", pending.carId));
    if (!live) {
        wrong.push_back("the board could not be read: " + why);
    } else {
        for (const auto& [id, expected] : pending.expected) {
            const int index = live->IndexOf(id);
            const std::optional<glm::ivec2> found =
                index < 0 ? std::nullopt : std::optional<glm::ivec2>(live->Anchor(index));
            if (found != expected) {
                wrong.push_back(fmt::format("car {} expected at {}, stands at {}", id,
                                            CellText(expected), CellText(found)));
            }
        }
    }
    if (wrong.empty()) return;
    std::string text = fmt::format(
        "level {}: swipe {}: the game disagrees with the model:", current_.number, pending.text);
    for (size_t i = 0; i < wrong.size(); ++i) text += (i ? "; " : " ") + wrong[i];
    ++current_.disagreements;
    disagreements_.push_back(text);
    Print(text);
}

// [SECTION] Safety: pedestrians and gates ---------------------------------------------------------

void AutoplayBot::WatchPedestrians() {
    std::erase_if(walkers_, [](const Walker& w) { return !w.person; });
    for (const auto& ref : LevelObjectsSpawner::peoples) {
        PeopleController* person = ref.Get();
        if (person == nullptr) continue;
        auto it = std::find_if(walkers_.begin(), walkers_.end(),
                               [person](const Walker& w) { return w.person.Get() == person; });
        const engine::Vec3 now = person->Position();
        if (it == walkers_.end()) {
            walkers_.push_back({engine::Ref<PeopleController>(person), now, 0});
            continue;
        }
        it->heading = PedestrianForecast::Heading(person->wayPos, it->last, now);
        it->last = now;
    }
}

int AutoplayBot::StartFrame() const {
    // The swipe presses in the next frame and moves the finger once a frame after; the car
    // starts in the frame whose move first takes the drag past the touch input's threshold.
    const float perMove =
        options_.dragPixels / static_cast<float>(std::max(options_.dragFrames, 1));
    int moves = 1;
    while (perMove * static_cast<float>(moves) <= UITouchHandler::SWIPE_THRESHOLD &&
           moves < options_.dragFrames) {
        ++moves;
    }
    return 1 + moves;
}

bool AutoplayBot::SwipeAllowed(const LiveBoard& live, const levels::Move& move,
                               std::string& why) const {
    const levels::Board& board = live.Board();
    const MovableController* car = live.Cars()[static_cast<size_t>(move.car)].controller.Get();
    const SwipeSweep sweep =
        SwipeSweep::Of(board, live.State(), move, car->acceleration, car->maxSpeed);
    // The physics steps of the coming frames, from how far the fixed clock is behind now, at
    // this frame's pace and, when frames have come slower lately (a loaded machine), at the
    // slowest recent pace too: the swipe must be safe at both.
    const float frameTime = engine::Time::DeltaTime() > 0 ? engine::Time::DeltaTime() : 1 / 60.0f;
    const float slowest = *std::max_element(recentFrames_.begin(), recentFrames_.end());
    const std::array<float, 2> paces{frameTime, slowest};
    const int pacesToTry = slowest > frameTime ? 2 : 1;
    const int start = StartFrame();
    const float walk = 1.0f / PeopleController::SECONDS_PER_UNIT;
    const double behind = engine::Time::TimeSinceStart() - engine::Time::FixedTime();
    float busy = 0;
    for (int p = 0; p < pacesToTry; ++p) {
        const std::vector<int> steps = SwipeSweep::Schedule(SCHEDULE_FRAMES, behind, paces[p]);
        for (const Walker& w : walkers_) {
            const PeopleController* person = w.person.Get();
            if (person == nullptr || !person->GetGameObject()->ActiveInHierarchy()) continue;
            const PedestrianForecast forecast(person->wayPos, person->Position(), w.heading,
                                              HeldByOtherCar(*person, car), walk);
            if (sweep.Meets(forecast, steps, start, paces[p])) {
                why = fmt::format("the pedestrian to clear car {}'s way",
                                  live.Cars()[static_cast<size_t>(move.car)].id);
                return false;
            }
        }
        busy =
            std::max(busy, static_cast<float>(sweep.FramesBusy(steps, start, paces[p])) * paces[p]);
    }
    constexpr float GATE_MARGIN = 0.3f;
    if (!gates_.Holds(move.gate, busy + GATE_MARGIN, gameNow_)) {
        why = fmt::format("the gate to be {} long enough for car {}",
                          move.gate == levels::GatePhase::Open ? "open" : "closed",
                          live.Cars()[static_cast<size_t>(move.car)].id);
        return false;
    }
    return true;
}

bool AutoplayBot::HeldByOtherCar(const PeopleController& person, const MovableController* car) {
    if (!person.isPersonStoped || person.blockingCollider == nullptr) return false;
    if (person.isKnockDown) return true;
    // The pedestrian's own test for walking on: nothing on the car layer in its box.
    static std::vector<engine::Collider*> hits;
    const engine::Vec3 centre = person.Position() + person.blockingCollider->Center();
    engine::Physics::OverlapBox(centre, person.blockingCollider->Size() * 0.5f, person.Rotation(),
                                engine::LayerMask::Of(PeopleController::CAR_LAYER), hits);
    for (engine::Collider* c : hits) {
        engine::GameObject* o = c->GetGameObject();
        const MovableController* other = nullptr;
        for (; o && !other; o = o->Parent()) other = o->GetComponent<MovableController>();
        if (other != nullptr && other != car) return true;
    }
    return false;
}

// [SECTION] Choosing a swipe ----------------------------------------------------------------------

std::optional<levels::Move> AutoplayBot::TutorialMove(const LiveBoard& live) {
    const int step = TutorialController::CurrentStepId;
    if (step < 0 || step >= static_cast<int>(TutorialController::steps.size())) return std::nullopt;
    const TutorialController::Step& s = TutorialController::steps[static_cast<size_t>(step)];
    const MovableController* car = s.movable.Get();
    const Level* level = LevelController::CurrentLevel();
    const int id = car && level ? LiveBoard::CarId(*level, *car) : -1;
    const int index = live.IndexOf(id);
    auto problem = [&](const std::string& what) {
        const std::string text =
            fmt::format("level {}: tutorial step {} (car {} {}): {}", current_.number, step + 1, id,
                        SwipeName(s.direction), what);
        if (tutorialProblem_ != text) {
            tutorialProblem_ = text;
            disagreements_.push_back(text);
            ++current_.disagreements;
            Print(text);
        }
    };
    if (index < 0) {
        problem("the step's car is not on the board");
        return std::nullopt;
    }
    const std::optional<int> direction = live.Board().DirectionOf(index, s.direction);
    if (!direction) {
        problem("the swipe does not lie along the car");
        return std::nullopt;
    }
    for (const levels::Move& m : live.Board().Moves(live.State())) {
        if (m.car == index && m.direction == *direction) return m;
    }
    problem("the model says this swipe cannot move the car");
    return levels::Move{index, *direction, levels::GatePhase::Any};
}

bool AutoplayBot::TrySwipe(const LiveBoard& live, double now) {
    // The tutorial takes only its own swipe, in its order.
    const std::optional<levels::Move> move =
        TutorialController::Active ? ChooseTutorialSwipe(live) : ChooseSwipe(live, now);
    return move && PressAndDrag(live, *move);
}

std::optional<levels::Move> AutoplayBot::ChooseTutorialSwipe(const LiveBoard& live) {
    const std::optional<levels::Move> step = TutorialMove(live);
    if (!step) {
        waiting_ = "a tutorial step the bot can make";
        return std::nullopt;
    }
    std::string why;
    if (!SwipeAllowed(live, *step, why)) {
        waiting_ = why;
        return std::nullopt;
    }
    return step;
}

std::optional<levels::Move> AutoplayBot::ChooseSwipe(const LiveBoard& live, double now) {
    const levels::SolveResult& r = SolveHere(live);
    if (r.status != levels::SolveStatus::Solved || r.moves.empty()) {
        waiting_ = r.status == levels::SolveStatus::Unsolvable
                       ? "a way out: the solver finds the board a dead end"
                       : "a way out: the solver's budget ran out";
        if (!live.Board().WalkRuns().empty()) {
            waiting_ += " (with the pedestrian's walk in the way)";
        }
        return std::nullopt;
    }
    levels::Move move = r.moves.front();
    std::string why;
    if (!SwipeAllowed(live, move, why)) {
        const std::optional<levels::Move> detour =
            ChooseDetour(live, move, r.fewestSwipes, why, now);
        if (!detour) return std::nullopt;
        move = *detour;
    }
    blockedState_.reset();
    return move;
}

const levels::SolveResult& AutoplayBot::SolveHere(const LiveBoard& live) {
    const levels::Board& board = live.Board();
    levels::SolveOptions o;
    o.maxStates = options_.maxStates;
    // While the bot waits the board stays as it is: ask the solver once per position.
    std::vector<std::pair<int, glm::ivec2>> key;
    for (int i = 0; i < board.CarCount(); ++i) key.emplace_back(live.Cars()[i].id, live.Anchor(i));
    if (key != solvedKey_) {
        solved_ = solver_.SolveFrom(board, live.State(), o);
        solvedKey_ = std::move(key);
    }
    return solved_;
}

std::optional<levels::Move> AutoplayBot::ChooseDetour(const LiveBoard& live,
                                                      const levels::Move& blockedMove, int fewest,
                                                      const std::string& why, double now) {
    const levels::Board& board = live.Board();
    const levels::BoardState state = live.State();
    if (!blockedState_ || !(*blockedState_ == state)) {
        blockedState_ = state;
        blockedSince_ = now;
        detours_.clear();
        detoursKnown_ = false;
    }
    if (options_.trace && why != waiting_) {
        Print(fmt::format("  waiting for {}\n{}", why, board.Render(state)));
        TracePedestrians();
    }
    waiting_ = why;
    const double blocked = now - blockedSince_;
    if (blocked < DETOUR_AFTER) return std::nullopt;
    if (!detoursKnown_) ListDetours(board, state, blockedMove);
    const bool anyDetour = blocked >= ANY_DETOUR_AFTER;
    for (const auto& [m, fewestAfter] : detours_) {
        if (!anyDetour && 1 + fewestAfter > fewest) break;
        std::string ignored;
        if (SwipeAllowed(live, m, ignored)) return m;
    }
    return std::nullopt;
}

void AutoplayBot::ListDetours(const levels::Board& board, const levels::BoardState& state,
                              const levels::Move& blockedMove) {
    // Every other swipe with the fewest swipes left after it, shortest first.
    for (const levels::Move& m : board.Moves(state)) {
        if (m == blockedMove) continue;
        levels::BoardState next = state;
        if (!board.Apply(next, m)) continue;
        // A small budget: a detour worth taking is as easy as the level, and a swipe into a hard
        // corner would cost a big search (time and a hundred megabytes).
        levels::SolveOptions small;
        small.maxStates = std::min(options_.maxStates, DETOUR_STATES);
        const levels::SolveResult after = solver_.SolveFrom(board, next, small);
        if (after.status == levels::SolveStatus::Solved) {
            detours_.emplace_back(m, after.fewestSwipes);
        }
    }
    std::stable_sort(detours_.begin(), detours_.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    detoursKnown_ = true;
}

// [SECTION] Sending a swipe -----------------------------------------------------------------------

bool AutoplayBot::PressAndDrag(const LiveBoard& live, const levels::Move& move) {
    const LiveBoard::Car& car = live.Cars()[static_cast<size_t>(move.car)];
    std::string hidden;
    const std::optional<engine::Vec2> press =
        TouchTargets::CarPressPoint(*car.controller.Get(), &hidden);
    if (!press) {
        waiting_ = fmt::format("a point on car {} that a press reaches ({})", car.id, hidden);
        return false;
    }
    Send(live, move, *press);
    return true;
}

void AutoplayBot::TracePedestrians() const {
    for (const Walker& w : walkers_) {
        if (const PeopleController* p = w.person.Get()) {
            Print(fmt::format("  pedestrian at ({:.2f}, {:.2f}) heading {} stopped {}",
                              p->Position().x, p->Position().z, w.heading, p->isPersonStoped));
        }
    }
}

void AutoplayBot::Send(const LiveBoard& live, const levels::Move& move, engine::Vec2 press) {
    const levels::Board& board = live.Board();
    const TutorialInfo::SwipeDirection swipe = board.Swipe(move.car, move.direction);
    const engine::Vec2 delta = levels::Board::DragDelta(swipe, options_.dragPixels);

    Pending p;
    p.carId = live.Cars()[static_cast<size_t>(move.car)].id;
    p.text = fmt::format("{} (car {} {})", current_.swipes + 1, p.carId, SwipeName(swipe));
    levels::BoardState next = live.State();
    board.Apply(next, move);
    for (int i = 0; i < board.CarCount(); ++i) {
        const std::optional<glm::ivec2> cell =
            next.Get(i) == levels::BoardState::GONE
                ? std::nullopt
                : std::optional<glm::ivec2>(board.CarAnchor(next, i));
        p.expected.emplace_back(live.Cars()[static_cast<size_t>(i)].id, cell);
    }
    // The drag is press minus the finger's position, so the finger travels by -delta.
    const std::uint64_t start = engine::Time::FrameCount() + 1;
    engine::InputQueue::Main().Swipe(press, press - delta, options_.dragFrames, start);
    p.lastEventFrame = start + static_cast<std::uint64_t>(options_.dragFrames);
    if (options_.trace) {
        Print(fmt::format("  {:.2f} s: swipe {} at ({:.0f}, {:.0f}), gate {}", gameNow_, p.text,
                          press.x, press.y, static_cast<int>(move.gate)));
        TracePedestrians();
    }
    pending_ = std::move(p);
    ++current_.swipes;
    cooldown_ = options_.dragFrames + 1;
}

// [SECTION] Ending a level ------------------------------------------------------------------------

void AutoplayBot::EndLevel(Outcome outcome, std::string detail, double now) {
    current_.outcome = outcome;
    current_.detail = std::move(detail);
    current_.seconds = levelStart_ ? now - *levelStart_ : 0;
    results_.push_back(current_);
    Print(current_.Line());
    // The solver keeps the room of its largest search; between levels it is handed back, so
    // that a long run holds what the game holds (one level's search costs a few allocations).
    solver_ = levels::Solver{};
    levelStart_.reset();
    pending_.reset();
    awaitReplay_ = false;
    betweenStart_ = now;
    if (current_.number >= LastLevelNumber()) {
        phase_ = Phase::Done;
        return;
    }
    // Lost twice, timed out or never playable: the bot leaves the level (LeaveLevel) so that
    // the run goes on.
    giveUp_ = !GameController::WinStage;
    expectedNumber_ = current_.number + 1;
    phase_ = Phase::Between;
}

// [SECTION] Between levels ------------------------------------------------------------------------

bool AutoplayBot::Tap(const engine::ui::Button* button) {
    const std::optional<engine::Vec2> point = TouchTargets::ButtonTapPoint(button);
    if (!point) return false;
    engine::InputQueue::Main().Tap(*point, engine::Time::FrameCount() + 1);
    cooldown_ = TAP_COOLDOWN_FRAMES;
    return true;
}

void AutoplayBot::PressKey(engine::Key key) {
    const std::uint64_t frame = engine::Time::FrameCount() + 1;
    engine::InputQueue::Main().KeyDown(key, frame);
    engine::InputQueue::Main().KeyUp(key, frame + 1);
    cooldown_ = TAP_COOLDOWN_FRAMES;
}

bool AutoplayBot::DismissAds() {
    auto* ads = dynamic_cast<Vantor::AdsDummyHandler*>(Vantor::AdsManager::Handler());
    Vantor::AdsDummyCanvas* canvas = ads ? ads->Canvas() : nullptr;
    if (canvas == nullptr) return false;
    auto shown = [](const engine::Ref<engine::GameObject>& o) {
        return o.Get() != nullptr && o->ActiveInHierarchy();
    };
    if (shown(canvas->interstitialObject)) return Tap(canvas->closeInterstitial.Get());
    if (shown(canvas->rewardedVideoObject)) {
        // A video the bot asked for is watched to its reward; any other is closed.
        if (!watchVideo_) return Tap(canvas->closeRewardedVideo.Get());
        if (!Tap(canvas->getVideoReward.Get())) return false;
        watchVideo_ = false;
        return true;
    }
    return false;
}

bool AutoplayBot::ClaimSignIn() {
    auto* page = OpenPage<SignInPage>(UIPages::Page::SignIn);
    if (page == nullptr || !page->GetGameObject()->ActiveInHierarchy()) return false;
    // Not while a swipe is under way: the page opens as a level starts, before the first one.
    if (pending_) return false;
    if (cooldown_ > 0) return true;
    // Whichever claim the day shows; the plain one grows in after a second. With nothing to
    // claim, the page's close.
    if (!Tap(page->clickNormalBtn.Get()) && !Tap(page->clickPresentBtn.Get())) {
        Tap(page->clickCloseBtn.Get());
    }
    return true;
}

void AutoplayBot::TickBetween(double now) {
    if (!betweenStart_) betweenStart_ = now;
    if (now - *betweenStart_ > BETWEEN_LEVELS_TIMEOUT) {
        std::string pages;
        for (auto page : {UIPages::Page::Main, UIPages::Page::Settle, UIPages::Page::Defeat,
                          UIPages::Page::Present, UIPages::Page::SignIn, UIPages::Page::Settings,
                          UIPages::Page::FlyCoin, UIPages::Page::Emoji}) {
            if (UIPages::IsOpened(page)) pages += " " + UIPages::TemplateOf(page);
        }
        Abort(fmt::format("stuck after level {} (open pages:{})", current_.number,
                          pages.empty() ? " none" : pages));
        return;
    }
    if (levelLost_ && current_.attempts == 1 && !GameController::WinStage) {
        // The defeat page: the free restart.
        if (auto* page = OpenPage<DefeatPage>(UIPages::Page::Defeat)) {
            if (cooldown_ == 0 && Tap(page->retryBtn.Get())) {
                current_.attempts = 2;
                awaitReplay_ = true;
                phase_ = Phase::WaitLevel;
            }
        }
        return;
    }
    if (GameController::CurrentLevelId() + 1 == expectedNumber_ && !GameController::WinStage) {
        phase_ = Phase::WaitLevel;
        return;
    }
    if (giveUp_ && !GameController::WinStage) {
        if (cooldown_ == 0) LeaveLevel();
        return;
    }
    if (cooldown_ > 0) return;
    // The store-review prompt pauses the game until it is closed. Looked up once a second
    // while there is none: a scene walk every frame was a tenth of the bot's run. The walk is
    // left out while no prompt exists at all (it would find none), which is nearly always.
    if (!rateCanvas_ && engine::Time::FrameCount() % 60 == 0 &&
        Vantor::RateCanvas::Instances() > 0) {
        rateCanvas_ = engine::Ref<Vantor::RateCanvas>(
            engine::Scene::Current().FindObjectOfType<Vantor::RateCanvas>(false));
    }
    if (Vantor::RateCanvas* rate = rateCanvas_.Get()) {
        if (rate->GetGameObject()->ActiveInHierarchy() && Tap(rate->closeBtn.Get())) return;
    }
    if (auto* present = OpenPage<PresentPage>(UIPages::Page::Present)) {
        // The full gift bar's present costs a video: leave it, or take it when it is free.
        if (!Tap(present->closeBtn.Get())) Tap(present->nextLevelBtn.Get());
        return;
    }
    if (auto* settle = OpenPage<SettlePage>(UIPages::Page::Settle)) {
        // The page's input mask lies over all of it while its coins and particles run: no tap
        // reaches the button then, so no ray is cast (that was most of the bot's UI rays).
        if (const engine::GameObject* mask = settle->mask.Get(); mask && mask->ActiveInHierarchy())
            return;
        Tap(settle->nextLevelBtn.Get());
    }
}

void AutoplayBot::LeaveLevel() {
    // A struck pedestrian's defeat page is on its way.
    if (GameController::LevelFailed) return;
    if (auto* page = OpenPage<DefeatPage>(UIPages::Page::Defeat)) {
        // The free restart; where the level cannot replay, the video's retry, which closes the
        // page whatever it replays.
        if (UITouchHandler::CanReplay) {
            Tap(page->retryBtn.Get());
        } else if (Tap(page->retryLeftStepsBtn.Get())) {
            watchVideo_ = true;
        }
        return;
    }
    if (LevelController::isReplaying) return;
    // The heads-up display's skip button costs a video; when none is ready the game says so and
    // the button stays for another tap.
    const GameUIController* hud = UIController::instance ? UIController::instance->gameUI : nullptr;
    if (hud != nullptr && Tap(hud->skipButton)) {
        watchVideo_ = true;
        return;
    }
    // No skip button in reach (a game screen without the heads-up display, or a tutorial slid
    // the button away): the tester builds' skip key.
    PressKey(GameController::SKIP_KEY);
}

// [SECTION] Messages and results ------------------------------------------------------------------

void AutoplayBot::Print(const std::string& line) const {
    if (options_.out == nullptr) return;
    std::fprintf(options_.out, "%s\n", line.c_str());
    std::fflush(options_.out);
}

void AutoplayBot::Abort(std::string why) {
    aborted_ = std::move(why);
    Print("autoplay: stopped: " + aborted_);
    phase_ = Phase::Done;
}

int AutoplayBot::ExitCode() const {
    if (!aborted_.empty()) return 1;
    const int first = std::max(options_.firstLevel, 1);
    if (static_cast<int>(results_.size()) < LastLevelNumber() - first + 1) return 1;
    for (const LevelResult& r : results_) {
        if (!r.Won()) return 1;
    }
    return 0;
}

std::string AutoplayBot::Summary(double wallSeconds) const {
    int won = 0;
    double game = 0;
    for (const LevelResult& r : results_) {
        won += r.Won();
        game += r.seconds;
    }
    // The speed counts every simulated second, pages between levels included.
    const double simulated = engine::Time::UnscaledTime();
    const double speed = wallSeconds > 0 ? simulated / wallSeconds : 0;
    return fmt::format(
        "autoplay: {} of {} levels won, {} disagreements, {:.1f} s in levels, {:.1f} s "
        "simulated in {:.1f} s ({:.0f}x real time)",
        won, results_.size(), disagreements_.size(), game, simulated, wallSeconds, speed);
}
