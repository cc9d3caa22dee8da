// The real program in a window (the test's display, Xvfb under ctest): started in Chinese by
// --language or by the system's locale, the main page's caption shows Chinese where the English
// run shows English, and every character of the page's Chinese texts has a glyph in the font
// stack (none would be drawn as the missing-glyph box).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"
#include "kit/core/Localization.h"

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    bool Bright(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
};

// Runs unpark straight into the game scene with these settings and loads its screenshot.
Shot RunUnpark(const std::string& environment, const std::string& arguments,
               const std::string& tag) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("unpark-lang-" + std::to_string(::getpid()) + "-" + tag);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto png = dir / "shot.png";
    const std::string command = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES " + environment + " " +
                                UNPARK_BINARY + " --data-dir " + (dir / "data").string() +
                                " --screenshot " + png.string() + " " + arguments +
                                " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Shot shot;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &shot.w, &shot.h, &channels, 3);
    if (data != nullptr) {
        shot.rgb.assign(data, data + static_cast<size_t>(shot.w) * shot.h * 3);
        stbi_image_free(data);
    }
    std::filesystem::remove_all(dir);
    return shot;
}

// Pixels of the level caption (top centre) that are text in one shot and not in the other.
int CaptionDifference(const Shot& a, const Shot& b) {
    if (a.w != b.w || a.h != b.h || a.w == 0) return -1;
    int differing = 0;
    for (int y = a.h * 5 / 100; y < a.h * 11 / 100; ++y) {
        for (int x = a.w * 30 / 100; x < a.w * 70 / 100; ++x) {
            differing += a.Bright(x, y) != b.Bright(x, y) ? 1 : 0;
        }
    }
    return differing;
}

class LanguageRender : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no display: run under xvfb-run (as the test command does)";
    }
};

TEST_F(LanguageRender, TheCaptionShowsChineseByOptionAndBySystemLocale) {
    const std::string straightIn = "--skip-splash --frames 60 ";
    const Shot english = RunUnpark("LANG=en_US.UTF-8", straightIn + "--language English", "en");
    const Shot english2 = RunUnpark("LANG=en_US.UTF-8", straightIn, "en2");
    const Shot chinese =
        RunUnpark("LANG=en_US.UTF-8", straightIn + "--language \"Chinese (Simplified)\"", "zh");
    // The way a player starts it: through the splash (2 s of game time, then the game scene).
    const Shot system = RunUnpark("LANG=zh_CN.UTF-8", "--frames 200", "sys");
    ASSERT_GT(english.w, 0);
    const int noise = CaptionDifference(english, english2);  // the scene moves behind the caption
    const int toChinese = CaptionDifference(english, chinese);
    ASSERT_GE(noise, 0);
    EXPECT_GT(toChinese, 4 * noise + 150) << "noise " << noise;
    // Chosen by the system's locale, the caption is the same Chinese one.
    EXPECT_LT(CaptionDifference(chinese, system), toChinese / 4);
    EXPECT_GT(CaptionDifference(english, system), 4 * noise + 150);
}

TEST(LanguageGlyphs, EveryChineseCharacterOfThePagesHasAGlyph) {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    const Vantor::LocalizationTable* table = Vantor::Localization::Table();
    ASSERT_NE(table, nullptr);
    auto& fonts = engine::text::FontLibrary::Default();
    ASSERT_TRUE(fonts.HasAnyFace());
    for (const char* language : {"Chinese (Simplified)", "Chinese (Traditional)"}) {
        const int index = table->LanguageIndex(language);
        ASSERT_GE(index, 0) << language;
        for (const auto& [term, texts] : table->terms) {
            const std::string* text = table->Find(term, index);
            if (text == nullptr) continue;
            for (std::size_t i = 0; i < text->size();) {
                const char32_t cp = engine::text::NextCodePoint(*text, i);
                if (cp < 0x20) continue;  // line breaks are layout, not glyphs
                EXPECT_GE(fonts.FaceFor(cp, false), 0)
                    << language << " " << term << ": U+" << std::hex << static_cast<int>(cp);
            }
        }
    }
}

}  // namespace
