/*
 * Plays each voice as an OpenAL source and each clip as a buffer that Start uploads on first use.
 * Open and OpenLoopback fill an Impl with device and context and wrap it in an output only once
 * the context is current; on an early return Impl's destructor releases whatever was opened. Voice
 * calls name no context, so they act on whichever one is current. Buffers are found by clip
 * address, so ForgetClip has to run before a clip's address can be reused.
 */
#include "engine/audio/openal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

struct OpenAlOutput::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<ALuint> sources;
    // A value of 0 marks a clip whose upload failed, so later starts neither retry it nor warn
    // again.
    std::unordered_map<const AudioClip*, ALuint> buffers;
    // Limits the warning to one per output, however many voices are refused.
    bool warnedNoSource = false;

    ~Impl() {
        // Without a context there are no sources or buffers to delete, and the device is null when
        // opening it failed.
        if (!context) {
            if (device) alcCloseDevice(device);
            return;
        }
        // Another output may be current; delete our names in our own context.
        ALCcontext* previous = alcGetCurrentContext();
        alcMakeContextCurrent(context);
        for (ALuint source : sources) alSourceStop(source);
        // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
        // attached to a source.
        if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        for (const auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer);
        // The context must not be current when it is destroyed, so the earlier one is restored, or
        // none if that was this one.
        alcMakeContextCurrent(previous == context ? nullptr : previous);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    // Null attributes take the device's defaults. When only making it current fails, the context
    // stays stored and the destructor frees it.
    bool MakeContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) return false;
        alDistanceModel(AL_NONE);  // sources are two-dimensional
        return true;
    }

    // Returns the clip's cached buffer or uploads its samples now; 0 means the clip cannot be
    // played.
    ALuint BufferOf(const AudioClip& clip) {
        const auto it = buffers.find(&clip);
        if (it != buffers.end()) return it->second;
        ALuint buffer = 0;
        // OpenAL keeps an error until it is read, so this drops one left by an earlier unchecked
        // call that would otherwise be blamed on this upload.
        alGetError();
        alGenBuffers(1, &buffer);
        const auto& samples = clip.Samples();
        // The size is in bytes: one second at 22050 Hz is 22050 samples, so 44100 bytes.
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("Audio: the clip \"{}\" could not be loaded into OpenAL", clip.Name());
            if (buffer) alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
        buffers.emplace(&clip, buffer);
        return buffer;
    }
};

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft, and the ALSA library it loads, report their own failures on stderr; the game
// logs one warning of its own instead, unless the user asked for OpenAL's log.
void QuietOpenAlLog() {
    // Both openers call this ahead of their own first OpenAL call, so the level is in the
    // environment before they use the library.
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // ALSA's handler is process-wide; reach it only when the library is installed.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        // A library without this symbol is left with its own handler.
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(IgnoreAlsaError);
        // Kept loaded: the handler must outlive OpenAL's use of the library.
    }
}

}  // namespace

OpenAlOutput::OpenAlOutput(std::unique_ptr<Impl> impl, std::string name, bool loopback)
    : impl_(std::move(impl)), name_(std::move(name)), loopback_(loopback) {}

OpenAlOutput::~OpenAlOutput() = default;

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const std::string& deviceName) {
    QuietOpenAlLog();
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    const std::string shown = deviceName.empty() ? "the default device" : "\"" + deviceName + "\"";
    if (!impl->device) {
        Log::Warning("Audio: {} could not be opened; playing without sound", shown);
        return nullptr;
    }
    // Returning here drops impl, which also closes the device opened above.
    if (!impl->MakeContext(nullptr)) {
        Log::Warning("Audio: no OpenAL context on {}; playing without sound", shown);
        return nullptr;
    }
    const ALCchar* opened = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    // Copies the text, since the string belongs to OpenAL; a null result falls back to a fixed
    // name.
    std::string name = opened ? opened : "OpenAL";
    Log::Info("Audio: OpenAL output on {}", name);
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(impl), std::move(name), false));
}

bool OpenAlOutput::HasLoopback() {
    return alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int sampleRate) {
    QuietOpenAlLog();
    if (!HasLoopback()) {
        Log::Warning("Audio: this OpenAL has no loopback device (ALC_SOFT_loopback)");
        return nullptr;
    }
    // Extension functions are looked up at run time, and either lookup may give null, which the
    // check below turns into a failed open.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto impl = std::make_unique<Impl>();
    impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    impl->device = open ? open(nullptr) : nullptr;
    if (!impl->device || !impl->renderSamples) {
        Log::Warning("Audio: the OpenAL loopback device could not be opened");
        return nullptr;
    }
    // Key and value pairs ended by a 0. Stereo float matches the two floats per frame that Render
    // allocates; HRTF and the limiter are off so neither alters the mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!impl->MakeContext(attributes)) {
        Log::Warning("Audio: no OpenAL context on the loopback device");
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(impl), "loopback", true));
}

void OpenAlOutput::Render(std::vector<float>& out, int frames) {
    // Sized and zeroed before any check, so the early returns leave silence: 480 frames give 960
    // floats, and a negative count gives an empty vector.
    out.assign(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
    // On a device output renderSamples is null, so going on would call through a null pointer.
    if (!UNPARK_ASSERT(loopback_, "Render on a device output; open the loopback device to render"))
        return;
    if (frames <= 0) return;
    impl_->renderSamples(impl_->device, out.data(), frames);
}

int OpenAlOutput::VoiceCount() const {
    return static_cast<int>(impl_->sources.size());
}

int OpenAlOutput::BufferCount() const {
    return static_cast<int>(impl_->buffers.size());
}

// The voice id is the OpenAL source name itself; 0 means no source was available.
VoiceId OpenAlOutput::CreateVoice() {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        if (!impl_->warnedNoSource) {
            Log::Warning("Audio: OpenAL has no more sources; further sounds stay silent");
            impl_->warnedNoSource = true;
        }
        return 0;
    }
    // Relative to the listener at offset zero, so a voice stays centred wherever the listener is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    impl_->sources.push_back(source);
    return source;
}

// An id not in the list, 0 included, is ignored. The last source fills the gap, so the list keeps
// no order.
void OpenAlOutput::DestroyVoice(VoiceId voice) {
    auto& sources = impl_->sources;
    const auto it = std::find(sources.begin(), sources.end(), voice);
    if (it == sources.end()) return;
    alSourceStop(voice);
    alDeleteSources(1, &voice);
    *it = sources.back();
    sources.pop_back();
}

void OpenAlOutput::Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) {
    const ALuint buffer = impl_->BufferOf(clip);
    // OpenAL rejects a new buffer on a playing source, so the voice is stopped before the next
    // line swaps it.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(voice, AL_GAIN, params.volume);
    alSourcef(voice, AL_PITCH, params.pitch);
    alSourcei(voice, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // With buffer 0 the voice was just detached from its old clip, so it stays silent instead of
    // replaying that one.
    if (buffer) alSourcePlay(voice);
}

void OpenAlOutput::Stop(VoiceId voice) {
    alSourceStop(voice);
}

void OpenAlOutput::SetVolume(VoiceId voice, float volume) {
    alSourcef(voice, AL_GAIN, volume);
}

void OpenAlOutput::SetPitch(VoiceId voice, float pitch) {
    alSourcef(voice, AL_PITCH, pitch);
}

void OpenAlOutput::SetLoop(VoiceId voice, bool loop) {
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlOutput::IsSounding(VoiceId voice) const {
    // OpenAL writes nothing for an invalid source, so this starting value makes such a voice read
    // as not sounding. A voice that reaches its end without looping also reads false.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Uses only the clip's address. Voices playing it fall silent but stay usable, and a later Start
// uploads the clip afresh.
void OpenAlOutput::ForgetClip(const AudioClip& clip) {
    const auto it = impl_->buffers.find(&clip);
    if (it == impl_->buffers.end()) return;
    const ALuint buffer = it->second;
    impl_->buffers.erase(it);
    // The upload had failed, so erasing the entry was enough; it also lets the next Start try
    // again.
    if (!buffer) return;
    // A buffer still queued on a source cannot be deleted.
    for (ALuint source : impl_->sources) {
        ALint attached = 0;
        alGetSourcei(source, AL_BUFFER, &attached);
        if (static_cast<ALuint>(attached) != buffer) continue;
        // Stopped first, because the buffer of a playing source cannot be detached.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    alDeleteBuffers(1, &buffer);
}

bool InstallOpenAlOutput(const std::string& deviceName) {
    auto output = OpenAlOutput::Open(deviceName);
    // Read before the move below, which leaves output null.
    const bool on = output != nullptr;
    AudioOutput::Install(std::move(output));
    return on;
}

}  // namespace engine
