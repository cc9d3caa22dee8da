// IOUtils: the kit's file helpers. Objects are written as encrypted JSON files (AES-256-ECB,
// PKCS#7 padding, Base64 text) and read back; plain text files, folders and paths besides.
//
// The file key is a setting: SetKey, else the field "fileKey" of the data asset "IOUtils"
// (content/IOUtils.json, optional), else the kit's built-in key. The key's 32 UTF-8 bytes are
// the AES key as they are (the text is not hex-decoded). It never reaches a log line.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vantor {

// Encrypted object files and plain file helpers; main thread only.
class IOUtils {
public:
    // A file or text that cannot be read back: missing, bad Base64, bad padding, bad JSON, or
    // JSON that does not fit the type. The message names the file and what was wrong.
    struct DataError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Indented JSON of the object (its to_json).
    static std::string SerializeObject(const nlohmann::json& object);
    template <typename T>
    static std::string SerializeObject(const T& object) {
        return SerializeObject(nlohmann::json(object));
    }
    // The object read from JSON text; throws DataError.
    template <typename T>
    static T DeserializeObject(std::string_view text);

    static bool CreateDirectory(const std::filesystem::path& dir);
    static bool IsDirectoryExists(const std::filesystem::path& dir);
    // Creates every folder along `path`, whose parts are split at `separator`.
    static void CreatePath(std::string_view path, char separator = '/');
    static bool IsFileExists(const std::filesystem::path& file);

    // Writes the text as it is (atomically); false, logged, when it could not be written.
    static bool SaveData(const std::filesystem::path& path, std::string_view text);
    static bool SaveData(const std::filesystem::path& path, const std::string& text) {
        return SaveData(path, std::string_view(text));
    }
    static bool SaveData(const std::filesystem::path& path, const char* text) {
        return SaveData(path, std::string_view(text));
    }
    // Writes the object as an encrypted JSON file; with the debug console enabled also the plain
    // JSON to path + ".json". Atomic; false, logged, when it could not be written.
    static bool SaveData(const std::filesystem::path& path, const nlohmann::json& object);
    template <typename T>
    requires(
        !std::is_convertible_v<const T&, std::string_view> &&
        !std::is_same_v<T, nlohmann::json>) static bool SaveData(const std::filesystem::path& path,
                                                                 const T& object) {
        return SaveData(path, nlohmann::json(object));
    }

    // Files larger than this are refused unread (a save file is a few hundred bytes).
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{2} << 20;

    // The whole file, or nothing when it cannot be read (missing, not a regular file, too big).
    static std::optional<std::string> ReadData(const std::filesystem::path& path);
    // The decrypted JSON of an encrypted object file; throws DataError.
    static nlohmann::json ReadObject(const std::filesystem::path& path);
    // The JSON of an encrypted object file's text; throws DataError.
    static nlohmann::json DecodeObject(std::string_view encrypted);
    // JSON text with the save-file limits (1 MiB, 64 levels deep); throws DataError.
    static nlohmann::json ParseJson(std::string_view text);
    // The object of an encrypted object file; throws DataError.
    template <typename T>
    static T ReadData(const std::filesystem::path& path);

    // UTF-8 text -> AES -> Base64, and back. Decrypt throws DataError.
    static std::string RijndaelEncrypt(std::string_view text);
    static std::string RijndaelDecrypt(std::string_view base64);

    // Standard Base64 with padding; FromBase64 rejects anything else.
    static std::string ToBase64(std::string_view bytes);
    static std::optional<std::string> FromBase64(std::string_view text);

    // Overrides the file key (32 bytes); an empty text returns to the configured key.
    static void SetKey(std::string key);
    // Whether the debug console is on (the build setting): plain twins and content logs.
    static void SetGMEnabled(bool enabled);
    static bool GMEnabled();

private:
    static const std::string& Key();
};

template <typename T>
T IOUtils::DeserializeObject(std::string_view text) {
    const nlohmann::json json = ParseJson(text);
    try {
        return json.template get<T>();
    } catch (const nlohmann::json::exception& e) {
        throw DataError(e.what());
    }
}

template <typename T>
T IOUtils::ReadData(const std::filesystem::path& path) {
    const nlohmann::json json = ReadObject(path);
    try {
        return json.template get<T>();
    } catch (const DataError& e) {
        throw DataError(path.string() + ": " + e.what());
    } catch (const std::exception& e) {
        throw DataError(path.string() + ": " + e.what());
    }
}

}  // namespace Vantor
