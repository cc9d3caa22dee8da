// PrefsSettings: the game's typed preference store. Each Key has one value type and a default
// from the data asset (content/PrefsSettings.json); values are held in memory for reading and
// written through to the platform store as "settings_" + key name on every change.
//
// Sections: asset (fields, loading), installation, typed access, entry names.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/persistence/FieldType.h"
#include "game/persistence/Key.h"
#include "game/persistence/SettingInfo.h"
#include "game/persistence/SettingsContainer.h"
#include "kit/core/GameSettingsPrefs.h"

namespace Brenvale {

class PrefsSettings {
public:
    static constexpr std::string_view PREFS_PREFIX = "settings_";
    // The asset path of the game's preference asset.
    static constexpr std::string_view ASSET_PATH = "PrefsSettings";

    // A getter or setter used with a key of another value type.
    struct TypeError : std::logic_error {
        TypeError() : std::logic_error("Incorrect settings type") {}
    };

    SettingsContainer settings;

    // ---- asset ---------------------------------------------------------------------------
    // Reads an asset; throws engine::ResourceError naming `source`, the field and the value.
    static PrefsSettings FromJson(const nlohmann::json& json, std::string_view source);
    // The data asset at `path` through engine::Resources; throws engine::ResourceError.
    static std::shared_ptr<PrefsSettings> LoadAsset(std::string_view path = ASSET_PATH);

    // ---- installation --------------------------------------------------------------------
    // The installed store; every static operation goes through it and fails without one.
    static inline std::shared_ptr<PrefsSettings> prefsSettings;
    // Installs the asset, then Load.
    static void Init(std::shared_ptr<PrefsSettings> asset);
    // Fills every value from the platform store or from its default; writes nothing. A stored
    // entry that does not read as the key's type is logged (key and value) and the default is
    // used; the entry itself is left untouched.
    static void Load();
    // Writes every value through again, in key order.
    static void Save();

    // ---- typed access (memory only, except setters write one entry each) -------------------
    static const SettingInfo& GetSettingInfo(Key key);
    static bool HasKey(Key key);
    // Deletes the platform entry; the value in memory stays until the next Load.
    static void RemoveKey(Key key);

    static bool GetBool(Key key);
    static float GetFloat(Key key);
    static std::int32_t GetInt(Key key);
    static std::int64_t GetLong(Key key);
    static std::string GetString(Key key);
    static double GetDouble(Key key);
    static Vantor::DateTime GetDateTime(Key key);

    static void SetBool(Key key, bool value);
    static void SetFloat(Key key, float value);
    static void SetInt(Key key, std::int32_t value);
    static void SetLong(Key key, std::int64_t value);
    static void SetString(Key key, std::string_view value);
    static void SetDouble(Key key, double value);
    static void SetDateTime(Key key, Vantor::DateTime value);
    // Stores the text as the date-time; a text that is not a date-time is refused (logged).
    static void SetDateTime(Key key, std::string_view text);

    // ---- entry names ---------------------------------------------------------------------
    // "settings_" + the key's enumeration name.
    static std::string EntryName(Key key);
};

}  // namespace Brenvale
