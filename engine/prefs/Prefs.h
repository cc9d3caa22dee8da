// Prefs: the game-wide access point to the platform key-value store. Static calls forward to
// one open PrefsStore; until a file is opened (and after Close) they use an in-memory store,
// so tests and tools need no file. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// Static forwarding front of the one PrefsStore the game writes its preferences to.
class Prefs {
public:
    // Closes the current store and opens `path`. On failure (logged) the calls go to a fresh
    // in-memory store and false is returned: the game runs on, but nothing is saved.
    static bool Open(const std::filesystem::path& path);
    // Closes the file; later calls use a fresh, empty in-memory store.
    static void Close();
    // The store the calls go to. A reference is valid until the next Open or Close.
    static PrefsStore& Store();

    static bool SetInt(std::string_view key, std::int32_t value) {
        return Store().SetInt(key, value);
    }
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    static bool SetString(std::string_view key, std::string_view value) {
        return Store().SetString(key, value);
    }
    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) {
        return Store().GetInt(key, fallback);
    }
    static float GetFloat(std::string_view key, float fallback = 0.0f) {
        return Store().GetFloat(key, fallback);
    }
    static std::string GetString(std::string_view key, std::string_view fallback = {}) {
        return Store().GetString(key, fallback);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
    static bool DeleteAll() { return Store().DeleteAll(); }
    static void Save() { Store().Save(); }

    // A natural resting point (level end, quit): folds the journal into the file and copies
    // the store to "<file>.bak", the generation a damaged store is restored from (not when
    // writes are not durable: see file::SetDurableWrites).
    static void Checkpoint();

    // Writes made while a Batch lives are committed together (a payout and its marker).
    class Batch {
    public:
        Batch() : began_(Store().Begin()) {}
        ~Batch() {
            if (began_) Store().Commit();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        bool began_;
    };
};

}  // namespace engine
