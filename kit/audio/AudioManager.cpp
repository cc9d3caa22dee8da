/*
 * Plays sounds and music through one shared pool of players. A request takes the first idle player
 * or creates another, resets it, sets clip and volume, starts it, lists it as active and then
 * tells the listener. The state is static and outlives the manager's object, so dead players are
 * dropped before the lists are used. The sound switch gates both kinds of playback, while the
 * remembered clip lets music resume later.
 */
#include "kit/audio/AudioManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kit/audio/VibrateManager.h"
#include "kit/core/GameSettingsPrefs.h"

namespace Vantor {
namespace {

// The lists hold Refs, which turn empty when a player is destroyed. One player can appear in
// audioSources and in an active list at once.
struct State {
    std::vector<AudioManager::Player> audioSources;
    std::vector<AudioManager::Player> activeSounds;
    std::vector<AudioManager::Player> activeMusic;
    const engine::AudioClip* curMusicClip = nullptr;
    float musicVolumePercentage = 1.0f;
    AudioManager::PlayListener listener;
};

State& Shared() {
    static State state;
    return state;
}

// Players go with their object (a cleared scene); the lists keep only living ones.
void DropDeadPlayers() {
    State& s = Shared();
    const auto dead = [](const AudioManager::Player& p) { return !p; };
    std::erase_if(s.audioSources, dead);
    std::erase_if(s.activeSounds, dead);
    std::erase_if(s.activeMusic, dead);
}

// Players are reused, so without this test the same one would be listed again on each play.
void AddOnce(std::vector<AudioManager::Player>& list, engine::AudioSource* player) {
    if (std::find(list.begin(), list.end(), player) == list.end()) list.emplace_back(player);
}

void Tell(AudioManager::AudioType type, const engine::AudioSource& player) {
    if (const auto& listener = Shared().listener) listener(type, player);
}

}  // namespace

void AudioManager::Init() {
    // Read now, so the first swipe's vibration does not read the setting's store in play.
    VibrateManager::IsVibrateEnabled();
    DropDeadPlayers();
    // Living players mean an earlier call did the work. If their scene was cleared, the list is
    // empty by now and a new set is made.
    if (!Shared().audioSources.empty()) return;
    for (int i = 0; i < INITIAL_PLAYERS; ++i) CreateAudioSource();
}

engine::AudioSource* AudioManager::CreateAudioSource() {
    AudioManager* manager = Instance();
    if (manager == nullptr) return nullptr;  // shutting down
    auto* source = manager->GetGameObject()->AddComponent<engine::AudioSource>();
    SetSourceDefaultSettings(*source, AudioType::Sound);
    Shared().audioSources.emplace_back(source);
    return source;
}

// Takes the first player not playing, in creation order, so the pool grows only when all are busy.
// Returns nullptr only if a new player is needed and the manager is gone.
engine::AudioSource* AudioManager::GetAudioSource() {
    DropDeadPlayers();
    for (const Player& player : Shared().audioSources) {
        if (!player->IsPlaying()) return player.Get();
    }
    return CreateAudioSource();
}

// Clears what the previous use left behind: a player that last looped music would otherwise loop
// the next sound too.
void AudioManager::SetSourceDefaultSettings(engine::AudioSource& source, AudioType type) {
    // The players have no spatial blend, mute or mixer group to reset: they are always
    // two-dimensional, audible and on the one output.
    source.SetLoop(type == AudioType::Music);
    source.SetClip(nullptr);
    source.SetVolume(Volume());
    source.SetPitch(1.0f);
}

engine::AudioSource* AudioManager::PlaySound(const engine::AudioClip* clip, float volumePercentage,
                                             float pitch) {
    if (!IsAudioEnabled()) return nullptr;
    if (clip == nullptr) engine::Log::Warning("[AudioManager]: Audio clip is null");
    engine::AudioSource* source = GetAudioSource();
    if (source == nullptr) return nullptr;
    SetSourceDefaultSettings(*source, AudioType::Sound);
    // A null clip gets an empty name here, since Name() cannot be called on it.
    source->SetClip(clip, clip ? clip->Name() : std::string());
    // The factor scales the base volume: a base of 0.5 and a factor of 0.8 give 0.4.
    source->SetVolume(Volume() * volumePercentage);
    source->SetPitch(pitch);
    source->Play();
    AddOnce(Shared().activeSounds, source);
    Tell(AudioType::Sound, *source);
    return source;
}

void AudioManager::PlayMusic(const engine::AudioClip* clip, float volumePercentage) {
    if (clip == nullptr) {
        engine::Log::Warning("Music is null.");
        return;
    }
    State& s = Shared();
    // Stored before the switch is tested, so music requested while sound is off can still be
    // replayed later. A null clip returns earlier and leaves the remembered one in place.
    s.curMusicClip = clip;
    s.musicVolumePercentage = volumePercentage;
    // Music follows the sound switch here; the music switch acts when it is set.
    if (!IsAudioEnabled()) return;
    engine::AudioSource* source = GetAudioSource();
    if (source == nullptr) return;
    SetSourceDefaultSettings(*source, AudioType::Music);
    source->SetClip(clip, clip->Name());
    source->SetVolume(Volume() * volumePercentage);
    source->Play();
    AddOnce(s.activeMusic, source);
    Tell(AudioType::Music, *source);
}

void AudioManager::ReleaseMusic() {
    // Must come first: the loop dereferences each player without a null test.
    DropDeadPlayers();
    auto& music = Shared().activeMusic;
    while (!music.empty()) {
        engine::AudioSource* player = music.back().Get();
        player->Stop();
        player->SetClip(nullptr);
        music.pop_back();
    }
}

bool AudioManager::IsAudioEnabled() {
    return GameSettingsPrefs::GetBool(AUDIO_ENABLED_KEY, true);
}

void AudioManager::SetIsAudioEnabled(bool enabled) {
    GameSettingsPrefs::SetBool(AUDIO_ENABLED_KEY, enabled);
}

bool AudioManager::IsMusicEnabled() {
    return GameSettingsPrefs::GetBool(MUSIC_ENABLED_KEY, true);
}

void AudioManager::SetIsMusicEnabled(bool enabled) {
    GameSettingsPrefs::SetBool(MUSIC_ENABLED_KEY, enabled);
    if (enabled) {
        // If no music was ever requested, the clip is null and PlayMusic only logs a warning. The
        // replay also overwrites the remembered factor with 1.
        PlayMusic(Shared().curMusicClip, 1.0f);
    } else {
        ReleaseMusic();
    }
}

float AudioManager::Volume() {
    return GameSettingsPrefs::GetFloat(VOLUME_KEY, 1.0f);
}

// Returns the live list, not a copy, so later plays or drops change what the caller sees; do not
// start sounds while iterating over it.
const std::vector<AudioManager::Player>& AudioManager::AudioSources() {
    DropDeadPlayers();
    return Shared().audioSources;
}

const std::vector<AudioManager::Player>& AudioManager::ActiveSounds() {
    DropDeadPlayers();
    return Shared().activeSounds;
}

const std::vector<AudioManager::Player>& AudioManager::ActiveMusic() {
    DropDeadPlayers();
    return Shared().activeMusic;
}

const engine::AudioClip* AudioManager::CurMusicClip() {
    return Shared().curMusicClip;
}

float AudioManager::MusicVolumePercentage() {
    return Shared().musicVolumePercentage;
}

void AudioManager::SetPlayListener(PlayListener listener) {
    Shared().listener = std::move(listener);
}

// Leaves the players themselves and the listener untouched; only the references and the remembered
// music go.
void AudioManager::Reset() {
    State& s = Shared();
    s.audioSources.clear();
    s.activeSounds.clear();
    s.activeMusic.clear();
    s.curMusicClip = nullptr;
    s.musicVolumePercentage = 1.0f;
}

}  // namespace Vantor
