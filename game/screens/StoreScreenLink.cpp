/*
 * Keeps one set of store screen callbacks and forwards calls to whichever of them are set,
 * checking each before the call.
 */
#include "game/screens/StoreScreenLink.h"

#include "engine/core/Log.h"

namespace {

StoreScreenLink::Screen& Bound() {
    // A function-local static is created on first use, so Bind works however early it is called.
    static StoreScreenLink::Screen screen;
    return screen;
}

}  // namespace

void StoreScreenLink::Bind(Screen screen) {
    Bound() = std::move(screen);
}

void StoreScreenLink::OpenStore() {
    if (Bound().openStore) {
        Bound().openStore();
    } else {
        engine::Log::Warning("StoreScreenLink: there is no store screen to open");
    }
}

bool StoreScreenLink::IsShowing() {
    return Bound().isShowing && Bound().isShowing();
}

void StoreScreenLink::CloseStoreButton() {
    if (Bound().closeStoreButton) Bound().closeStoreButton();
}

void StoreScreenLink::CloseIfShowing() {
    if (IsShowing()) CloseStoreButton();
}
