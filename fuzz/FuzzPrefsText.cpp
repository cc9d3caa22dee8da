// The typed preferences read back from text entries (booleans, 64-bit integers, doubles,
// date-times, texts), and from entries of the wrong kind: every key of the shipped asset gets
// the input as its stored text, then Load runs.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/prefs/Prefs.h"
#include "game/persistence/Key.h"
#include "game/persistence/PrefsSettings.h"
#include "kit/core/GameSettingsPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    static const auto asset = Brenvale::PrefsSettings::LoadAsset();
    if (!asset) return 0;
    const std::string text(fuzz_support::Bytes(data, size));
    engine::Prefs::Close();  // a fresh in-memory store
    for (int n = 0; n < Brenvale::KEY_COUNT; ++n) {
        engine::Prefs::SetString(
            std::string(Brenvale::PrefsSettings::PREFS_PREFIX) +
                std::string(Brenvale::KeyName(static_cast<Brenvale::Key>(n))),
            text);
    }
    Brenvale::PrefsSettings::Init(asset);
    (void)Vantor::GameSettingsPrefs::ParseDateTime(text);
    return 0;
}
