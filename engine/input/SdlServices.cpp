/*
 * Implements the haptics and desktop backends and the locale query on SDL. Each backend acquires
 * its SDL resources late, the controller at a rumble and a cursor when first shown, keeps them for
 * reuse and releases them in its destructor. The backends must therefore be destroyed before SDL
 * itself is shut down.
 */
#include "engine/input/SdlServices.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

class SdlHaptics final : public HapticsBackend {
public:
    // A failed start is remembered: Rumble then does nothing, and the destructor does not quit a
    // subsystem it never started.
    SdlHaptics() : ready_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
    ~SdlHaptics() override {
        // The controller must be closed while its subsystem is still running.
        if (controller_) SDL_GameControllerClose(controller_);
        if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void Rumble(int milliseconds) override {
        if (!ready_ || !Attach()) return;
        // Strength runs to 0xFFFF, so both motors get about three quarters of full power.
        SDL_GameControllerRumble(controller_, 0xC000, 0xC000, static_cast<Uint32>(milliseconds));
    }

private:
    // The open controller, or the first attached one (controllers come and go).
    bool Attach() {
        if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
        // The handle of an unplugged controller stays allocated, so it is closed before another is
        // sought.
        if (controller_) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            controller_ = SDL_GameControllerOpen(i);
            // If opening fails, the next device is tried.
            if (controller_) return true;
        }
        return false;
    }

    bool ready_ = false;
    SDL_GameController* controller_ = nullptr;
};

class SdlDesktop final : public DesktopBackend {
public:
    ~SdlDesktop() override {
        for (SDL_Cursor* c : cursors_) {
            if (c) SDL_FreeCursor(c);
        }
    }
    void SetCursor(CursorShape shape) override {
        // The shape's value is the index, so CursorShape values must stay below the array's size
        // of 2.
        const auto i = static_cast<size_t>(shape);
        if (!cursors_[i]) {
            cursors_[i] = SDL_CreateSystemCursor(shape == CursorShape::Hand ? SDL_SYSTEM_CURSOR_HAND
                                                                            : SDL_SYSTEM_CURSOR_ARROW);
        }
        // If creation failed, the current cursor stays and the next call tries again.
        if (cursors_[i]) SDL_SetCursor(cursors_[i]);
    }
    bool OpenUrl(std::string_view url) override {
        if (url.empty()) return false;
        // SDL needs a NUL-terminated string, which a string_view does not promise.
        if (SDL_OpenURL(std::string(url).c_str()) == 0) return true;
        Log::Warning("Desktop: could not open {}: {}", url, SDL_GetError());
        return false;
    }

private:
    SDL_Cursor* cursors_[2] = {nullptr, nullptr};
};

}  // namespace

std::unique_ptr<HapticsBackend> CreateSdlHaptics() {
    return std::make_unique<SdlHaptics>();
}

std::unique_ptr<DesktopBackend> CreateSdlDesktop() {
    return std::make_unique<SdlDesktop>();
}

}  // namespace engine

namespace engine {

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> locales;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (list == nullptr) return locales;
    // The list ends at an entry without a language. "en" with country "GB" gives "en_GB", and
    // without a country just "en". The strings are copied because SDL_free releases the whole
    // list.
    for (const SDL_Locale* l = list; l->language != nullptr; ++l) {
        std::string locale = l->language;
        if (l->country != nullptr) locale += std::string("_") + l->country;
        locales.push_back(std::move(locale));
    }
    SDL_free(list);
    return locales;
}

}  // namespace engine
