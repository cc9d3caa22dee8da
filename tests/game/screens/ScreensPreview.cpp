// screens-preview: runs the game scene in a GL window with the screen templates, brings one
// page up the way play would, and saves a screenshot of it (for looking at layouts under Xvfb).
//
//   screens-preview --page main|settle|coins|present|defeat|settings|signin|bubbles|store|park
//   (store: --tab 0..3 picks the product type shown, --tab all shoots each, FILE-0.png...; park: --car-skin ID selects that car
//   skin the way a tap on its store cell does, then the level starts again)
//                   [--language zh] [--size WxH] [--out FILE]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/DataPaths.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/flow/GameScene.h"
#include "game/flow/UIPages.h"
#include "game/model/LevelDatabase.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/screens/EmojiPage.h"
#include "game/screens/ScreenTemplates.h"
#include "game/screens/SettlePage.h"
#include "game/screens/StorePreviewModels.h"
#include "game/screens/StoreUIController.h"
#include "game/store/CarSkinProduct.h"
#include "game/store/StoreController.h"
#include "kit/core/Localization.h"
#include "kit/core/RecordManager.h"
#include "kit/pages/UIManager.h"
#include "kit/tween/TweenManager.h"

// Sets up the engine around a scene, lets the game start, then takes the branch for the page,
// which prepares the save data, opens the page and runs frames until it is worth looking at. A
// page name that no branch knows gives a picture of the started game. Returns 0 when the picture
// is saved, 1 when there is no window or a save fails, 2 for a bad size or an unknown car skin.
int main(int argc, char** argv) {
    std::string page = "main", out = "screen.png", language;
    bool allTabs = false;
    int tab = 0, carSkin = -1, width = 720, height = 1280;
    // Options are read in pairs of name and value. An unknown name is skipped along with its
    // value, and a last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--page")) page = argv[i + 1];
        if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
        if (!std::strcmp(argv[i], "--language")) language = argv[i + 1];
        if (!std::strcmp(argv[i], "--tab")) {
            allTabs = !std::strcmp(argv[i + 1], "all");
            // For "all" this gives 0, which goes unused because allTabs is checked first.
            tab = std::atoi(argv[i + 1]);
        }
        if (!std::strcmp(argv[i], "--car-skin")) carSkin = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--size") &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "screens-preview: --size wants WxH, not %s\n", argv[i + 1]);
            return 2;
        }
    }
    // A folder of its own, so that previews taken side by side do not share their saves.
    const auto data = std::filesystem::temp_directory_path() /
                      ("unpark-screens-preview-" + std::to_string(::getpid()));
    // Process ids come round again, so a folder left by an earlier run is emptied before the game
    // can read saves from it.
    std::filesystem::remove_all(data);
    engine::DataPaths::SetRoot(data);
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);

    engine::WindowOptions wo;
    wo.fitToDisplay = false;
    wo.width = width;
    wo.height = height;
    std::unique_ptr<engine::Renderer> renderer = engine::CreateGLRenderer(wo);
    if (!renderer) {
        std::fprintf(stderr, "screens-preview: no window (is a display set?)\n");
        return 1;
    }
    // The order of these locals matters: the physics and the UI are built on the loop and the loop
    // on the scene, so they are destroyed in the reverse order, each before what it refers to.
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::FrameLoop loop(scene);
    engine::PhysicsWorld physics(loop);
    engine::Input::Install(loop);
    engine::ui::UISystem ui(loop);
    // The layout follows the pixel size the renderer reports, which need not equal the size asked
    // for.
    engine::Screen::SetResolution(renderer->PixelWidth(), renderer->PixelHeight());
    // Draws the scene and the UI's draw list in each stepped frame. Without a main camera nothing
    // is drawn in that frame.
    loop.AddHook(
        engine::FramePhase::Render,
        [&] {
            if (auto* camera = engine::Camera::Main())
                renderer->Render(&scene, *camera, &ui.GetDrawList());
        },
        1000);
    // Advances the game by simulated time in steps of 1/60 second, however long they really take:
    // 2.6 seconds are 156 frames. At least one frame is run, so even a tiny duration redraws the
    // window.
    auto run = [&](float seconds) {
        const long frames = std::max(1L, std::lround(seconds * 60));
        for (long f = 0; f < frames; ++f) {
            if (renderer->GetWindow()) renderer->GetWindow()->PumpEvents();
            loop.Step(1.0f / 60.0f);
        }
    };

    Vantor::TweenManager::Init(300, 30, 0, false);
    ScreenTemplates::RegisterAll();
    // Only "zh" has an effect; any other value leaves the language as it is. It is set before the
    // scene is built.
    if (language == "zh") Vantor::Localization::SetCurrentLanguage("Chinese (Simplified)");
    GameScene::Options options;
    options.levelNumber = page == "main" ? 4 : 6;
    // The shipped catalogues with the first level set, when the database lists none yet.
    std::shared_ptr<LevelDatabase> levels = LevelDatabase::ParseCatalogues(
        engine::Resources::RequireJson("LevelDatabase"), "LevelDatabase.json");
    if (levels->LevelsCount() == 0 && engine::Resources::HasJson("levels/levels_001-050")) {
        levels->ParseLevelFile(engine::Resources::RequireJson("levels/levels_001-050"),
                               "levels_001-050.json");
    }
    options.levels = levels;
    {
        // The inner block ends the construction scope before the first frame is stepped.
        engine::ConstructionScope construction;
        GameScene::Build(options);
    }
    run(2.0f);
    Vantor::RecordManager::Data.loginDayNum = 2;
    GameController::SetCoinsCount(1280);

    // Finishes the level without driving: the first car is marked and reported finished until none
    // is left. The loop ends only because MovableFinished takes the car out of the spawner's list.
    auto win = [&] {
        while (!LevelObjectsSpawner::IsMovablesEmpty()) {
            MovableController* car = LevelObjectsSpawner::GetCar(0);
            car->IsFinishing = true;
            LevelController::MovableFinished(car);
        }
    };
    if (page == "main") {
        UIPages::Open(UIPages::Page::Main);
        run(0.6f);
    } else if (page == "settle") {
        // Set before the win, because the page that follows is opened by the game's own
        // level-complete flow and not by a call here.
        Vantor::RecordManager::Data.RewardSliderValue = 60;
        win();
        run(2.6f);
    } else if (page == "present") {
        // Car previews are drawn from the car models; the gift is a car skin here.
        auto* gl = dynamic_cast<engine::GlRenderer*>(renderer.get());
        for (const auto& product : Brenvale::StoreController::Database()->products) {
            // Product models can be set this way only on the GL renderer; with another one the
            // cast gives null and the loop just skips them. The first entry of movableObjects is
            // read, so a car skin needs at least one.
            if (auto* car = dynamic_cast<Brenvale::CarSkinProduct*>(product.get()); car && gl) {
                gl->SetProductModel(std::to_string(car->id), car->movableObjects.front(),
                                    engine::Color(0.95f, 0.45f, 0.30f));
            }
            if (product->type == Brenvale::StoreProductType::EnvironmentSkin) {
                // With every environment skin already owned, none of them is left to be the gift.
                Brenvale::StoreController::savedData.unlockedProductsIds.push_back(product->id);
            }
        }
        Vantor::RecordManager::Data.RewardSliderValue = 90;
        win();
        run(3.5f);
    } else if (page == "coins") {
        win();
        run(2.6f);
        // By now the settle page has had time to open. If it cannot be found, the step is skipped
        // and the picture is still taken.
        if (auto* settle = dynamic_cast<SettlePage*>(
                Vantor::UIManager::GetPage(UIPages::TemplateOf(UIPages::Page::Settle)))) {
            settle->NormalCoins();
        }
        run(1.4f);
    } else if (page == "defeat") {
        Vantor::RecordManager::Data.RewardSliderValue = 40;
        UIPages::Open(UIPages::Page::Defeat);
        run(1.8f);
    } else if (page == "settings") {
        UIPages::Open(UIPages::Page::Main);
        UIPages::Open(UIPages::Page::Settings);
        run(0.8f);
    } else if (page == "signin") {
        // Two days claimed, the third waiting.
        Vantor::RecordManager::Data.SetGETRewardTimes(2);
        Vantor::RecordManager::Data.loginDayNum = 3;
        UIPages::Open(UIPages::Page::Main);
        run(0.6f);
        // The game under the page, to tell the page from it.
        renderer->SaveScreenshot(out.substr(0, out.rfind(".png")) + "-bare.png");
        UIPages::Open(UIPages::Page::SignIn);
        run(1.8f);
    } else if (page == "store") {
        for (const auto& e : StorePreviewModels::Of(*Brenvale::StoreController::Database())) {
            engine::SetProductModel(*renderer, e.id, e.mesh, e.paint);
        }
        // A few skins owned, so both owned and locked cells show.
        for (int id : {2, 20, 11})
            Brenvale::StoreController::savedData.unlockedProductsIds.push_back(id);
        UIPages::Open(UIPages::Page::Main);
        // Install comes before OpenStore, and before shoot reads the controller's instance.
        Brenvale::StoreUIController::Install();
        Brenvale::StoreUIController::OpenStore();
        // Switches to a tab, lets it settle and prints where the preview is. With a file name it
        // also saves two pictures and returns whether both were written; with an empty name it
        // stops after printing.
        auto shoot = [&](int t, const std::string& file) {
            Brenvale::StoreUIController::OnTabPressed(static_cast<Brenvale::StoreProductType>(t));
            run(0.8f);
            // Where the preview sits, in the screenshot's pixels (origin top left).
            auto* rect = engine::ui::RectTransform::Of(
                Brenvale::StoreUIController::instance->PreviewImage()->GetGameObject());
            const auto r = rect->WorldRect();
            // World rects count y from the bottom, so the top edge is the height less y less the
            // rect's own height: 1280 - 700 - 300 = 280. ScreensRenderTest finds this line by its
            // "preview FILE:" start and reads four whole numbers, so the format has to stay in
            // step with it.
            std::printf("preview %s: %.0f %.0f %.0f %.0f\n", file.c_str(), r.x,
                        engine::Screen::Height() - r.y - r.height, r.width, r.height);
            if (file.empty()) return true;
            if (!renderer->SaveScreenshot(file)) return false;
            // The same frame without the skin's picture, to tell the picture from what is behind.
            auto* preview = Brenvale::StoreUIController::instance->PreviewImage();
            preview->SetEnabled(false);
            // One frame has to be drawn with the image off, or the second picture would repeat the
            // first.
            run(1.0f / 60.0f);
            const bool bare =
                renderer->SaveScreenshot(file.substr(0, file.rfind(".png")) + "-bare.png");
            preview->SetEnabled(true);
            return bare;
        };
        // "store.png" becomes "store-0.png" to "store-3.png", each with its "-bare" partner. The
        // pictures are already written, so this path cleans up and returns by itself, without the
        // shared screenshot at the end.
        if (allTabs) {
            const std::string stem = out.substr(0, out.rfind(".png"));
            for (int t = 0; t < 4; ++t) {
                if (!shoot(t, stem + "-" + std::to_string(t) + ".png")) return 1;
            }
            std::printf("screens-preview: store, every tab, %d errors\n",
                        engine::Log::Count(engine::LogType::Error));
            scene.Clear();
            std::filesystem::remove_all(data);
            return 0;
        }
        // The empty name leaves the saving to the shared screenshot below, which writes this tab
        // to the output file.
        shoot(tab, "");
    } else if (page == "park") {
        // The default of -1 keeps the skin that is already selected.
        if (carSkin >= 0) {
            auto* product = Brenvale::StoreController::GetProduct(carSkin);
            if (!product) {
                std::fprintf(stderr, "screens-preview: no product %d\n", carSkin);
                return 2;
            }
            // The skin is added to the owned products before it is selected, so that the selection
            // meets a product the player has.
            Brenvale::StoreController::savedData.unlockedProductsIds.push_back(carSkin);
            Brenvale::StoreController::TryToSelectProduct(product);
        }
        // Replayed even when no skin was asked for, so that a plain and a skinned picture come
        // from the same steps and can be compared pixel by pixel.
        GameController::ReplayLevel();
        run(2.0f);
    } else if (page == "bubbles") {
        const EmojiType types[] = {EmojiType::Hit, EmojiType::Wait, EmojiType::OnTheRoad};
        // The limit of 3 matches the length of types; a level with fewer cars shows fewer bubbles.
        for (int i = 0; i < LevelObjectsSpawner::MovablesCount() && i < 3; ++i) {
            EmojiPage::Instance->ShowEmoji(LevelObjectsSpawner::GetCar(i)->GetGameObject(),
                                           types[i]);
        }
        run(0.6f);
    }
    // The logged errors are only counted in the printed line; the exit status depends on the saved
    // picture alone.
    const bool saved = renderer->SaveScreenshot(out);
    std::printf("screens-preview: %s %s, %d errors\n", page.c_str(),
                saved ? out.c_str() : "not saved", engine::Log::Count(engine::LogType::Error));
    // The scene is emptied while the loop, physics and UI still exist, and before the data folder
    // goes.
    scene.Clear();
    std::filesystem::remove_all(data);
    return saved ? 0 : 1;
}
