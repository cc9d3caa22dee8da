// ScratchPrefs: the preference store of one test, a file in a scratch data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "engine/prefs/Prefs.h"
#include "support/ScratchDir.h"

namespace testing_support {

// A scratch data folder with the preference file "prefs.db" open in it. `forget` drops what
// is cached over the store (the kit's settings); it runs before every open and after every
// close, so each open reads the file as a new run would.
class ScratchPrefs : public ScratchDataDir {
public:
    explicit ScratchPrefs(std::function<void()> forget = {}) : forget_(std::move(forget)) {
        Open();
    }
    ~ScratchPrefs() { Close(); }

    // As a new run: the store closed and opened again.
    void Restart() {
        Close();
        Open();
    }
    std::filesystem::path File() const { return *this / "prefs.db"; }

private:
    void Open() {
        if (forget_) forget_();
        EXPECT_TRUE(engine::Prefs::Open(File()));
    }
    void Close() {
        engine::Prefs::Close();
        if (forget_) forget_();
    }

    std::function<void()> forget_;
};

}  // namespace testing_support
