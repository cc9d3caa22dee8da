// LazyConfig: one configuration asset loaded by resource path on first read and cached; a failed
// load logs, leaves the cache empty and is tried again on the next read.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

// Every LazyConfig registers here so that ConfigManager::Reset empties them all.
class LazyConfigRegistry {
public:
    static void Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
    static void ResetAll() {
        for (auto& reset : Resets()) reset();
    }

private:
    static std::vector<std::function<void()>>& Resets() {
        static std::vector<std::function<void()>> resets;
        return resets;
    }
};

template <typename T>
class LazyConfig {
public:
    // Builds the asset from its JSON; throws (LevelDataError) on malformed data.
    using Parser = std::function<std::unique_ptr<T>(const nlohmann::json&, const std::string&)>;

    LazyConfig(std::string path, Parser parser)
        : path_(std::move(path)), parser_(std::move(parser)) {
        LazyConfigRegistry::Add([this] { cached_.reset(); });
    }
    LazyConfig(const LazyConfig&) = delete;
    LazyConfig& operator=(const LazyConfig&) = delete;

    const T* Get() {
        if (cached_) return cached_.get();
        const auto* json = engine::Resources::LoadJson(path_);
        if (json == nullptr) return nullptr;  // Resources has logged it
        try {
            cached_ = parser_(*json, engine::Resources::JsonFile(path_).string());
        } catch (const std::exception& e) {
            engine::Log::Error("ConfigManager: {}", e.what());
        }
        return cached_.get();
    }

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    Parser parser_;
    std::unique_ptr<T> cached_;
};
