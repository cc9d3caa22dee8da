// Every sprite name the game can draw resolves to a picture: the names in the content files
// (store pictures, the page config's atlases) and every picture of the page templates, the
// store screen, the game screen, the tutorial and the ad canvas. A name that resolves to
// nothing would be skipped on screen, leaving a hole where a picture belongs.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Image.h"
#include "game/flow/UIPages.h"
#include "game/screens/FlyCoinPage.h"
#include "game/screens/PausePage.h"
#include "game/screens/SpriteCheck.h"
#include "game/screens/StoreScreenLink.h"
#include "game/store/StoreController.h"
#include "support/GamePages.h"
#include "support/GameWorld.h"

namespace {

namespace fs = std::filesystem;

void Pictures(const engine::GameObject* o, const std::string& where, std::set<std::string>& out,
              std::map<std::string, std::string>& origin) {
    if (o == nullptr) return;
    std::vector<engine::ui::Image*> images;
    o->GetComponents(images);
    for (const auto* image : images) {
        const std::string& s = image->Sprite();
        if (!s.empty() && out.insert(s).second) origin[s] = where + ": " + o->Name();
    }
    for (int i = 0; i < o->ChildCount(); ++i) Pictures(o->Child(i), where, out, origin);
}

class SpriteNamesTest : public game_testing::GameWorld, protected testing_support::GamePages {
};

TEST_F(SpriteNamesTest, EveryNameInTheContentAndThePagesResolves) {
    Start(Database({RowLevel(2), RowLevel(2)}));
    Settle();
    std::set<std::string> names;
    std::map<std::string, std::string> origin;

    for (const SpriteCheck::Use& use : SpriteCheck::ContentNames()) {
        if (names.insert(use.name).second) origin[use.name] = use.file;
    }
    // Every page template, built as it is opened; the store screen; what the scene already
    // shows (game screen, tutorial, ad canvas).
    std::vector<std::string> templates;
    for (auto page : {UIPages::Page::Main, UIPages::Page::Settle, UIPages::Page::Settings,
                      UIPages::Page::Defeat, UIPages::Page::FlyCoin, UIPages::Page::Present,
                      UIPages::Page::SignIn, UIPages::Page::Emoji}) {
        templates.push_back(UIPages::TemplateOf(page));
    }
    templates.emplace_back(PausePage::TEMPLATE);
    templates.emplace_back(FlyCoinPage::COIN_TEMPLATE);
    for (const std::string& path : templates) {
        ASSERT_TRUE(engine::Resources::HasTemplate(path)) << path;
        Pictures(engine::Resources::BuildTemplate(path), path, names, origin);
    }
    StoreScreenLink::OpenStore();
    StepSeconds(0.5f);
    std::vector<engine::ui::Image*> images;
    engine::Scene::Current().FindObjectsOfType(images);
    for (const engine::ui::Image* image : images) {
        const std::string& s = image->Sprite();
        if (!s.empty() && names.insert(s).second)
            origin[s] = "scene: " + image->GetGameObject()->Name();
    }

    ASSERT_GT(names.size(), 20u) << "the walk found the pictures";
    EXPECT_EQ(SpriteCheck::LogMissing(), 0);
    std::vector<std::string> missing;
    for (const std::string& n : names) {
        if (!SpriteCheck::Resolves(n)) missing.push_back(n + " (" + origin[n] + ")");
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
