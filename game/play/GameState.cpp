/*
 * Reads the scene's fields through one shared pointer and the counters straight from the
 * preference store, so no counter is cached here. Selecting a product keeps one order: remember
 * the pointer, store its id, then rebuild the pools or objects that show it. The run flags decide
 * whether a selection also respawns the running level. Coin changes meet in one saturating sum,
 * and the level payout wraps them in a preference batch.
 */
#include "game/play/GameState.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/Prefs.h"
#include "game/persistence/PrefsSettings.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/LevelPoolHandler.h"
#include "game/store/CarParticleProduct.h"
#include "game/store/CarSkinProduct.h"
#include "game/store/EnvironmentSkinProduct.h"
#include "game/store/PeopleSkinProduct.h"

using Brenvale::Key;
using Brenvale::PrefsSettings;

// ---- read-only properties -------------------------------------------------------------------

const ::GameConfigurations* GameState::GameConfigurations() {
    // The pointer is borrowed from the scene's shared_ptr, so callers must expect nullptr and not
    // keep it beyond the scene.
    return scene_ ? scene_->gameConfigurations.get() : nullptr;
}

const ::LevelDatabase* GameState::LevelDatabase() {
    return scene_ ? scene_->levelDatabase.get() : nullptr;
}

float GameState::ParticleDuration() {
    return scene_ ? scene_->particleDuration : 1.0f;
}

const std::string& GameState::ArrowTemplate() {
    // Static, because the function returns a reference and a local string would be gone by then.
    static const std::string none;
    return scene_ ? scene_->arrowTemplate : none;
}

// ---- stored counters ------------------------------------------------------------------------

int32_t GameState::CurrentLevelId() {
    // The level shown is this + 1, which must fit too (a store edited by hand may hold more).
    return std::min(PrefsSettings::GetInt(Key::CurrentLevelID), MAX_LEVEL_ID);
}
// Stores the value as given; the cap at MAX_LEVEL_ID is applied on reading.
void GameState::SetCurrentLevelId(int32_t v) {
    PrefsSettings::SetInt(Key::CurrentLevelID, v);
}
int32_t GameState::ActualLevelId() {
    return PrefsSettings::GetInt(Key::ActualLevelID);
}
void GameState::SetActualLevelId(int32_t v) {
    PrefsSettings::SetInt(Key::ActualLevelID, v);
}
int32_t GameState::CarsSkinId() {
    return PrefsSettings::GetInt(Key::CarSkinID);
}
void GameState::SetCarsSkinId(int32_t v) {
    PrefsSettings::SetInt(Key::CarSkinID, v);
}
int32_t GameState::EnvironmentSkinId() {
    return PrefsSettings::GetInt(Key::EnvironmentSkinID);
}
void GameState::SetEnvironmentSkinId(int32_t v) {
    PrefsSettings::SetInt(Key::EnvironmentSkinID, v);
}
int32_t GameState::PeopleSkinId() {
    return PrefsSettings::GetInt(Key::PeopleSkinID);
}
void GameState::SetPeopleSkinId(int32_t v) {
    PrefsSettings::SetInt(Key::PeopleSkinID, v);
}
int32_t GameState::CarParticleSkinId() {
    return PrefsSettings::GetInt(Key::CarParticleSkinID);
}
void GameState::SetCarParticleSkinId(int32_t v) {
    PrefsSettings::SetInt(Key::CarParticleSkinID, v);
}
int32_t GameState::CoinsCount() {
    return PrefsSettings::GetInt(Key::CoinsCountID);
}
void GameState::SetCoinsCount(int32_t v) {
    PrefsSettings::SetInt(Key::CoinsCountID, v);
}

// ---- coins and skins ------------------------------------------------------------------------

int32_t GameState::SaturatingAdd(int32_t a, int64_t b) {
    // Summed in 64 bits so the overflow can be seen: 2147483647 + 1 gives 2147483648, which the
    // clamp brings back to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void GameState::CollectCoins(int32_t amount) {
    SetCoinsCount(SaturatingAdd(CoinsCount(), amount));
}

void GameState::SpendCoins(int32_t amount) {
    // Widened before the minus sign, since the lowest int32 has no positive counterpart in 32
    // bits. A balance of 50 less 80 is stored as -30.
    SetCoinsCount(SaturatingAdd(CoinsCount(), -static_cast<int64_t>(amount)));
}

void GameState::PayLevel(int32_t amount) {
    // Must stay a named local that outlives both writes; an unnamed temporary would end before the
    // first one.
    const engine::Prefs::Batch batch;
    CollectCoins(amount);
    engine::Prefs::SetInt(PAID_LEVEL_KEY, CurrentLevelId());
}

void GameState::SetCarSkin(Brenvale::CarSkinProduct* product) {
    if (product == nullptr) return;
    // Pointer and id are set before the pools are touched, so whatever reads the selection during
    // the rebuild sees the new skin.
    characterSkinProduct = product;
    SetCarsSkinId(product->id);
    LevelPoolHandler::DeleteMovablesPools();
    LevelPoolHandler::InitMovablePools();
    LevelPoolHandler::RebuildParticlePool();
    // Cars come back from the level record, on their starting cells.
    if (!StartStage && !LevelObjectsSpawner::IsMovablesEmpty())
        LevelObjectsSpawner::SpawnCars(true);
}

void GameState::SetEnvironmentSkin(Brenvale::EnvironmentSkinProduct* product) {
    if (product == nullptr) return;
    environmentSkinProduct = product;
    SetEnvironmentSkinId(product->id);
    LevelController::ResetEnvironment();
    LevelPoolHandler::DeleteObstaclePools();
    LevelPoolHandler::InitObstaclePools();
    // With StartStage set or no movables in the level, only the environment and the pools change
    // and nothing is spawned.
    if (!StartStage && !LevelObjectsSpawner::IsMovablesEmpty()) {
        LevelObjectsSpawner::SpawnObstacles(true);
    }
}

void GameState::SetPeopleSkin(Brenvale::PeopleSkinProduct* product) {
    if (product == nullptr) return;
    peopleSkinProduct = product;
    SetPeopleSkinId(product->id);
    // Id 21 gives child index 2. People products need ids from 19 up, or the index turns negative.
    LevelObjectsSpawner::ChangePeopleSkin(PeopleSkinId() - PEOPLE_SKIN_FIRST_ID);
}

void GameState::SetParticleSkin(Brenvale::CarParticleProduct* product) {
    if (product == nullptr) return;
    carParticleProduct = product;
    SetCarParticleSkinId(product->id);
    LevelPoolHandler::RebuildParticlePool();
}

// ---- resets ---------------------------------------------------------------------------------

void GameState::ForgetSceneState() {
    // Drops the pointers without deleting anything. The stored skin ids stay, and the scene
    // properties return their defaults until BindScene is called again.
    scene_ = nullptr;
    characterSkinProduct = nullptr;
    environmentSkinProduct = nullptr;
    peopleSkinProduct = nullptr;
    carParticleProduct = nullptr;
}

// Leaves stored counters, selected products and the bound scene alone.
void GameState::ResetRunFlags() {
    StartStage = false;
    WinStage = false;
    canReSetLevel = true;
    inColliderCar = 0;
    LevelFailed = false;
}
