/*
 * Drives the game from level to level and keeps the stored progress in step. Awake binds the hooks
 * through which play code calls back; Start settles a payout left from an earlier run, reads the
 * selected skins and starts the stored level. After a win FinishLevel leads to the settle page,
 * and NextLevel shows an ad when one is due, advances the counters and starts the next level. The
 * current level id counts progress while the actual level id picks the database entry; they part
 * once the count runs past the database.
 */
#include "game/flow/GameController.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/audio/GameAudioController.h"
#include "game/core/Tween.h"
#include "game/flow/UIPages.h"
#include "game/model/GameConfigurations.h"
#include "game/model/LevelDatabase.h"
#include "game/play/CameraController.h"
#include "game/play/FlowHooks.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/LevelPoolHandler.h"
#include "game/play/UITouchHandler.h"
#include "game/store/CarParticleProduct.h"
#include "game/store/CarSkinProduct.h"
#include "game/store/EnvironmentSkinProduct.h"
#include "game/store/PeopleSkinProduct.h"
#include "game/store/SkinApplier.h"
#include "game/store/StoreController.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/bridge/AppManager.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/bridge/KitServices.h"
#include "kit/core/RecordManager.h"

namespace {

// Ids count from 0 and reported numbers from 1, so id 0 is sent as "1".
std::string LevelNumberText() {
    return std::to_string(GameController::CurrentLevelId() + 1);
}

bool TesterBuild() {
    const Vantor::BuildConfig* build = Vantor::KitServices::Build();
    return build != nullptr && build->IsGMEnabled;
}

// What the store calls when a bought or selected product applies itself.
class FlowSkinApplier final : public Brenvale::SkinApplier {
public:
    void SetCarSkin(Brenvale::CarSkinProduct& p) override { GameController::SetCarSkin(&p); }
    void SetEnvironmentSkin(Brenvale::EnvironmentSkinProduct& p) override {
        GameController::SetEnvironmentSkin(&p);
    }
    void SetPeopleSkin(Brenvale::PeopleSkinProduct& p) override {
        GameController::SetPeopleSkin(&p);
    }
    void SetParticleSkin(Brenvale::CarParticleProduct& p) override {
        GameController::SetParticleSkin(&p);
    }
};

// The store is given this object's address, so it has to outlive any one controller.
FlowSkinApplier skinApplier;

}  // namespace

// ---- component life -------------------------------------------------------------------------

void GameController::Awake() {
    // The hooks capture nothing and call static operations, so they hold no pointer to this
    // component.
    FlowHooks::Bind({
        .finishLevel = [] { FinishLevel(); },
        .openDefeatPage = [] { UIPages::Open(UIPages::Page::Defeat); },
        .nextLevel = [](bool withTransition) { NextLevel(withTransition); },
        .skipLevel = [] { SkipLevel(); },
        .firstLevelDev = [] { FirstLevelDev(); },
        .prevLevelDev = [] { PrevLevelDev(); },
    });
    // Must come before CheckLoginDay, which reads and changes the record.
    Vantor::RecordManager::Init();
    CheckLoginDay();
    // Overlays that stay open for the whole game.
    UIPages::Open(UIPages::Page::FlyCoin);
    UIPages::Open(UIPages::Page::Emoji);
}

void GameController::OnEnable() {
    // The lambda captures this, so the subscription must not outlive the component; OnDisable ends
    // it with the id kept here.
    productSelectedListener_ = Brenvale::StoreController::OnProductSelected.Subscribe(
        [this](Brenvale::StoreProduct& product) { OnProductSelected(&product); });
    Brenvale::StoreController::SetSkinApplier(&skinApplier);
}

void GameController::OnDisable() {
    Brenvale::StoreController::OnProductSelected.Unsubscribe(productSelectedListener_);
    productSelectedListener_ = 0;
    // An applier that someone else has set in the meantime is left in place.
    if (Brenvale::StoreController::Applier() == &skinApplier) {
        Brenvale::StoreController::SetSkinApplier(nullptr);
    }
}

void GameController::OnDestroy() {
    if (instance == this) SetInstance(nullptr);
}

void GameController::Start() {
    SetInstance(this);
    // Settled before the level is chosen, because AdvanceCounters can change the ActualLevelId
    // passed to StartLevel below.
    SettlePaidLevel();
    ReadSelectedProducts();
    LevelController::Init();
    StartLevel(ActualLevelId(), true);
    StartStage = true;
    WinStage = false;
    // Vertical sync (one display refresh per frame) is the window's own default.
    StartGame();
}

void GameController::Update() {
    // Escape is the phone's back key; the store and then the desktop's panels take it first.
    const bool escape = engine::Input::GetKeyDown(engine::Key::Escape);
    const bool storeTook = escape && backKeyTaken && backKeyTaken();
    // Called every frame when set, unlike the store's handler. Its argument is true only for an
    // Escape the store did not take.
    const bool desktopTook = desktopKeys && desktopKeys(escape && !storeTook);
    if (escape && !storeTook && !desktopTook) Vantor::AppManager::ExitGame();
    // Needs a tester build and a level neither won nor lost. FinishLevel raises WinStage, so a
    // second press cannot finish the same level again.
    if (engine::Input::GetKeyDown(SKIP_KEY) && TesterBuild() &&
        LevelController::CurrentLevel() != nullptr && !WinStage && !LevelFailed &&
        !UIPages::IsOpened(UIPages::Page::Defeat)) {
        SkipLevel();
    }
}

void GameController::ReadSelectedProducts() {
    using Brenvale::StoreController;
    using Brenvale::StoreProductType;
    // dynamic_cast gives nullptr for an absent selection or a product of another class, so each of
    // these four fields may be null afterwards.
    characterSkinProduct = dynamic_cast<Brenvale::CarSkinProduct*>(
        StoreController::GetSelectedProduct(StoreProductType::CharacterSkin));
    environmentSkinProduct = dynamic_cast<Brenvale::EnvironmentSkinProduct*>(
        StoreController::GetSelectedProduct(StoreProductType::EnvironmentSkin));
    peopleSkinProduct = dynamic_cast<Brenvale::PeopleSkinProduct*>(
        StoreController::GetSelectedProduct(StoreProductType::PeopleSkin));
    carParticleProduct = dynamic_cast<Brenvale::CarParticleProduct*>(
        StoreController::GetSelectedProduct(StoreProductType::CharacterParticleSkin));
}

// ---- level life cycle -----------------------------------------------------------------------

const Level* GameController::LookUpLevel(int32_t index) {
    // With 10 levels, a stored index of 12 logs the range 0..9, stores 0 and plays entry 0. The
    // result can still be null if that entry is damaged too.
    const ::LevelDatabase* db = LevelDatabase();
    if (db == nullptr || db->LevelsCount() == 0) {
        engine::Log::Error(
            "GameController: the level database has no levels; level index {} "
            "cannot be played",
            index);
        return nullptr;
    }
    if (const Level* level = db->GetLevel(index)) return level;
    // A stored index beyond the database (it shrank with an update, or the entry is damaged):
    // play the first level and store that, keeping the player's level count.
    engine::Log::Error(
        "GameController: stored ActualLevelID {} is outside the level database "
        "(0..{}); playing level index 0 instead",
        index, db->LevelsCount() - 1);
    if (ActualLevelId() != 0) SetActualLevelId(0);
    return db->GetLevel(0);
}

void GameController::StartLevel(int32_t index, bool withLogo) {
    UIPages::Open(UIPages::Page::Main);
    const Level* level = LookUpLevel(index);
    if (withLogo) {
        LevelController::InitLevelWithLogo(level);
    } else {
        LevelController::InitLevel(level);
    }
    CameraController::Init(level);
    Vantor::AnalyticsManager::OnLevelStart(LevelNumberText(), "");
}

void GameController::StartGame() {
    // While this stays false, later StartLevel calls that pass it as withLogo take the plain
    // InitLevel path.
    StartStage = false;
    LevelController::LoadObstaclesAndCars();
    CameraController::ChangeAngleToGamePosition(LevelController::CurrentLevel());
}

void GameController::StartLevelWithTransition(int32_t index) {
    UIPages::Open(UIPages::Page::Main);
    const Level* level = LookUpLevel(index);
    LevelController::InitLevelWithTransition(level);
    Vantor::AnalyticsManager::OnLevelStart(LevelNumberText(), "");
    CameraController::Init(level);
    // These flags belong to the level just left. Kept raised, WinStage or LevelFailed would block
    // the tester's skip key, and IsRewardVideoPlayed would hold back the next end-of-level ad.
    WinStage = false;
    Vantor::AdsManager::IsRewardVideoPlayed = false;
    LevelFailed = false;
}

void GameController::FinishLevel() {
    WinStage = true;
    UIPages::Close(UIPages::Page::Main);
    if (winEffect) winEffect();
    // The settle page waits for the win particles. The lambda captures nothing, so the delay does
    // not depend on a controller staying alive.
    Brenvale::Tween::DelayedCall(ParticleDuration(), [] { UIPages::Open(UIPages::Page::Settle); });
    Vantor::AnalyticsManager::OnLevelWin(LevelNumberText(), "");
    GameAudioController::VibrateLevelFinish();
    LevelPassedNum += 1;
}

void GameController::NextLevel(bool withTransition) {
    // Comes before the counters move, because the ad rule works from the id of the level just
    // finished.
    ShowEndInterAd();
    CalculateNextLevel(withTransition);
}

bool GameController::ShowEndInterAd() {
    const Vantor::AdSceneConfig& scenes = Vantor::AdSceneConfig::Loaded();
    // A value below 1 counts as not set: the app's setting is asked first, then the default
    // applies. end_fre is a divisor below, so zero must not get through.
    if (end < 1) end = Vantor::AppManager::GetInt(scenes.VideoEndLevelThresholdKey);
    if (end_fre < 1) end_fre = Vantor::AppManager::GetInt(scenes.VideoEndFrequencyKey);
    if (end < 1) end = DEFAULT_END;
    if (end_fre < 1) end_fre = DEFAULT_END_FRE;

    const int32_t passed = CurrentLevelId();
    // With end 3 and end_fre 2, passed 2 gives 0 % 2, an ad after level number 3; passed 3 gives
    // 1, no ad; passed 4 gives 2 % 2, an ad after number 5.
    if (passed + 1 < end) return false;
    if ((passed - end + 1) % end_fre != 0) return false;
    // A reward video already played takes the place of this ad.
    if (Vantor::AdsManager::IsRewardVideoPlayed) return false;
    Vantor::AdsManager::ShowInterVideo(scenes.InterLevelFinish, scenes.InterLevelFinish, false);
    return true;
}

void GameController::CalculateNextLevel(bool withTransition) {
    // The counters move first, so that the checkpoint includes them and ActualLevelId below
    // already names the next level.
    AdvanceCounters();
    UITouchHandler::CanReplay = false;
    // A resting point: the journal folded in and the store's second generation taken, and the
    // allocator's free pages handed back (glibc keeps them resident otherwise).
    engine::Prefs::Checkpoint();
    engine::ProcessMemory::TrimHeap();
    if (withTransition) {
        StartLevelWithTransition(ActualLevelId());
    } else {
        StartLevel(ActualLevelId(), StartStage);
    }
}

void GameController::SettlePaidLevel() {
    if (!engine::Prefs::HasKey(PAID_LEVEL_KEY)) return;
    // The marker holds the id of a level already paid out. Marker 7 with current id 7 means the
    // move to 8 never happened, so it is made now and level 7 is not played for a second payout.
    // Any other value is stale and is just removed.
    const int32_t paid = engine::Prefs::GetInt(PAID_LEVEL_KEY, -1);
    if (paid == CurrentLevelId()) {
        engine::Log::Warning(
            "GameController: level {} was paid but the game stopped before moving on; moving on "
            "now",
            paid + 1);
        AdvanceCounters();
    } else {
        engine::Prefs::DeleteKey(PAID_LEVEL_KEY);
    }
}

void GameController::AdvanceCounters() {
    // The counter move and the end of the payout marker land in one commit.
    const engine::Prefs::Batch batch;
    engine::Prefs::DeleteKey(PAID_LEVEL_KEY);
    // The addition saturates before the cap is applied, so an id at the int32 maximum cannot wrap
    // to a negative number.
    const int32_t next = std::min(SaturatingAdd(CurrentLevelId(), 1), MAX_LEVEL_ID);
    SetCurrentLevelId(next);
    const ::LevelDatabase* db = LevelDatabase();
    const int32_t count = db ? db->LevelsCount() : 0;
    // With 10 levels, ids up to 9 play the entry of the same index and id 10 is the first to draw.
    // Without any levels the actual id is left alone.
    if (next < count) {
        SetActualLevelId(next);
    } else if (count == 1) {
        // Nothing else to draw: the only level is played again.
        SetActualLevelId(0);
    } else if (count > 1) {
        // Every level has been passed once: a random one, never the one just played. Drawing
        // from the other count - 1 levels is the same uniform choice without the retry loop.
        const int32_t previous = ActualLevelId();
        // With 5 levels and previous 2 the draw is 0..3: 0 and 1 stand, while 2 and 3 become 3 and
        // 4, so 2 cannot come up.
        int32_t drawn = engine::Random::Range(0, count - 1);
        if (previous >= 0 && previous < count && drawn >= previous) ++drawn;
        SetActualLevelId(drawn);
    }
}

// ---- replays and skip -----------------------------------------------------------------------

void GameController::ReplayLevel() {
    if (!LevelController::isReplaying) LevelController::ReplayLevel();
}

void GameController::ReplayLevelRetry() {
    if (!LevelController::isReplaying) LevelController::ReplayLevelRetry();
}

void GameController::SkipLevel() {
    // The frame task runs on the controller; without one the level is still finished, only this
    // task is left out.
    if (instance != nullptr) instance->StartFrameTask(LevelObjectsSpawner::HideBounceCars());
    LevelController::FinishLevel();
    FinishLevel();
}

// ---- store selection ----------------------------------------------------------------------

void GameController::OnProductSelected(Brenvale::StoreProduct* product) {
    if (product == nullptr) return;
    using Brenvale::StoreProductType;
    // The type picks the case and the cast confirms the class, so a product whose class does not
    // match its type is ignored.
    switch (product->type) {
        case StoreProductType::CharacterSkin:
            if (auto* p = dynamic_cast<Brenvale::CarSkinProduct*>(product)) SetCarSkin(p);
            break;
        case StoreProductType::EnvironmentSkin:
            if (auto* p = dynamic_cast<Brenvale::EnvironmentSkinProduct*>(product)) {
                SetEnvironmentSkin(p);
            }
            break;
        case StoreProductType::PeopleSkin:
            if (auto* p = dynamic_cast<Brenvale::PeopleSkinProduct*>(product)) SetPeopleSkin(p);
            break;
        case StoreProductType::CharacterParticleSkin:
            if (auto* p = dynamic_cast<Brenvale::CarParticleProduct*>(product)) SetParticleSkin(p);
            break;
    }
}

// ---- developer navigation -------------------------------------------------------------------

void GameController::PreviousLevel() {
    // Both ids end up equal: entry 4 drawn after 30 levels sets both to 3, so the progress count
    // drops as well. At entry 0 neither changes and that level starts again.
    if (ActualLevelId() > 0) {
        SetActualLevelId(ActualLevelId() - 1);
        SetCurrentLevelId(ActualLevelId());
    }
    StartLevel(ActualLevelId(), StartStage);
}

void GameController::FirstLevel() {
    SetActualLevelId(0);
    SetCurrentLevelId(0);
    inColliderCar = 0;
    StartLevel(0, StartStage);
}

void GameController::PrevLevelDev() {
    LevelController::DestroyLevel();
    PreviousLevel();
}

void GameController::FirstLevelDev() {
    LevelController::DestroyLevel();
    FirstLevel();
}

// ---- hooks ----------------------------------------------------------------------------------

int GameController::TodayDayOfMonth() {
    // A set source replaces the clock. Otherwise the result is 1 to 31 in the local time zone, so
    // the day changes at local midnight.
    if (dayOfMonthSource) return dayOfMonthSource();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

void GameController::CheckLoginDay() {
    const int today = TodayDayOfMonth();
    auto& record = Vantor::RecordManager::Data;
    // Several starts on one day count once. A stored 31 against today's 1 differs, so a change of
    // month counts as a new login day.
    if (record.day == today) return;
    record.loginDayNum += 1;
    record.day = today;
    Vantor::RecordManager::Save();
}

// Start and OnDestroy both go through here, so the pointer and the scene binding change together.
void GameController::SetInstance(GameController* controller) {
    instance = controller;
    BindScene(controller);
}

void GameController::ForgetSceneObjects() {
    instance = nullptr;
    ForgetSceneState();
}

void GameController::ResetSharedState() {
    ForgetSceneObjects();
    ResetRunFlags();
    LevelPassedNum = 0;
    // Zero counts as not set, so the next ShowEndInterAd asks for both settings again.
    end = 0;
    end_fre = 0;
}
