/*
 * Keeps one callback in a function-local static, built on first use, and forwards each sound cue
 * to it while one is bound.
 */
#include "game/screens/ScreenAudio.h"

namespace {

ScreenAudio::Player& BoundPlayer() {
    static ScreenAudio::Player player;
    return player;
}

}  // namespace

void ScreenAudio::SetPlayer(Player player) {
    BoundPlayer() = std::move(player);
}

bool ScreenAudio::HasPlayer() {
    return static_cast<bool>(BoundPlayer());
}

void ScreenAudio::PlaySound(std::string_view clip, float volume, float pitch) {
    if (const Player& player = BoundPlayer()) player(clip, volume, pitch);
}
