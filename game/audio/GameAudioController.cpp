/*
 * Plays sound and vibration cues through the kit's managers, reading clip names and vibration
 * settings from the configuration at each call. The cues are static and do not use the instance,
 * which only records the component that woke last; Awake also starts the music. Three separate
 * times gate the short vibration, bounce spawn and bounce hide cues, so one kind does not hold
 * back another.
 */
#include "game/audio/GameAudioController.h"

#include <limits>
#include <random>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/core/Tween.h"
#include "game/model/ConfigManager.h"
#include "game/persistence/Key.h"
#include "game/persistence/PrefsSettings.h"
#include "kit/audio/AudioManager.h"
#include "kit/audio/VibrateManager.h"

namespace {

// Lets the first cue through: any time minus negative infinity is infinite, which is not below
// CUE_GAP.
constexpr double NEVER = -std::numeric_limits<double>::infinity();

engine::Ref<GameAudioController> instance;
double lastVibrationTime = NEVER;
double lastBounceSpawnSound = NEVER;
double lastBounceHideSound = NEVER;

// The music pick has its own stream: the game's seeded stream decides play, and drawing from
// it here would change every run that follows.
engine::Rng& MusicRng() {
    static engine::Rng rng(std::random_device{}());
    return rng;
}

// True (and the gate's time taken) when at least CUE_GAP has passed since the last accepted cue.
bool PassGate(double& last) {
    const double now = engine::Time::TimeSinceStart();
    // With cues at 1.00, 1.05 and 1.08 s, the second is refused and leaves the stored time alone,
    // so the third, 0.08 s after the first, passes.
    if (now - last < GameAudioController::CUE_GAP) return false;
    last = now;
    return true;
}

const AudioConfig* Config() {
    return ConfigManager::AudioConfig();
}

}  // namespace

GameAudioController* GameAudioController::Instance() {
    return instance.Get();
}

const engine::AudioClip* GameAudioController::Clip(const std::string& name) {
    return name.empty() ? nullptr : engine::AudioClips::Find(name);
}

engine::AudioSource* GameAudioController::PlaySound(std::string AudioConfig::*clip, float volume,
                                                    float pitch) {
    const AudioConfig* config = Config();
    return Vantor::AudioManager::PlaySound(config ? Clip(config->*clip) : nullptr, volume, pitch);
}

void GameAudioController::VibrateShort() {
    // The gap is taken whether or not vibration is on.
    if (!PassGate(lastVibrationTime)) return;
    if (!Vantor::VibrateManager::IsVibrateEnabled()) return;
    if (const AudioConfig* config = Config())
        Vantor::VibrateManager::Vibrate(config->shortVibration);
}

// Neither checks nor takes the short vibration's gate.
void GameAudioController::VibrateLevelFinish() {
    if (!Vantor::VibrateManager::IsVibrateEnabled()) return;
    if (const AudioConfig* config = Config())
        Vantor::VibrateManager::Vibrate(config->longVibration);
}

void GameAudioController::PlayButtonAudio() {
    PlaySound(&AudioConfig::buttonSound, 1.0f, 1.0f);
}

void GameAudioController::PlayBounceSpawn(float pitch) {
    // Tested before the gate, so a call at zero volume does not use up the gap.
    if (Brenvale::PrefsSettings::GetFloat(Brenvale::Key::Volume) == 0.0f) return;
    if (!PassGate(lastBounceSpawnSound)) return;
    PlaySound(&AudioConfig::bounceSpawnAudioClip, 1.0f, pitch);
}

void GameAudioController::PlayBounceHide(float pitch) {
    if (!PassGate(lastBounceHideSound)) return;
    PlaySound(&AudioConfig::bounceHideAudioClip, 1.0f, pitch);
}

void GameAudioController::PlayHornShortAudio() {
    PlaySound(&AudioConfig::obstacleHitAudioClip, 1.0f, 1.0f);
    // The second clip is looked up when the delay ends, and the lambda captures nothing, so it
    // does not depend on a living component.
    Brenvale::Tween::DelayedCall(
        HORN_DELAY, [] { PlaySound(&AudioConfig::hornShort, 1.0f, 1.0f); }, false,
        Brenvale::TweenType::Frame);
}

void GameAudioController::PlayFinishAudio() {
    const GameConfig* game = ConfigManager::GameConfig();
    PlaySound(&AudioConfig::finishAudioClip, game ? game->passVolumePercentage : 1.0f, 1.0f);
}

void GameAudioController::Reset() {
    instance.Reset();
    // If game time starts again from zero, a kept time of 50 s would refuse cues until about 50.07
    // s.
    lastVibrationTime = NEVER;
    lastBounceSpawnSound = NEVER;
    lastBounceHideSound = NEVER;
}

void GameAudioController::Awake() {
    instance = this;
    const AudioConfig* config = Config();
    const GameConfig* game = ConfigManager::GameConfig();
    Vantor::AudioManager::PlayMusic(config ? Clip(config->GetRandomMusic(MusicRng())) : nullptr,
                                    game ? game->bgmVolumePercentage : 1.0f);
    // The music just started is silenced at once while music is switched off.
    if (!Vantor::AudioManager::IsMusicEnabled()) Vantor::AudioManager::ReleaseMusic();
}

void GameAudioController::OnDestroy() {
    // An older component destroyed after a newer one has woken must not clear the newer one's
    // reference.
    if (instance.Get() == this) instance.Reset();
}
