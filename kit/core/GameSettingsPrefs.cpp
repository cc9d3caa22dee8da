/*
 * Serves typed preferences from one in-memory map per value type, with engine::Prefs behind them.
 * A getter prefixes the key, looks in the map of its type and asks the store only on a miss; a
 * setter replaces the map entry and then writes the store. Date-times pass through local-time text
 * on their way to and from the store. The maps and the key buffers are shared by all callers
 * without a lock, so calls must not overlap between threads.
 */
#include "kit/core/GameSettingsPrefs.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace Vantor {
namespace {

template <typename T>
using Cache = std::map<std::string, T, std::less<>>;

// Created on first use and kept for the process.
template <typename T>
Cache<T>& CacheOf() {
    // Each T has its own map, so a key must keep one type: after GetBool has cached a key, SetInt
    // on it changes the store and the int map, but GetBool goes on returning the old bool until
    // ClearCaches.
    static Cache<T> cache;
    return cache;
}

std::string StoreKey(std::string_view key) {
    std::string full(GameSettingsPrefs::PREFS_PREFIX);
    full += key;
    return full;
}

// Looks the full key up in the cache of T, or reads it with `read` and caches the result.
template <typename T, typename Read>
T Cached(std::string_view key, Read&& read) {
    // The full key is put together in a buffer kept for the process: a cached read (sounds
    // and vibrations ask on every play) makes no string.
    static std::string full;
    full.assign(GameSettingsPrefs::PREFS_PREFIX);
    full += key;
    auto& cache = CacheOf<T>();
    if (auto it = cache.find(full); it != cache.end()) return it->second;
    const std::string missing = full;  // the buffer is not ours across the read
    T value = read(missing);
    // Defaults are kept as well: if GetInt("x", 5) gets 5 because nothing is stored, a later
    // GetInt("x", 9) also returns 5.
    cache.emplace(missing, value);
    return value;
}

// T is deduced from the argument and picks the map, so a setter must pass exactly the type its
// getter reads.
template <typename T>
void Remember(const std::string& full, T value) {
    CacheOf<T>().insert_or_assign(full, std::move(value));
}

}  // namespace

bool GameSettingsPrefs::GetBool(std::string_view key, bool defaultValue) {
    return Cached<bool>(key, [&](const std::string& full) {
        // Only a stored 1 reads as true; any other integer, such as 2, is false.
        return engine::Prefs::GetInt(full, defaultValue ? 1 : 0) == 1;
    });
}

void GameSettingsPrefs::SetBool(std::string_view key, bool value) {
    const std::string full = StoreKey(key);
    Remember(full, value);
    engine::Prefs::SetInt(full, value ? 1 : 0);
}

std::int32_t GameSettingsPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Cached<std::int32_t>(
        key, [&](const std::string& full) { return engine::Prefs::GetInt(full, defaultValue); });
}

void GameSettingsPrefs::SetInt(std::string_view key, std::int32_t value) {
    const std::string full = StoreKey(key);
    Remember(full, value);
    engine::Prefs::SetInt(full, value);
}

float GameSettingsPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Cached<float>(
        key, [&](const std::string& full) { return engine::Prefs::GetFloat(full, defaultValue); });
}

void GameSettingsPrefs::SetFloat(std::string_view key, float value) {
    const std::string full = StoreKey(key);
    Remember(full, value);
    engine::Prefs::SetFloat(full, value);
}

std::string GameSettingsPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Cached<std::string>(
        key, [&](const std::string& full) { return engine::Prefs::GetString(full, defaultValue); });
}

void GameSettingsPrefs::SetString(std::string_view key, std::string_view value) {
    const std::string full = StoreKey(key);
    // The conversion to std::string matters: a bare string_view would land in a separate map that
    // GetString never looks at.
    Remember(full, std::string(value));
    engine::Prefs::SetString(full, value);
}

DateTime GameSettingsPrefs::GetDateTime(std::string_view key, DateTime defaultValue) {
    return Cached<DateTime>(key, [&](const std::string& full) {
        // The default makes the trip through text as well, so it loses its fraction of a second
        // when nothing is stored.
        const std::string text = engine::Prefs::GetString(full, FormatDateTime(defaultValue));
        if (auto parsed = ParseDateTime(text)) return *parsed;
        // A damaged entry must not stop the game; the entry stays for inspection.
        engine::Log::Error(
            "GameSettingsPrefs: the entry \"{}\" holds \"{}\", which is not a date-time "
            "(yyyy-MM-dd HH:mm:ss); using the default",
            full, text);
        // This default is cached like a good read, so the error is not logged again on each call
        // for the key.
        return defaultValue;
    });
}

void GameSettingsPrefs::SetDateTime(std::string_view key, DateTime value) {
    const std::string full = StoreKey(key);
    // The cached value keeps its fraction of a second, while the stored text holds whole seconds
    // only.
    Remember(full, value);
    engine::Prefs::SetString(full, FormatDateTime(value));
}

// Needs one line for each type the getters cache; a new type left out here would keep stale
// values. The store itself is not touched.
void GameSettingsPrefs::ClearCaches() {
    CacheOf<bool>().clear();
    CacheOf<std::int32_t>().clear();
    CacheOf<float>().clear();
    CacheOf<std::string>().clear();
    CacheOf<DateTime>().clear();
}

std::string GameSettingsPrefs::FormatDateTime(DateTime value) {
    // Floors first because to_time_t may either round or truncate, depending on the library.
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(value));
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

std::optional<DateTime> GameSettingsPrefs::ParseDateTime(std::string_view text) {
    // Exactly "yyyy-MM-dd HH:mm:ss"; sscanf alone would accept trailing junk and short fields.
    if (text.size() != 19) return std::nullopt;
    // "d" stands for any digit and every other character must match itself, so "2024-01-05
    // 07:08:09" passes and a "T" in place of the space does not.
    static constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    const std::string s(text);
    std::tm tm{};
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6) {
        return std::nullopt;
    }
    // Only digits got past the shape check, so no field can be negative and the time fields need
    // just an upper limit.
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
        tm.tm_min > 59 || tm.tm_sec > 59) {
        return std::nullopt;
    }
    // Kept aside because mktime rewrites the fields of tm.
    const int year = tm.tm_year, month = tm.tm_mon, day = tm.tm_mday;
    // tm counts years from 1900 and months from 0: 2024-02 becomes 124 and 1.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative flag lets mktime work out whether daylight saving applies on that date; 0 would
    // put summer times off by an hour.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime rolls "02-30" over into March; such a date is not a date.
    if (tm.tm_year + 1900 != year || tm.tm_mon + 1 != month || tm.tm_mday != day) {
        // For 2023-02-30 mktime answers March 2, and month 3 is not 2. The hour is not compared,
        // so a time skipped by a clock change may come back shifted and still be accepted.
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(t);
}

DateTime GameSettingsPrefs::StartOfDay(DateTime value) {
    const std::time_t t = std::chrono::system_clock::to_time_t(value);
    std::tm tm{};
    localtime_r(&t, &tm);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // On a day when the clocks change, midnight can have another offset than `value`, so the flag
    // filled in by localtime_r must not be reused.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

}  // namespace Vantor
