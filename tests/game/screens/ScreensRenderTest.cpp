// The screens as a player sees them: screens-preview draws them in a GL window (under the
// test run's X server) and the screenshots are looked at here. The sign-in page and every store
// tab in a portrait and a landscape window; the skin's picture fills its preview; a car skin
// chosen as a store cell would choose it changes the park's cars.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<std::array<int, 3>> px;
    const std::array<int, 3>& At(int x, int y) const {
        return px[static_cast<std::size_t>(y) * w + x];
    }
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data(
        stbi_load(path.c_str(), &p.w, &p.h, &channels, 3), stbi_image_free);
    if (!data) return p;
    p.px.resize(static_cast<std::size_t>(p.w) * p.h);
    for (std::size_t i = 0; i < p.px.size(); ++i) {
        p.px[i] = {data.get()[i * 3], data.get()[i * 3 + 1], data.get()[i * 3 + 2]};
    }
    return p;
}

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Share of the box's pixels that differ clearly between two pictures of one size.
double Differing(const Picture& a, const Picture& b, Box box) {
    int n = 0, differ = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (x < 0 || y < 0 || x >= a.w || y >= a.h) continue;
            ++n;
            differ += Distance(a.At(x, y), b.At(x, y)) > 60;
        }
    }
    return n ? static_cast<double>(differ) / n : 0;
}

class ScreensRenderTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display: the screens are not drawn here";
        dir = std::filesystem::temp_directory_path() /
              ("unpark-screens-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // Runs screens-preview; its standard output.
    std::string Preview(const std::string& args) {
        const std::string command =
            std::string(SCREENS_PREVIEW) + " --size " + GetParam() + " " + args + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[512];
            while (fgets(line, sizeof line, pipe)) out += line;
            EXPECT_EQ(pclose(pipe), 0) << command << "\n" << out;
        }
        return out;
    }
    void ExpectSize(const Picture& p) const {
        int w = 0, h = 0;
        std::sscanf(GetParam(), "%dx%d", &w, &h);
        EXPECT_EQ(p.w, w);
        EXPECT_EQ(p.h, h);
    }

    std::filesystem::path dir;
};

TEST_P(ScreensRenderTest, EveryStoreTabShowsItsSkinInThePreview) {
    const std::string stem = (dir / "store.png").string();
    const std::string out = Preview("--page store --tab all --out " + stem);
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        const std::string file = (dir / ("store-" + std::to_string(tab) + ".png")).string();
        const Picture shot = Load(file);
        const Picture bare = Load((dir / ("store-" + std::to_string(tab) + "-bare.png")).string());
        ASSERT_FALSE(shot.px.empty());
        ASSERT_FALSE(bare.px.empty());
        ExpectSize(shot);
        Box box;
        const auto at = out.find("preview " + file + ":");
        ASSERT_NE(at, std::string::npos) << out;
        ASSERT_EQ(std::sscanf(out.c_str() + at + file.size() + 9, "%d %d %d %d", &box.x, &box.y,
                              &box.w, &box.h),
                  4);
        // The picture covers a good part of its square (a blank one would cover nothing).
        EXPECT_GT(Differing(shot, bare, box), 0.15);
        // Nothing but the preview changes when it goes.
        EXPECT_LT(Differing(shot, bare, {0, 0, shot.w, shot.h}), Differing(shot, bare, box));
    }
}

TEST_P(ScreensRenderTest, TheSignInPageShowsItsDaysOverTheGame) {
    const std::string file = (dir / "signin.png").string();
    Preview("--page signin --out " + file);
    const Picture shot = Load(file);
    ASSERT_FALSE(shot.px.empty());
    ExpectSize(shot);
    const Picture bare = Load((dir / "signin-bare.png").string());
    ASSERT_FALSE(bare.px.empty());
    // The page covers the middle of the screen with its day cells in many colours.
    const Box middle{shot.w / 4, shot.h / 3, shot.w / 2, shot.h / 3};
    EXPECT_GT(Differing(shot, bare, middle), 0.5);
    std::map<std::array<int, 3>, int> colours;
    for (int y = middle.y; y < middle.y + middle.h; ++y) {
        for (int x = middle.x; x < middle.x + middle.w; ++x) {
            const auto& c = shot.At(x, y);
            ++colours[{c[0] / 16, c[1] / 16, c[2] / 16}];
        }
    }
    EXPECT_GT(colours.size(), 20u);
}

TEST_P(ScreensRenderTest, AnotherCarSkinChangesTheCarsOfTheNextLevel) {
    const std::string plain = (dir / "park.png").string();
    const std::string skinned = (dir / "park-3.png").string();
    Preview("--page park --out " + plain);
    Preview("--page park --car-skin 3 --out " + skinned);
    const Picture a = Load(plain), b = Load(skinned);
    ASSERT_FALSE(a.px.empty());
    ASSERT_FALSE(b.px.empty());
    ExpectSize(a);
    const double changed = Differing(a, b, {0, 0, a.w, a.h});
    EXPECT_GT(changed * a.w * a.h, 1500.0);  // the cars' bodies, not a stray pixel
    EXPECT_LT(changed, 0.2);                 // and not the whole screen
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreensRenderTest, testing::Values("720x1280", "1280x720"),
                         [](const auto& info) {
                             return std::string(info.param[0] == '7' ? "Portrait" : "Landscape");
                         });

}  // namespace
