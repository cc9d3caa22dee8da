// GameSettingsPrefs: the kit's cached, typed view of the platform preference store. Every key
// is stored as "settings_" + key; a read caches its result (or the given default) for the rest
// of the process, and a write updates the cache and the store at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor {

// A point in time as the kit keeps it; stored in the preferences as local-time text.
using DateTime = std::chrono::system_clock::time_point;

// Typed kit preferences: bools as 1/0 integers, ints, floats, texts and date-time texts.
class GameSettingsPrefs {
public:
    static constexpr std::string_view PREFS_PREFIX = "settings_";

    // The default argument is used (and cached, not stored) only when nothing is cached yet.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    // A stored text that does not read as a date-time is reported and the default is used; the
    // entry itself is left as it is.
    static DateTime GetDateTime(std::string_view key, DateTime defaultValue);
    static void SetDateTime(std::string_view key, DateTime value);

    // Forgets every cached value, as a new process would (tests, store reopened).
    static void ClearCaches();

    // The platform's default date-time text: local time "yyyy-MM-dd HH:mm:ss" (whole seconds).
    static std::string FormatDateTime(DateTime value);
    // Reads FormatDateTime's form back; nothing when the text is not such a date-time.
    static std::optional<DateTime> ParseDateTime(std::string_view text);
    // Midnight of the local day that holds `value`.
    static DateTime StartOfDay(DateTime value);
};

}  // namespace Vantor
