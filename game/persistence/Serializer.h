// Serializer: writes objects to files in the persistent data folder and reads them back. The
// game uses the JSON form with no key (plain JSON text); with a key the JSON is enciphered
// (PBKDF2-SHA1 key and IV, AES-256-CBC over UTF-16LE text, Base64). Binary is CBOR; there is
// no XML form. Every write keeps the previous file as "<file>.bak"; a file that cannot be read
// (over 1 MiB, nested deeper than 64, not a regular file, refused by the type's reader) is
// moved aside, never overwritten, and the previous generation is put back (SaveGenerations).
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/persistence/SerializeType.h"

namespace Brenvale {

class Serializer {
public:
    // The persistent data folder followed by "/".
    static std::string persistentDataPath();

    template <typename T>
    static bool SerializeToPDP(const T& object, std::string_view fileName,
                               SerializeType serializationType, std::string_view secureKey = {}) {
        return Write(nlohmann::json(object), fileName, serializationType, secureKey);
    }

    // A default T when the file is missing (logged only when logIfFileNotExists) or when
    // neither it nor its previous generation can be read (both moved aside, logged).
    template <typename T>
    static T DeserializeFromPDP(std::string_view fileName, SerializeType serializationType,
                                std::string_view secureKey = {}, bool logIfFileNotExists = true) {
        T result{};
        Read(fileName, serializationType, secureKey, logIfFileNotExists,
             [&](const nlohmann::json& json) { result = json.template get<T>(); });
        return result;
    }

    // Text -> UTF-16LE -> AES-256-CBC (key and IV from PBKDF2 of `key`) -> Base64.
    static std::string Encrypt(std::string_view clearText, std::string_view key);
    // The reverse; spaces count as '+'. Throws std::runtime_error on bad Base64 or padding.
    static std::string Decrypt(std::string_view cipherText, std::string_view key);

    // The non-template halves. Read calls `apply` with the file's JSON; an exception from it
    // counts as an unreadable file. True when `apply` ran.
    static bool Write(const nlohmann::json& json, std::string_view fileName, SerializeType type,
                      std::string_view secureKey);
    static bool Read(std::string_view fileName, SerializeType type, std::string_view secureKey,
                     bool logIfFileNotExists,
                     const std::function<void(const nlohmann::json&)>& apply);
};

}  // namespace Brenvale
