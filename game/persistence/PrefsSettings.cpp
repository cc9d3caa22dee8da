/*
 * Keeps typed preference values in memory and mirrors changes to the engine's key-value store.
 * FromJson checks the asset and builds one array per value type, plus a table that leads from each
 * key to a type and a position in that type's array. Init installs the asset and runs Load, which
 * sets the live values from the stored entries or, failing that, from the defaults. From then on
 * the getters read memory alone, while the setters change memory first and the store second. Typed
 * access goes through the one installed asset, so Init has to come before it.
 */
#include "game/persistence/PrefsSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/prefs/Prefs.h"

namespace Brenvale {
namespace {

// ---- asset reading ----------------------------------------------------------------------

[[noreturn]] void Bad(std::string_view source, const std::string& field,
                      const nlohmann::json& value, std::string_view expected) {
    // The value is printed as JSON, so a quoted number is easy to spot:
    // settings.intSettings[0].defaultValue = "5" (expected a 32-bit integer).
    throw engine::ResourceError(
        fmt::format("{}: {} = {} ({})", source, field, value.dump(), expected));
}

// Declared without a general body, so a setting type that has no reader below fails to link
// instead of being converted loosely.
template <typename T>
T ReadDefault(std::string_view source, const std::string& field, const nlohmann::json& v);

template <>
bool ReadDefault<bool>(std::string_view source, const std::string& field, const nlohmann::json& v) {
    if (!v.is_boolean()) Bad(source, field, v, "expected true or false");
    return v.get<bool>();
}
template <>
float ReadDefault<float>(std::string_view source, const std::string& field,
                         const nlohmann::json& v) {
    // Whole numbers such as 1 pass too, since the test covers integers and fractions alike.
    if (!v.is_number()) Bad(source, field, v, "expected a number");
    return v.get<float>();
}
template <>
std::int32_t ReadDefault<std::int32_t>(std::string_view source, const std::string& field,
                                       const nlohmann::json& v) {
    // The range is tested on the 64-bit reading, before narrowing: 2147483648 is refused instead
    // of wrapping to a negative number. A value written as 5.0 is refused as well, because the
    // JSON library holds it as a floating-point number.
    if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN ||
        v.get<std::int64_t>() > INT32_MAX) {
        Bad(source, field, v, "expected a 32-bit integer");
    }
    return v.get<std::int32_t>();
}
template <>
std::int64_t ReadDefault<std::int64_t>(std::string_view source, const std::string& field,
                                       const nlohmann::json& v) {
    // The JSON library parses non-negative whole numbers as unsigned, so 9223372036854775808 would
    // turn negative in the signed conversion; the second test stops it. Whole numbers too large
    // for 64 bits are parsed as floating point and fail the first test.
    if (!v.is_number_integer() ||
        (v.is_number_unsigned() &&
         v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
        Bad(source, field, v, "expected a 64-bit integer");
    }
    return v.get<std::int64_t>();
}
template <>
double ReadDefault<double>(std::string_view source, const std::string& field,
                           const nlohmann::json& v) {
    if (!v.is_number()) Bad(source, field, v, "expected a number");
    return v.get<double>();
}
template <>
std::string ReadDefault<std::string>(std::string_view source, const std::string& field,
                                     const nlohmann::json& v) {
    if (!v.is_string()) Bad(source, field, v, "expected a text");
    return v.get<std::string>();
}

// Appends the checked entries of one type's array to out. Texts and date-times share the same C++
// type, so the dateTimes flag is what adds the date-time check. A missing array leaves out empty,
// and a key that points into it is then refused by the index check in FromJson.
template <typename T>
void ReadArray(std::string_view source, const nlohmann::json& settings, const char* name,
               std::vector<GenericSetting<T>>& out, bool dateTimes = false) {
    if (!settings.contains(name)) return;  // an unused type may be left out
    const nlohmann::json& array = settings[name];
    if (!array.is_array())
        Bad(source, fmt::format("settings.{}", name), array, "expected an array");
    for (std::size_t i = 0; i < array.size(); ++i) {
        const std::string field = fmt::format("settings.{}[{}].defaultValue", name, i);
        if (!array[i].is_object() || !array[i].contains("defaultValue")) {
            Bad(source, fmt::format("settings.{}[{}]", name, i), array[i],
                "expected an object with a defaultValue");
        }
        GenericSetting<T> setting;
        setting.defaultValue = ReadDefault<T>(source, field, array[i]["defaultValue"]);
        // Decided at compile time, because a numeric or bool default could not be passed to the
        // date-time parser.
        if constexpr (std::is_same_v<T, std::string>) {
            if (dateTimes && !Vantor::GameSettingsPrefs::ParseDateTime(setting.defaultValue)) {
                Bad(source, field, array[i]["defaultValue"],
                    "expected a date-time yyyy-MM-dd HH:mm:ss");
            }
        }
        // Load sets only entries that a key points to; an entry without a key keeps this starting
        // value.
        setting.value = setting.defaultValue;
        out.push_back(std::move(setting));
    }
}

std::size_t TypedCount(const SettingsContainer& s, FieldType type) {
    switch (type) {
        case FieldType::Bool:
            return s.boolSettings.size();
        case FieldType::Float:
            return s.floatSettings.size();
        case FieldType::Int:
            return s.intSettings.size();
        case FieldType::Long:
            return s.longSettings.size();
        case FieldType::String:
            return s.stringSettings.size();
        case FieldType::DateTime:
            return s.dateTimeSettings.size();
        case FieldType::Double:
            return s.doubleSettings.size();
    }
    // Reached only by a number outside the enum. A count of 0 makes the index check in FromJson
    // refuse whatever position was given.
    return 0;
}

const char* TypedArrayName(FieldType type) {
    switch (type) {
        case FieldType::Bool:
            return "boolSettings";
        case FieldType::Float:
            return "floatSettings";
        case FieldType::Int:
            return "intSettings";
        case FieldType::Long:
            return "longSettings";
        case FieldType::String:
            return "stringSettings";
        case FieldType::DateTime:
            return "dateTimeSettings";
        case FieldType::Double:
            return "doubleSettings";
    }
    return "?";
}

// ---- installed store --------------------------------------------------------------------

SettingsContainer& Settings() {
    // Also catches a null asset given to Init: Load comes through here first, so the error appears
    // at start-up and not at the first read.
    if (!PrefsSettings::prefsSettings) {
        throw std::logic_error("PrefsSettings: no preference asset is installed (Init not run)");
    }
    return PrefsSettings::prefsSettings->settings;
}

// The typed entry of `key`, after checking that the key is of `type`.
template <typename T>
GenericSetting<T>& Entry(Key key, FieldType type,
                         std::vector<GenericSetting<T>>& (*array)(SettingsContainer&)) {
    // The type is compared before the position is used because positions count within one type's
    // array. If a Bool key and an Int key both have index 0, reading the Bool key as Int would
    // otherwise return the other key's value. The caller must pass the type and the array function
    // that belong together.
    const SettingInfo& info = PrefsSettings::GetSettingInfo(key);
    if (info.fieldType != type) throw PrefsSettings::TypeError();
    return array(Settings()).at(static_cast<std::size_t>(info.index));
}

std::vector<BoolSetting>& Bools(SettingsContainer& s) {
    return s.boolSettings;
}
std::vector<FloatSetting>& Floats(SettingsContainer& s) {
    return s.floatSettings;
}
std::vector<IntSetting>& Ints(SettingsContainer& s) {
    return s.intSettings;
}
std::vector<LongSetting>& Longs(SettingsContainer& s) {
    return s.longSettings;
}
std::vector<StringSetting>& Strings(SettingsContainer& s) {
    return s.stringSettings;
}
// Has the same return type as Strings, so the compiler accepts either one in a call to Entry; only
// the FieldType passed beside it tells the two apart.
std::vector<DateTimeSetting>& DateTimes(SettingsContainer& s) {
    return s.dateTimeSettings;
}
std::vector<DoubleSetting>& Doubles(SettingsContainer& s) {
    return s.doubleSettings;
}

// ---- stored text forms ------------------------------------------------------------------

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // A text of nothing but blanks comes back empty, which the three parsers below refuse.
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter where char is signed: passing a negative value other than EOF to
               // tolower is undefined.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    // Blanks and letter case are forgiven, so " true " is read as true, but "1" and "yes" give
    // nothing and lead to the default.
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    return std::nullopt;
}

std::optional<std::int64_t> ParseLong(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes a minus sign but no plus sign, so "+5" needs its sign removed to be
    // read as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be the end of the text, so "12abc" is refused and not read as 12. A number
    // beyond 64 bits sets ec and is refused too.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    // Reads a decimal point whatever the locale, and also takes forms such as "1e3", "inf" and
    // "nan". SetDouble's output has to stay within what this accepts.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Entries of another kind: the platform getters answer their fallback, so two different
// fallbacks tell a real entry from a mismatch.
std::optional<std::string> StoredText(const std::string& name) {
    // A missing entry would echo both fallbacks as well, so these three helpers are meant for
    // names that HasKey has already confirmed.
    std::string a = engine::Prefs::GetString(name, "\x01");
    if (a == "\x01" && engine::Prefs::GetString(name, "\x02") == "\x02") return std::nullopt;
    return a;
}
std::optional<std::int32_t> StoredInt(const std::string& name) {
    const std::int32_t a = engine::Prefs::GetInt(name, 0);
    // A stored 0 answers 0 both times and is returned. An entry of another kind answers 0 and then
    // 1, which gives nothing. Any other first answer is returned without a second read.
    if (a == 0 && engine::Prefs::GetInt(name, 1) == 1) return std::nullopt;
    return a;
}
std::optional<float> StoredFloat(const std::string& name) {
    const float a = engine::Prefs::GetFloat(name, 0.0f);
    if (a == 0.0f && engine::Prefs::GetFloat(name, 1.0f) == 1.0f) return std::nullopt;
    return a;
}

// Takes over the value in read, or logs and falls back to the default when read is empty. shown
// holds the raw text, if there was one, and selects the message: text that did not parse, or an
// entry of the wrong kind. show formats the default for the log.
template <typename T, typename Show>
void LoadOne(const std::string& name, FieldType type, GenericSetting<T>& setting,
             const std::optional<T>& read, const std::optional<std::string>& shown, Show show) {
    if (read) {
        setting.value = *read;
        return;
    }
    // The store never writes such an entry: keep the player's entry for inspection, play on.
    if (shown) {
        engine::Log::Error(
            "PrefsSettings: the entry \"{}\" holds \"{}\", which is not a {}; "
            "using the default {}",
            name, *shown, FieldTypeName(type), show(setting.defaultValue));
    } else {
        engine::Log::Error(
            "PrefsSettings: the entry \"{}\" is not of the kind a {} is stored as; "
            "using the default {}",
            name, FieldTypeName(type), show(setting.defaultValue));
    }
    // Only memory gets the default here. The stored entry stays as it is until a setter or Save
    // writes this key again.
    setting.value = setting.defaultValue;
}

// The form in which SetBool stores a value; ParseBool has to accept both words, or saved values
// would be lost at the next Load.
std::string BoolText(bool v) {
    return v ? "True" : "False";
}

}  // namespace

// ---- asset ------------------------------------------------------------------------------

PrefsSettings PrefsSettings::FromJson(const nlohmann::json& json, std::string_view source) {
    if (!json.is_object() || !json.contains("settings") || !json["settings"].is_object()) {
        throw engine::ResourceError(
            fmt::format("{}: settings is missing (expected an object)", source));
    }
    const nlohmann::json& s = json["settings"];
    PrefsSettings asset;
    SettingsContainer& c = asset.settings;
    // The typed arrays are read before settingInfos because the index check further down compares
    // against their sizes.
    ReadArray(source, s, "boolSettings", c.boolSettings);
    ReadArray(source, s, "floatSettings", c.floatSettings);
    ReadArray(source, s, "intSettings", c.intSettings);
    ReadArray(source, s, "longSettings", c.longSettings);
    ReadArray(source, s, "stringSettings", c.stringSettings);
    ReadArray(source, s, "dateTimeSettings", c.dateTimeSettings, true);
    ReadArray(source, s, "doubleSettings", c.doubleSettings);

    // A missing settingInfos turns into null here and is then reported by the same check as one of
    // the wrong type or length.
    const nlohmann::json infos = s.value("settingInfos", nlohmann::json());
    if (!infos.is_array() || infos.size() != KEY_COUNT) {
        Bad(source, "settings.settingInfos", infos,
            fmt::format("expected an array of {} entries, one per key in key order", KEY_COUNT));
    }
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const nlohmann::json& e = infos[i];
        const std::string at = fmt::format("settings.settingInfos[{}]", i);
        if (!e.is_object()) Bad(source, at, e, "expected an object");
        SettingInfo info;
        const nlohmann::json key = e.value("key", nlohmann::json());
        const auto k = key.is_string() ? KeyFromName(key.get<std::string>()) : std::nullopt;
        // GetSettingInfo uses the key's number as the position without searching, so each entry
        // must stand at its own number. "Volume" is 1, so at position 0 it is refused with the
        // hint that "Vibration" was expected. This also rules out duplicate keys.
        if (!k || static_cast<std::size_t>(*k) != i) {
            Bad(source, at + ".key", key,
                fmt::format("expected \"{}\": entries stand at their key's number",
                            KeyName(static_cast<Key>(i))));
        }
        info.key = *k;
        const nlohmann::json type = e.value("fieldType", nlohmann::json());
        const auto t = type.is_string() ? FieldTypeFromName(type.get<std::string>()) : std::nullopt;
        if (!t)
            Bad(source, at + ".fieldType", type,
                "expected Bool, Float, Int, Long, String, "
                "DateTime or Double");
        info.fieldType = *t;
        const nlohmann::json index = e.value("index", nlohmann::json());
        // With three entries in intSettings, an Int key may use positions 0 to 2, and 3 is
        // refused. The check also makes the narrowing to 32 bits below lossless for arrays of any
        // realistic size.
        if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
            index.get<std::uint64_t>() >= TypedCount(c, info.fieldType)) {
            Bad(source, at + ".index", index,
                fmt::format("expected a position in {} ({} entries)",
                            TypedArrayName(info.fieldType), TypedCount(c, info.fieldType)));
        }
        info.index = index.get<std::int32_t>();
        c.settingInfos.push_back(info);
    }
    return asset;
}

std::shared_ptr<PrefsSettings> PrefsSettings::LoadAsset(std::string_view path) {
    const nlohmann::json& json = engine::Resources::RequireJson(path);
    // The file path becomes the start of each error message that FromJson raises.
    return std::make_shared<PrefsSettings>(
        FromJson(json, engine::Resources::JsonFile(path).string()));
}

// ---- installation -------------------------------------------------------------------------

void PrefsSettings::Init(std::shared_ptr<PrefsSettings> asset) {
    // The asset must be in place before Load, which reaches it through this pointer. Calling Init
    // again replaces the asset and reads the store anew.
    prefsSettings = std::move(asset);
    Load();
}

void PrefsSettings::Load() {
    SettingsContainer& s = Settings();
    for (int n = 0; n < KEY_COUNT; ++n) {
        const Key key = static_cast<Key>(n);
        const SettingInfo& info = GetSettingInfo(key);
        const std::string name = EntryName(key);
        const auto index = static_cast<std::size_t>(info.index);
        // Asked before any read, since a missing entry is the normal state of a first start: it
        // takes the default without a log message, whereas an unreadable entry is logged.
        const bool stored = engine::Prefs::HasKey(name);
        // The shared path for the types stored as text: Bool, Long, String, DateTime and Double.
        // parse turns the text into a value or nothing, and show formats the default for the log.
        auto fromText = [&](auto& setting, auto parse, auto show) {
            using T = std::decay_t<decltype(setting.defaultValue)>;
            if (!stored) {
                setting.value = setting.defaultValue;
                return;
            }
            const auto text = StoredText(name);
            std::optional<T> read;
            // If the entry is not text, both read and text stay empty and LoadOne reports the
            // wrong kind. For a Long entry holding "12x", text is set but read is empty, so the
            // log quotes "12x" and the default is used.
            if (text) read = parse(*text);
            LoadOne<T>(name, info.fieldType, setting, read, text, show);
        };
        auto showNumber = [](auto v) { return fmt::format("{}", v); };
        switch (info.fieldType) {
            case FieldType::Bool:
                fromText(s.boolSettings.at(index), ParseBool, BoolText);
                break;
            case FieldType::Float: {
                auto& setting = s.floatSettings.at(index);
                if (!stored) {
                    setting.value = setting.defaultValue;
                } else {
                    // Float and Int entries use the store's own number kinds, so there is no text
                    // to quote; the empty shown selects LoadOne's wrong-kind message.
                    LoadOne<float>(name, info.fieldType, setting, StoredFloat(name), std::nullopt,
                                   showNumber);
                }
                break;
            }
            case FieldType::Int: {
                auto& setting = s.intSettings.at(index);
                if (!stored) {
                    setting.value = setting.defaultValue;
                } else {
                    LoadOne<std::int32_t>(name, info.fieldType, setting, StoredInt(name),
                                          std::nullopt, showNumber);
                }
                break;
            }
            case FieldType::Long:
                fromText(s.longSettings.at(index), ParseLong, showNumber);
                break;
            case FieldType::String:
                // Any text is accepted, even an empty one, so a stored String falls back to its
                // default only when the entry is of another kind.
                fromText(
                    s.stringSettings.at(index),
                    [](const std::string& t) { return std::optional<std::string>(t); },
                    [](const std::string& v) { return "\"" + v + "\""; });
                break;
            case FieldType::DateTime:
                // Held as text, but a text no date-time reader accepts would only fail later.
                fromText(
                    s.dateTimeSettings.at(index),
                    [](const std::string& t) {
                        // Parsing serves only as a test; the value kept is the stored text itself,
                        // not a reformatted one.
                        return Vantor::GameSettingsPrefs::ParseDateTime(t)
                                   ? std::optional<std::string>(t)
                                   : std::nullopt;
                    },
                    [](const std::string& v) { return "\"" + v + "\""; });
                break;
            case FieldType::Double:
                fromText(s.doubleSettings.at(index), ParseDouble, showNumber);
                break;
        }
    }
}

// Sends the live values through the setters, so the stored form of each type is decided in one
// place. Keys still at their default are written too, and a later Load then prefers those entries
// to the asset's default, even if that default has changed.
void PrefsSettings::Save() {
    SettingsContainer& s = Settings();
    for (int n = 0; n < KEY_COUNT; ++n) {
        const Key key = static_cast<Key>(n);
        const SettingInfo& info = GetSettingInfo(key);
        const auto index = static_cast<std::size_t>(info.index);
        switch (info.fieldType) {
            case FieldType::Bool:
                SetBool(key, s.boolSettings.at(index).value);
                break;
            case FieldType::Float:
                SetFloat(key, s.floatSettings.at(index).value);
                break;
            case FieldType::Int:
                SetInt(key, s.intSettings.at(index).value);
                break;
            case FieldType::Long:
                SetLong(key, s.longSettings.at(index).value);
                break;
            case FieldType::String:
                SetString(key, s.stringSettings.at(index).value);
                break;
            case FieldType::DateTime:
                // Hands the held text back as it is, without converting it to a DateTime and back.
                // The view points into the very value being set, which the text setter allows for.
                SetDateTime(key, std::string_view(s.dateTimeSettings.at(index).value));
                break;
            case FieldType::Double:
                SetDouble(key, s.doubleSettings.at(index).value);
                break;
        }
    }
}

// ---- typed access -------------------------------------------------------------------------

const SettingInfo& PrefsSettings::GetSettingInfo(Key key) {
    // Relies on FromJson having placed each entry at its key's number. The reference points into
    // the installed asset, so do not keep it across another Init. A key number outside the table
    // makes at() throw.
    return Settings().settingInfos.at(static_cast<std::size_t>(key));
}

bool PrefsSettings::HasKey(Key key) {
    // Asks the store, not memory: a key that merely shows its default has no entry. This needs no
    // installed asset.
    return engine::Prefs::HasKey(EntryName(key));
}

void PrefsSettings::RemoveKey(Key key) {
    // The live value in memory stays as it was. The default returns at the next Load, and a setter
    // or Save before that creates the entry again.
    engine::Prefs::DeleteKey(EntryName(key));
}

// The typed getters do no conversion: asking for an Int from a Long key throws in Entry instead of
// narrowing the value.
bool PrefsSettings::GetBool(Key key) {
    return Entry(key, FieldType::Bool, Bools).value;
}
float PrefsSettings::GetFloat(Key key) {
    return Entry(key, FieldType::Float, Floats).value;
}
std::int32_t PrefsSettings::GetInt(Key key) {
    return Entry(key, FieldType::Int, Ints).value;
}
std::int64_t PrefsSettings::GetLong(Key key) {
    return Entry(key, FieldType::Long, Longs).value;
}
// Returns a copy, so the caller's text is unaffected by a later SetString or Load.
std::string PrefsSettings::GetString(Key key) {
    return Entry(key, FieldType::String, Strings).value;
}
double PrefsSettings::GetDouble(Key key) {
    return Entry(key, FieldType::Double, Doubles).value;
}

Vantor::DateTime PrefsSettings::GetDateTime(Key key) {
    const std::string& text = Entry(key, FieldType::DateTime, DateTimes).value;
    const auto parsed = Vantor::GameSettingsPrefs::ParseDateTime(text);
    // Load, the asset reader and the text setter only ever hold readable date-times.
    if (!parsed) {
        throw std::runtime_error(
            fmt::format("PrefsSettings: {} holds \"{}\", not a date-time", KeyName(key), text));
    }
    return *parsed;
}

void PrefsSettings::SetBool(Key key, bool value) {
    // Entry runs first in the setters, so a key of the wrong type or a missing asset throws before
    // the store is touched.
    Entry(key, FieldType::Bool, Bools).value = value;
    engine::Prefs::SetString(EntryName(key), BoolText(value));
}

void PrefsSettings::SetFloat(Key key, float value) {
    Entry(key, FieldType::Float, Floats).value = value;
    // Load reads this entry back with GetFloat. The kind written here and the kind read there must
    // change together, or saved values are reported as mismatches and replaced by defaults.
    engine::Prefs::SetFloat(EntryName(key), value);
}

void PrefsSettings::SetInt(Key key, std::int32_t value) {
    Entry(key, FieldType::Int, Ints).value = value;
    engine::Prefs::SetInt(EntryName(key), value);
}

void PrefsSettings::SetLong(Key key, std::int64_t value) {
    Entry(key, FieldType::Long, Longs).value = value;
    // Decimal text holds the full 64 bits, as with 5000000000, and is the form ParseLong reads
    // back in Load.
    engine::Prefs::SetString(EntryName(key), std::to_string(value));
}

void PrefsSettings::SetString(Key key, std::string_view value) {
    // The store is written from the cached copy: value may view the cache itself (Save), whose
    // old buffer the assignment frees.
    std::string& cached = Entry(key, FieldType::String, Strings).value;
    // The temporary copies the characters before the cached string is changed, so a view into that
    // string is still intact when it is read.
    cached = std::string(value);
    engine::Prefs::SetString(EntryName(key), cached);
}

void PrefsSettings::SetDouble(Key key, double value) {
    Entry(key, FieldType::Double, Doubles).value = value;
    // Shortest text that reads back as the same double.
    engine::Prefs::SetString(EntryName(key), fmt::format("{}", value));
}

void PrefsSettings::SetDateTime(Key key, Vantor::DateTime value) {
    // The formatted string lives until the call returns, which keeps the view valid. Going through
    // the text setter means the result is checked like any other text.
    SetDateTime(key, std::string_view(Vantor::GameSettingsPrefs::FormatDateTime(value)));
}

void PrefsSettings::SetDateTime(Key key, std::string_view text) {
    DateTimeSetting& setting = Entry(key, FieldType::DateTime, DateTimes);
    // Tested before either write, so a refused text leaves both memory and store unchanged, and
    // GetDateTime can rely on what is held.
    if (!Vantor::GameSettingsPrefs::ParseDateTime(text)) {
        engine::Log::Error(
            "PrefsSettings: \"{}\" is not a date-time (yyyy-MM-dd HH:mm:ss); {} "
            "keeps \"{}\"",
            text, EntryName(key), setting.value);
        return;
    }
    setting.value = std::string(text);  // text may view setting.value (Save): write the copy
    engine::Prefs::SetString(EntryName(key), setting.value);
}

// ---- entry names --------------------------------------------------------------------------

std::string PrefsSettings::EntryName(Key key) {
    // Stored values are found by this exact name. Changing the prefix or a key's name leaves old
    // entries behind, and Load then uses the defaults. A key number outside the enum yields the
    // bare prefix.
    std::string name(PREFS_PREFIX);
    name += KeyName(key);
    return name;
}

}  // namespace Brenvale
