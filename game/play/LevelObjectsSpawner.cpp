/*
 * Puts the current level's cars, obstacles and pedestrians on the field from their pools and runs
 * the timed sequences that grow them in and shrink them out. A spawn bumps its list's counter and
 * refills the list from the level's records; the car retry keeps its list instead. The bounce
 * tasks walk a LiveList snapshot, starting one tween per object with a wait after each. Shrink
 * callbacks and the hide tasks' closing cleanup compare counters first and do nothing after a
 * newer spawn. For a retry the hide task has to finish before the spawn task, which expects the
 * cars to be free in their pools.
 */
#include "game/play/LevelObjectsSpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/audio/GameAudioController.h"
#include "game/core/Tween.h"
#include "game/core/TweenExtensions.h"
#include "game/model/Level.h"
#include "game/model/LevelDatabase.h"
#include "game/play/CarBody.h"
#include "game/play/GameState.h"
#include "game/play/LevelController.h"
#include "game/play/LevelPoolHandler.h"
#include "game/play/MovableController.h"
#include "game/play/ObstacleController.h"
#include "game/play/PeopleController.h"
#include "kit/pool/Pool.h"

namespace {

using engine::Vec3;

constexpr float POP_HALF = 0.5f;
// Seconds for the short and the long stage. Growing runs 0 to 0.5 in 0.15 and 0.5 to 1 in 0.35;
// shrinking mirrors it, 1 to 0.5 in 0.35 and 0.5 to 0 in 0.15.
constexpr float POP_FIRST = 0.15f;
constexpr float POP_SECOND = 0.35f;
// Matches the length of one whole pop (0.15 + 0.35), so the last car started has reached full size
// when its sequence ends, even in a list of one.
constexpr float SPAWN_END_WAIT = 0.5f;
constexpr float HIDE_END_WAIT = 0.3f;

Vec3 ScaleOf(bool scaled) {
    return scaled ? Vec3(1.0f) : Vec3(0.0f);
}

// Used for log texts only; -1 stands for "no database", so an error can still be logged when the
// database is the thing that is absent.
int LevelIndexOf(const Level* level) {
    const LevelDatabase* db = GameState::LevelDatabase();
    return db ? db->IndexOf(level) : -1;
}

// Bounce-in: up to half size, then with an overshoot to full size.
void Pop(engine::Transform* t) {
    if (t == nullptr) return;
    // The callback runs after the first stage, by which time the object may have been destroyed
    // with its pool. The handle then tests false, where the raw pointer would dangle.
    engine::Ref<engine::Transform> target(t);
    Brenvale::ScaleTo(t, POP_HALF, POP_FIRST)->OnComplete([target] {
        if (!target) return;
        Brenvale::ScaleTo(target.Get(), 1.0f, POP_SECOND)->SetEasing(Brenvale::Ease::Type::BackOut);
    });
}

// Spawns so far, per list. A bounce-out that outlasts the start of the next level (a long
// list: its final wait ends after the next level was spawned) must not take the new objects
// away, so it only finishes what no spawn has replaced since it began.
int carSpawns = 0;
// Counted apart from the cars, so a car retry, which moves only carSpawns, leaves obstacle and
// pedestrian bounce-outs free to finish.
int obstacleSpawns = 0;
int peopleSpawns = 0;

// Bounce-out: down to half size with a wind-up, then to nothing; the object then goes back
// to its pool (inactive) at full scale, its controller reset. Skipped from the first stage
// on once the list has been spawned again (the object may be in the new level).
template <typename Controller>
void Drop(Controller* controller, const int& spawns) {
    if (controller == nullptr) return;
    engine::Ref<Controller> target(controller);
    // The count is noted when this object's tween starts and compared in both callbacks. With a
    // count of 4 here, a spawn during the first stage makes it 5, and the second stage never
    // begins. The counter's address outlives this call inside the callbacks, so only a variable
    // with static lifetime may be passed as spawns.
    const int at = spawns;
    const int* counter = &spawns;
    Brenvale::ScaleTo(controller->GetTransform(), POP_HALF, POP_SECOND)
        ->SetEasing(Brenvale::Ease::Type::BackIn)
        ->OnComplete([target, at, counter] {
            if (!target || *counter != at) return;
            Brenvale::ScaleTo(target->GetTransform(), 0.0f, POP_FIRST)
                ->OnComplete([target, at, counter] {
                    if (!target || *counter != at) return;
                    // The scale is restored after the object is switched off, so it does not flash
                    // at full size. Whoever takes this copy from the pool next finds it at scale
                    // 1.
                    target->Disable();
                    target->GetGameObject()->SetActive(false);
                    target->GetTransform()->SetLocalScale(Vec3(1.0f));
                });
        });
}

// The live entries of a list, as handles: a sequence keeps them across its waits, and an
// object destroyed meanwhile (its pool rebuilt for a new skin) reads as gone. The storage goes
// back to a spare list when the snapshot ends and the next snapshot reuses it, so the hide
// sequences of a level's end take no new memory after the spawn sequences of its start.
template <typename T>
class LiveList {
public:
    // T is deduced from the list, so callers just write LiveList(movables). Order is kept but dead
    // entries are left out, so an index into the snapshot can be lower than the same object's
    // index in the list.
    explicit LiveList(const std::vector<engine::Ref<T>>& list) : refs_(Take()) {
        refs_.reserve(list.size());
        for (const auto& ref : list) {
            if (ref) refs_.push_back(ref);
        }
    }
    ~LiveList() {
        // Clearing drops the handles but keeps the capacity, which is what the next snapshot
        // wants. In a bounce task the snapshot is a local of the coroutine, so this runs when the
        // task ends and not at its first wait.
        refs_.clear();
        Spares().push_back(std::move(refs_));
    }
    LiveList(const LiveList&) = delete;
    LiveList& operator=(const LiveList&) = delete;

    size_t size() const { return refs_.size(); }
    const engine::Ref<T>& operator[](size_t i) const { return refs_[i]; }
    auto begin() const { return refs_.begin(); }
    auto end() const { return refs_.end(); }

private:
    // Never destroyed: a sequence may still end while the program exits. Room for the few
    // snapshots alive at once is made with the first one, so the first to end (mid-level, when
    // a spawn sequence finishes) does not grow the list.
    static std::vector<std::vector<engine::Ref<T>>>& Spares() {
        // One spare list per T, so cars, obstacles and pedestrians do not share storage. Nothing
        // here locks: snapshots have to be made and ended on one thread.
        static auto* spares = [] {
            auto* made = new std::vector<std::vector<engine::Ref<T>>>();
            made->reserve(8);
            return made;
        }();
        return *spares;
    }
    static std::vector<engine::Ref<T>> Take() {
        auto& spares = Spares();
        // With no spare left the snapshot starts from an empty vector, and the constructor's
        // reserve allocates for it.
        if (spares.empty()) return {};
        std::vector<engine::Ref<T>> room = std::move(spares.back());
        spares.pop_back();
        return room;
    }

    std::vector<engine::Ref<T>> refs_;
};

void PlayBounceSound(bool spawn, float pitch) {
    if (spawn) {
        GameAudioController::PlayBounceSpawn(pitch);
    } else {
        GameAudioController::PlayBounceHide(pitch);
    }
}

// Rises evenly from 0.75 and stays below 1.25: for n = 4 the steps are 0.75, 0.875, 1.0 and 1.125.
// n must not be zero, which holds because callers only get here from inside a loop over a
// non-empty list.
float Pitch(int i, int n) {
    return 0.75f + 0.5f * static_cast<float>(i) / static_cast<float>(n);
}

// A free copy from the pool, activated; logs and gives nullptr when it cannot.
engine::GameObject* TakeFrom(Brenvale::Pool* pool, std::string_view what, const Level* level,
                             std::string_view list, size_t record) {
    if (pool == nullptr) {
        engine::Log::Error(
            "LevelObjectsSpawner: level index {} {}[{}]: {} has no pool; record skipped",
            LevelIndexOf(level), list, record, what);
        return nullptr;
    }
    // The argument asks for the copy already switched on, so a caller that then rejects the object
    // has to switch it off again, or the pool would go on counting it as in use.
    engine::GameObject* object = pool->GetPooledObject(true);
    if (object == nullptr) {
        engine::Log::Error(
            "LevelObjectsSpawner: level index {} {}[{}]: pool \"{}\" gave no object; "
            "record skipped",
            LevelIndexOf(level), list, record, pool->Name());
    }
    return object;
}

// A record without a kind finds no pool, so this text ends up in TakeFrom's error. The string is a
// temporary that TakeFrom sees through a string_view; it lasts until that call returns and must
// not be kept beyond it.
std::string CarKindText(const MovableObject* kind) {
    if (kind == nullptr) return "car kind (none)";
    return fmt::format("car kind \"{}\" ({}x{})", kind->name, kind->size.x, kind->size.y);
}

std::string ObstacleKindText(const Obstacle* kind) {
    if (kind == nullptr) return "obstacle kind (none)";
    return fmt::format("obstacle kind \"{}\" (catalogue index {})", kind->name,
                       kind->catalogueIndex);
}

// Splits the level's obstacle records between SpawnObstacles and SpawnPeople, which have to use
// the same test so that no record is spawned by both. Without a database nothing is a marker:
// every record then counts as an obstacle and no pedestrian is spawned.
bool IsMarker(const LevelDatabase* db, const ObstacleData& record) {
    return db != nullptr && db->IsPedestrianMarker(record);
}

}  // namespace

// The lists are static and outlive a scene, so entries left from the previous one are dropped when
// a new spawner wakes.
void LevelObjectsSpawner::Awake() {
    ClearLists();
}

// Only forgets the handles. The objects are neither switched off nor returned, and the counters
// stay put, so a bounce-out already under way still finishes.
void LevelObjectsSpawner::ClearLists() {
    movables.clear();
    obstacles.clear();
    peoples.clear();
}

// Longer lists step faster, which keeps the whole sequence short: 4 objects take 4 x 0.05 = 0.2 s,
// 9 take 0.27 s and 20 take 0.32 s, before any closing wait.
float LevelObjectsSpawner::StepWait(int n) {
    if (n < 5) return 0.05f;
    if (n <= 9) return 0.03f;
    return 0.016f;
}

// Lacks the slow step for short lists: 3 cars leave at 0.03 s intervals, though StepWait would
// give 0.05.
float LevelObjectsSpawner::CarHideStepWait(int n) {
    return n <= 9 ? 0.03f : 0.016f;
}

// ---- spawning -------------------------------------------------------------------------------

void LevelObjectsSpawner::SpawnCars(bool scaled) {
    // Moved ahead of the early return, so pending bounce-outs are called off even when there is no
    // level to spawn.
    ++carSpawns;
    movables.clear();
    // Arrows of earlier spawns hang under pooled cars; free them before cars are reused.
    LevelPoolHandler::ReturnArrowsToPool();
    const Level* level = LevelController::CurrentLevel();
    const LevelDatabase* db = GameState::LevelDatabase();
    if (level == nullptr || db == nullptr) return;

    // A copy, so the shuffle leaves the database's own palette order alone.
    std::vector<PaletteEntry> palette = db->Palette;
    // Walks down from the last entry, swapping each with one at or before it. This counts on Range
    // leaving out its upper bound: with i + 1 included, the first draw could index past the end.
    for (int i = static_cast<int>(palette.size()) - 1; i > 0; --i) {
        std::swap(palette[static_cast<size_t>(i)],
                  palette[static_cast<size_t>(engine::Random::Range(0, i + 1))]);
    }
    const bool firstLevel = GameState::CurrentLevelId() == 0;
    // A tutorial colours cars in play with any of the palette: the materials are made now,
    // with the level (once made they are only looked up).
    for (const PaletteEntry& entry : palette) CarBody::MaterialFor(entry);
    const auto& records = level->movableObjects;
    for (size_t i = 0; i < records.size(); ++i) {
        const MovableObjectData& record = records[i];
        engine::GameObject* object =
            TakeFrom(LevelPoolHandler::MovablePool(record.movableObject),
                     CarKindText(record.movableObject), level, "movableObjects", i);
        if (object == nullptr) continue;
        auto* car = object->GetComponent<MovableController>();
        if (!UNPARK_ASSERT(car,
                           "LevelObjectsSpawner: pooled object \"{}\" has no "
                           "MovableController; build car templates with it",
                           object->Name())) {
            // TakeFrom switched the object on, so it is switched off before being skipped and does
            // not stand on the field without a list entry.
            object->SetActive(false);
            continue;
        }
        car->Init(record);
        object->GetTransform()->SetLocalScale(ScaleOf(scaled));
        // The colour follows the record index, not the list index, so a skipped record does not
        // shift the others. With 3 entries, records 0 to 4 take entries 0, 1, 2, 0, 1; neighbours
        // differ until the palette wraps.
        if (!palette.empty()) CarBody::SetColor(*object, palette[i % palette.size()]);
        if (firstLevel) {
            // The very first level: only the last car is coloured, and the arrows point out
            // the cars to move (the tutorial shows the later ones).
            if (i + 1 != records.size()) CarBody::SetColor(*object, db->GrayMaterial);
            // Each car gets an arrow as its child, but only the one on record 2 starts visible.
            // Being a child, the arrow grows with the car when the level bounces in from zero.
            // Without an arrow pool, or with none free, the car is still spawned.
            if (Brenvale::Pool* arrows = LevelPoolHandler::arrorPool) {
                if (engine::GameObject* arrow = arrows->GetPooledObject(true)) {
                    arrow->SetParent(object, false);
                    engine::Transform* t = arrow->GetTransform();
                    t->SetLocalScale(Vec3(ARROW_SCALE));
                    t->SetLocalPosition({0.0f, ARROW_HEIGHT, 0.0f});
                    t->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
                    CarBody::SetArrowVisible(*arrow, i == 2);
                }
            }
        }
        // Appended in record order. SpawnCarsLeftStepsRetry relies on this order matching the one
        // in which the pools hand out their copies.
        movables.emplace_back(car);
    }
}

void LevelObjectsSpawner::SpawnObstacles(bool scaled) {
    ++obstacleSpawns;
    obstacles.clear();
    const Level* level = LevelController::CurrentLevel();
    const LevelDatabase* db = GameState::LevelDatabase();
    // Unlike SpawnCars, this goes on without a database; IsMarker copes with null.
    if (level == nullptr) return;
    for (size_t i = 0; i < level->obstacles.size(); ++i) {
        const ObstacleData& record = level->obstacles[i];
        if (IsMarker(db, record)) continue;
        engine::GameObject* object =
            TakeFrom(LevelPoolHandler::ObstaclePool(record.obstacle),
                     ObstacleKindText(record.obstacle), level, "obstacles", i);
        if (object == nullptr) continue;
        auto* obstacle = object->GetComponent<ObstacleController>();
        if (!UNPARK_ASSERT(obstacle,
                           "LevelObjectsSpawner: pooled object \"{}\" has no "
                           "ObstacleController; build obstacle templates with it",
                           object->Name())) {
            object->SetActive(false);
            continue;
        }
        // A bounce-out called off halfway leaves its object small. Full scale is restored here so
        // that Init does not meet that leftover; the scale the caller asked for is set after Init.
        object->GetTransform()->SetLocalScale(Vec3(1.0f));
        obstacle->Init(record);
        object->GetTransform()->SetLocalScale(ScaleOf(scaled));
        obstacles.emplace_back(obstacle);
    }
}

void LevelObjectsSpawner::SpawnPeople(bool scaled) {
    ++peopleSpawns;
    peoples.clear();
    const Level* level = LevelController::CurrentLevel();
    const LevelDatabase* db = GameState::LevelDatabase();
    if (level == nullptr) return;
    for (size_t i = 0; i < level->obstacles.size(); ++i) {
        const ObstacleData& record = level->obstacles[i];
        if (!IsMarker(db, record)) continue;
        // Checked before front() is called below, which is undefined on an empty vector.
        if (level->wayPoints.empty()) {
            engine::Log::Error(
                "LevelObjectsSpawner: level index {} obstacles[{}]: a pedestrian "
                "marker needs a way point; record skipped",
                LevelIndexOf(level), i);
            continue;
        }
        // Only a marker standing on the first way point yields a pedestrian; markers elsewhere are
        // passed over without a log entry. SpawnBouncePeople repeats this test to pair markers
        // with list entries, so the two conditions have to change together.
        if (record.position != level->wayPoints.front()) continue;
        engine::GameObject* object = TakeFrom(LevelPoolHandler::PeoplePool(record.obstacle),
                                              "the pedestrian", level, "obstacles", i);
        if (object == nullptr) continue;
        auto* person = object->GetComponent<PeopleController>();
        if (!UNPARK_ASSERT(person,
                           "LevelObjectsSpawner: pooled object \"{}\" has no "
                           "PeopleController; build pedestrian templates with it",
                           object->Name())) {
            object->SetActive(false);
            continue;
        }
        object->GetTransform()->SetLocalScale(Vec3(1.0f));
        person->Init(record);
        object->GetTransform()->SetLocalScale(ScaleOf(scaled));
        peoples.emplace_back(person);
    }
}

void LevelObjectsSpawner::SpawnCarsLeftStepsRetry(bool scaled) {
    // Calls off any shrinking still pending from the hide sequence, which could otherwise switch
    // off a car that has just been put back. The list itself is not cleared: it says which cars to
    // restore.
    ++carSpawns;
    for (const auto& ref : LiveList(movables)) {
        MovableController* car = ref.Get();
        Brenvale::Pool* pool = LevelPoolHandler::MovablePool(car->Data.movableObject);
        // Takes the car out of the pool again, which presumes that the hide sequence has already
        // switched it off. A car still active is not free, so the pool would give another copy or
        // nothing, and the assertion below would fire.
        engine::GameObject* object = pool ? pool->GetPooledObject(true) : nullptr;
        // The pool hands out its first free copy in creation order, and every spawn filled the
        // list in that order, so this is the list's own car. Should that ever not hold, the
        // list's car is put back itself rather than a stranger left on the field.
        if (!UNPARK_ASSERT(object == car->GetGameObject(),
                           "LevelObjectsSpawner: retry took \"{}\" from the pool instead of the "
                           "list's car \"{}\"; spawn cars only through SpawnCars so the pool "
                           "and the list keep one order",
                           object ? object->Name() : std::string("nothing"), car->Name())) {
            if (object != nullptr) object->SetActive(false);
            car->GetGameObject()->SetActive(true);
        }
        // The car's own Data serves as its starting record, so the level is not read again and no
        // new palette is drawn.
        car->Init(car->Data);
        car->GetTransform()->SetLocalScale(ScaleOf(scaled));
    }
}

// ---- bounce sequences -----------------------------------------------------------------------

engine::Task LevelObjectsSpawner::SpawnBounceCars() {
    SpawnCars(false);
    const LiveList cars(movables);
    const int n = static_cast<int>(cars.size());
    const float w = StepWait(n);
    for (int i = 0; i < n; ++i) {
        // Checked anew after each wait, as the object may have gone meanwhile. A missing one is
        // skipped but its step is still waited out, so the rhythm holds.
        if (auto* item = cars[i].Get()) {
            Pop(item->GetTransform());
            PlayBounceSound(true, Pitch(i, n));
        }
        co_await engine::Seconds{w};
    }
    // The pause grows with the list: 10 cars step at 0.016 s, so this waits 0.5 + 0.16 = 0.66 s
    // after the loop's own 0.16 s.
    co_await engine::Seconds{SPAWN_END_WAIT + w * static_cast<float>(n)};
}

engine::Task LevelObjectsSpawner::SpawnBounceObstacles() {
    SpawnObstacles(false);
    const Level* level = LevelController::CurrentLevel();
    // The pitch is spread over all obstacle records, pedestrian markers included, so it climbs
    // less when there are markers. With 8 obstacles and 2 markers the last sound is at 0.75 + 0.5
    // x 7 / 10 = 1.1. A null level gives 0 here, but then the list is empty too and Pitch is not
    // called.
    const int records = level ? level->ObstaclesCount() : 0;
    const LiveList list(obstacles);
    const int n = static_cast<int>(list.size());
    const float w = StepWait(n);
    for (int i = 0; i < n; ++i) {
        if (auto* item = list[i].Get()) {
            Pop(item->GetTransform());
            PlayBounceSound(true, Pitch(i, records));
        }
        // No closing wait follows, so the task ends one step after the last pop has started, while
        // that obstacle is still growing.
        co_await engine::Seconds{w};
    }
}

engine::Task LevelObjectsSpawner::SpawnBouncePeople() {
    SpawnPeople(false);
    const Level* level = LevelController::CurrentLevel();
    const LevelDatabase* db = GameState::LevelDatabase();
    if (level == nullptr) co_return;
    const LiveList list(peoples);
    size_t next = 0;
    for (int r = 0; r < level->ObstaclesCount(); ++r) {
        const ObstacleData& record = level->obstacles[static_cast<size_t>(r)];
        if (!IsMarker(db, record) || level->wayPoints.empty() ||
            record.position != level->wayPoints.front()) {
            continue;
        }
        if (next >= list.size()) break;  // its pedestrian could not be spawned
        // The selected skin is applied again before the pop. The handle is read only after this
        // call, so a pedestrian destroyed by it is passed over instead of being tweened.
        if (GameState::PeopleSkinProduct() != nullptr) {
            GameState::SetPeopleSkin(GameState::PeopleSkinProduct());
        }
        // Each marker pops the pedestrian spawned for it.
        if (auto* item = list[next].Get()) Pop(item->GetTransform());
        ++next;
        PlayBounceSound(true, 0.75f + 0.5f * static_cast<float>(r));
        co_await engine::Seconds{PEOPLE_STEP_WAIT};
    }
}

engine::Task LevelObjectsSpawner::HideBounceCars() {
    // Noted before the first wait, so that the cleanup at the end can tell whether the cars were
    // spawned again while this task slept.
    const int at = carSpawns;
    const LiveList cars(movables);
    const int n = static_cast<int>(cars.size());
    const float w = CarHideStepWait(n);
    for (int i = 0; i < n; ++i) {
        if (auto* item = cars[i].Get()) {
            Drop(item, carSpawns);
            PlayBounceSound(false, Pitch(i, n));
        }
        co_await engine::Seconds{w};
    }
    co_await engine::Seconds{HIDE_END_WAIT + w * static_cast<float>(n)};
    // After a newer spawn the list and the particles belong to the new level, so both are left
    // alone. Otherwise the cars are forgotten here; each goes back to its pool through its own
    // Drop.
    if (carSpawns != at) co_return;
    movables.clear();
    LevelPoolHandler::ReturnParticleToPool();
}

engine::Task LevelObjectsSpawner::HideBounceObstacles() {
    const int at = obstacleSpawns;
    const LiveList list(obstacles);
    const int n = static_cast<int>(list.size());
    const float w = StepWait(n);
    for (int i = 0; i < n; ++i) {
        if (auto* item = list[i].Get()) {
            Drop(item, obstacleSpawns);
            PlayBounceSound(false, Pitch(i, n));
        }
        co_await engine::Seconds{w};
    }
    co_await engine::Seconds{HIDE_END_WAIT + w * static_cast<float>(n)};
    if (obstacleSpawns != at) co_return;
    obstacles.clear();
    // Reaches every copy in the obstacle pools, not just those in the snapshot.
    LevelPoolHandler::ReturnObstaclesToPool();
}

engine::Task LevelObjectsSpawner::HideBouncePeople() {
    const int at = peopleSpawns;
    const LiveList list(peoples);
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        if (auto* item = list[i].Get()) {
            Drop(item, peopleSpawns);
            PlayBounceSound(false, Pitch(i, n));
        }
        // Pedestrians use a fixed step, as in SpawnBouncePeople, whatever the length of the list.
        co_await engine::Seconds{PEOPLE_STEP_WAIT};
    }
    co_await engine::Seconds{HIDE_END_WAIT + PEOPLE_STEP_WAIT * static_cast<float>(n)};
    if (peopleSpawns != at) co_return;
    peoples.clear();
    LevelPoolHandler::ReturnPeopleToPool();
}

engine::Task LevelObjectsSpawner::HideBounceCarsLeftStepsReTry() {
    const int at = carSpawns;
    const LiveList cars(movables);
    const int n = static_cast<int>(cars.size());
    // With no car left there is nothing to wait for, so the task ends at once, though the
    // particles still go back.
    if (n == 0) {
        LevelPoolHandler::ReturnParticleToPool();
        co_return;
    }
    const float w = CarHideStepWait(n);
    for (int i = 0; i < n; ++i) {
        if (auto* item = cars[i].Get()) {
            Drop(item, carSpawns);
            PlayBounceSound(false, Pitch(i, n));
        }
        co_await engine::Seconds{w};
    }
    co_await engine::Seconds{HIDE_END_WAIT + w * static_cast<float>(n)};
    // The list is kept, in contrast to HideBounceCars, because SpawnCarsLeftStepsRetry walks it to
    // bring the same cars back.
    if (carSpawns == at) LevelPoolHandler::ReturnParticleToPool();
}

engine::Task LevelObjectsSpawner::SpawnBounceCarsLeftStepsRetry() {
    // Brings the cars back at scale zero, so that each can grow when its turn comes. This sequence
    // plays no bounce sounds.
    SpawnCarsLeftStepsRetry(false);
    const LiveList cars(movables);
    const int n = static_cast<int>(cars.size());
    const float w = StepWait(n);
    for (int i = 0; i < n; ++i) {
        if (auto* item = cars[i].Get()) {
            item->GetGameObject()->SetActive(true);
            Pop(item->GetTransform());
        }
        co_await engine::Seconds{w};
    }
    co_await engine::Seconds{SPAWN_END_WAIT + w * static_cast<float>(n)};
}

// ---- car list operations --------------------------------------------------------------------

void LevelObjectsSpawner::RemoveCar(MovableController* car) {
    // Entries whose object is gone read as null, so a null car would match and erase all of them,
    // and the Disable call below would have no object.
    if (car == nullptr) return;
    // Later cars move down one place, so an index obtained before this call may name a different
    // car afterwards.
    std::erase_if(movables,
                  [car](const engine::Ref<MovableController>& ref) { return ref.Get() == car; });
    car->Disable();
}

void LevelObjectsSpawner::DisableMovables() {
    // Loops over a snapshot, which leaves out dead handles and stays valid should the list change
    // during the loop.
    for (const auto& car : LiveList(movables)) car->Disable();
}

void LevelObjectsSpawner::DisablePeople() {
    for (const auto& person : LiveList(peoples)) person->Disable();
}

MovableController* LevelObjectsSpawner::GetCar(int index) {
    // An index out of range throws, and so does a negative one, since the cast turns it into a
    // huge value. The result is null when the car's object has been destroyed.
    return movables.at(static_cast<size_t>(index)).Get();
}

void LevelObjectsSpawner::SetInteractables(const MovableController* car) {
    // Passing null matches no live car and so locks them all until ResetInteractables.
    for (const auto& each : LiveList(movables)) each->SetInteractable(each.Get() == car);
}

void LevelObjectsSpawner::ResetInteractables() {
    for (const auto& each : LiveList(movables)) each->SetInteractable(true);
}

// ---- skins ----------------------------------------------------------------------------------

void LevelObjectsSpawner::ChangePeopleSkin(int skinID) {
    for (const auto& ref : LiveList(peoples)) {
        PeopleController* person = ref.Get();
        engine::GameObject* object = person->GetGameObject();
        // Tested for each pedestrian against its own number of children; one without this skin
        // keeps its present look while the rest still change.
        if (skinID < 0 || skinID >= object->ChildCount()) {
            engine::Log::Error("LevelObjectsSpawner: pedestrian \"{}\" has no skin {} (it has {})",
                               object->Name(), skinID, object->ChildCount());
            continue;
        }
        // Every child is hidden first, so the old skin need not be known. This treats all direct
        // children as skins: anything else hung directly under a pedestrian would vanish too.
        for (int i = 0; i < object->ChildCount(); ++i) object->Child(i)->SetActive(false);
        engine::GameObject* skin = object->Child(skinID);
        // Collisions have to follow the visible model, so the part moves together with the skin.
        person->collidablePart = skin->GetTransform();
        skin->SetActive(true);
    }
}

void LevelObjectsSpawner::ChangeParticleSkin(int /*skinId*/) {}
