// ReleaseAsserts: while it lives, failed asserts are handled as a release build handles them
// (logged once per call site, then the caller recovers), so a test can check that recovery.
// It keeps the message of every failure and the assert lines that reached the log.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace testing_support {

class ReleaseAsserts {
public:
    ReleaseAsserts() {
        engine::ForgetLoggedAsserts();
        previous_ = engine::SetAssertHandler([this](const engine::AssertFailure& failure) {
            failures.emplace_back(failure.message);
            engine::LogAssertOnce(failure);
        });
        listener_ = engine::Log::AddListener(
            [this](std::string_view message, std::string_view, engine::LogType type) {
                if (type == engine::LogType::Assert) logged.emplace_back(message);
            });
    }
    ~ReleaseAsserts() {
        engine::Log::RemoveListener(listener_);
        engine::SetAssertHandler(std::move(previous_));
        engine::ForgetLoggedAsserts();
    }
    ReleaseAsserts(const ReleaseAsserts&) = delete;
    ReleaseAsserts& operator=(const ReleaseAsserts&) = delete;

    std::vector<std::string> failures;  // every failed assert's message
    std::vector<std::string> logged;    // the assert lines the log received

private:
    engine::AssertHandler previous_;
    engine::Log::ListenerId listener_ = 0;
};

}  // namespace testing_support
