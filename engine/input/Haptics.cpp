/*
 * Passes rumble requests of positive length to the one installed backend and drops them when there
 * is none.
 */
#include "engine/input/Haptics.h"

namespace engine {
namespace {

std::unique_ptr<HapticsBackend>& Backend() {
    static std::unique_ptr<HapticsBackend> backend;
    return backend;
}

}  // namespace

void Haptics::Rumble(int milliseconds) {
    if (milliseconds > 0 && Backend()) Backend()->Rumble(milliseconds);
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    Backend() = std::move(backend);
}

bool Haptics::HasBackend() {
    return Backend() != nullptr;
}

}  // namespace engine
