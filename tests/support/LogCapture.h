// LogCapture: the log lines written while it lives, every type or one; ErrorCapture keeps
// the errors only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture() : LogCapture(std::nullopt) {}
    explicit LogCapture(std::optional<engine::LogType> only) {
        id_ = engine::Log::AddListener(
            [this, only](std::string_view message, std::string_view, engine::LogType type) {
                if (only && type != *only) return;
                lines.emplace_back(message);
                types.push_back(type);
            });
    }
    ~LogCapture() { engine::Log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines of one type, in order.
    std::vector<std::string> Of(engine::LogType type) const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (types[i] == type) out.push_back(lines[i]);
        }
        return out;
    }
    int Count(engine::LogType type) const {
        return static_cast<int>(std::count(types.begin(), types.end(), type));
    }
    // How many lines are exactly `message`.
    int Count(std::string_view message) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), message));
    }
    bool Logged(std::string_view message) const { return Count(message) > 0; }
    bool AnyContains(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // The one line holding every fragment; fails the test when there is not exactly one.
    std::string One(std::initializer_list<std::string> fragments) const {
        std::vector<std::string> hits;
        for (const auto& line : lines) {
            if (std::all_of(fragments.begin(), fragments.end(), [&](const std::string& f) {
                    return line.find(f) != std::string::npos;
                })) {
                hits.push_back(line);
            }
        }
        EXPECT_EQ(hits.size(), 1u) << "log lines: " << ::testing::PrintToString(lines);
        return hits.empty() ? std::string() : hits.front();
    }
    void Clear() {
        lines.clear();
        types.clear();
    }

    // The messages kept, in order, and beside each its type.
    std::vector<std::string> lines;
    std::vector<engine::LogType> types;

private:
    engine::Log::ListenerId id_ = 0;
};

class ErrorCapture : public LogCapture {
public:
    ErrorCapture() : LogCapture(engine::LogType::Error) {}
};

}  // namespace testing_support
