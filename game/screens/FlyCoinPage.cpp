#include "game/screens/FlyCoinPage.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameController.h"
#include "game/model/GameConfig.h"
#include "game/screens/FlyCoin.h"
#include "game/screens/ScreenConfig.h"
#include "game/screens/ScreenWidgets.h"
#include "kit/pool/PoolManager.h"

using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

namespace {

// Where the burst goes off: in front of the camera, a little below the middle of the view.
constexpr float PARTICLE_DISTANCE = 12.0f;
constexpr float PARTICLE_DROP = 4.0f;

}  // namespace

// ---- page life -------------------------------------------------------------------------------

void FlyCoinPage::Awake() {
    Instance = this;
    canvas = GetComponent<engine::ui::Canvas>();
    // The pool registry outlives game scenes: a pool left by an earlier scene holds dead
    // copies under a page that is gone.
    if (Vantor::Pool* old = Vantor::PoolManager::GetPoolByName(POOL_NAME)) {
        Vantor::PoolManager::DestroyPool(old);
    }
    flyCoinsPool = Vantor::PoolManager::AddPool(Vantor::PoolSettings(
        std::string(POOL_NAME), coinTemplate, POOL_SIZE, true, GetTransform()));
    if (!completeParticle) {
        // Particles live in the 3D world, not in the canvas: the burst is a scene object of
        // its own that PlayParticle puts in front of the camera.
        completeParticle = engine::ParticlePresets::Create("CompleteParticle",
                                                           engine::ParticlePresets::Confetti());
    }
}

void FlyCoinPage::Start() {
    UpdateTarget();
    if (auto* o = totalCoinObj.Get()) o->SetActive(false);
    if (auto* o = bg.Get()) o->SetActive(false);
    if (auto* p = completeParticle.Get()) p->Stop(true, true);
}

void FlyCoinPage::OnDestroy() {
    UIBasePage::OnDestroy();
    if (flyCoinsPool && Vantor::PoolManager::GetPoolByName(POOL_NAME) == flyCoinsPool) {
        Vantor::PoolManager::DestroyPool(flyCoinsPool);
    }
    flyCoinsPool = nullptr;
    if (auto* p = completeParticle.Get()) engine::Destroy(p->GetGameObject());
    if (Instance.Get() == this) Instance.Reset();
}

void FlyCoinPage::OnOpen() {
    // Above every other page; the base page's opening is not run.
    if (!canvas) canvas = GetComponent<engine::ui::Canvas>();
    if (auto* c = canvas.Get()) {
        c->SetOverrideSorting(true);
        c->SetSortingOrder(SORTING_ORDER);
    }
}

// ---- paying ----------------------------------------------------------------------------------

int FlyCoinPage::CoinsToFly(int earnCoinCount) {
    return std::clamp(earnCoinCount / 10, MIN_COINS, MAX_COINS);
}

int FlyCoinPage::RollStep(int earnCoinCount) {
    return std::max(1, earnCoinCount / ROLL_FRAMES);
}

Vec2 FlyCoinPage::ToLocal(const Vec3& uiWorld) const {
    // The canvases lay out in screen pixels, so a UI world position is its screen point.
    auto* rect = RectTransform::Of(GetGameObject());
    Vec2 local{uiWorld.x, uiWorld.y};
    if (rect) {
        rect->Sync();
        rect->ScreenPointToLocalPoint({uiWorld.x, uiWorld.y}, local);
    }
    return local;
}

void FlyCoinPage::UpdateTarget() {
    if (engine::GameObject* icon = totalCoinIcon.Get()) {
        if (auto* rect = RectTransform::Of(icon)) rect->Sync();
        targetLocalPos = ToLocal(icon->GetTransform()->Position());
    }
}

void FlyCoinPage::ShowCount() {
    if (auto* text = totalCoinCountText.Get()) text->SetText(std::to_string(TotalCoinCount));
}

void FlyCoinPage::Fly(const Vec3& sourceWorldPos, int earnCoinCount,
                      std::function<void()> onFlyOver) {
    // The counter may have moved with the screen since the first frame.
    UpdateTarget();
    const Vec2 source = ToLocal(sourceWorldPos);
    OnFlyOver = std::move(onFlyOver);
    TotalCoinCount = GameController::CoinsCount();
    EarnCoinCount = earnCoinCount;
    if (auto* o = totalCoinObj.Get()) o->SetActive(true);
    ShowCount();
    const int coins = CoinsToFly(earnCoinCount);
    for (int i = 0; i < coins; ++i) {
        engine::GameObject* copy = flyCoinsPool ? flyCoinsPool->GetPooledObject(true) : nullptr;
        FlyCoin* coin = copy ? copy->GetComponent<FlyCoin>() : nullptr;
        if (!coin) {
            engine::Log::Error("FlyCoinPage: the coin pool gave no coin (template '{}')",
                               coinTemplate);
            break;
        }
        coin->Fly(source, targetLocalPos);
    }
}

void FlyCoinPage::OnFlyEnd() {
    // One roll at a time: a new fly-in restarts the counter values.
    if (roll_.Running()) StopFrameTask(roll_);
    roll_ = StartFrameTask(Roll());
}

engine::Task FlyCoinPage::Roll() {
    const int step = RollStep(EarnCoinCount);
    while (true) {
        co_await engine::EndOfFrame{};
        if (EarnCoinCount > 0) {
            const int add = std::min(step, EarnCoinCount);
            TotalCoinCount += add;
            EarnCoinCount -= add;
            ShowCount();
            continue;
        }
        co_await engine::EndOfFrame{};
        if (auto* o = totalCoinObj.Get()) o->SetActive(false);
        if (OnFlyOver) {
            auto callback = std::move(OnFlyOver);
            OnFlyOver = nullptr;
            callback();
        }
        co_return;
    }
}

// ---- completion effect -----------------------------------------------------------------------

engine::ParticleSystem* FlyCoinPage::CompleteParticle() {
    return Instance ? Instance->completeParticle.Get() : nullptr;
}

void FlyCoinPage::PlayParticle() {
    engine::ParticleSystem* particle = CompleteParticle();
    if (particle) {
        particle->Stop(true, true);
        particle->Clear();
    }
    GameAudioController::PlaySound(&AudioConfig::success,
                                   ScreenConfig::Game().successVolumePercentage, 1);
    if (!particle) return;
    if (const engine::Camera* camera = engine::Camera::Main()) {
        const engine::Transform* eye = camera->GetTransform();
        particle->GetTransform()->SetPosition(eye->Position() + eye->Forward() * PARTICLE_DISTANCE -
                                              eye->Up() * PARTICLE_DROP);
    }
    particle->Play();
}

// ---- template --------------------------------------------------------------------------------

engine::GameObject* FlyCoinPage::BuildCoinTemplate() {
    engine::GameObject* coin =
        ScreenWidgets::Rect("FlyCoin", nullptr, ScreenWidgets::CENTER, {0, 0}, {100, 100});
    ScreenWidgets::Picture(coin, "icon/coin", engine::Color::White())->SetRaycastTarget(false);
    coin->AddComponent<FlyCoin>();
    return coin;
}

engine::GameObject* FlyCoinPage::BuildTemplate() {
    // The page wakes once its fields are set, also when built outside Instantiate.
    engine::ConstructionScope construction;
    using W = ScreenWidgets;
    engine::GameObject* root = W::PageRoot("FlyCoinPage");
    root->AddComponent<engine::ui::Canvas>();
    // A faint veil some payouts may show; hidden from the first frame on.
    engine::GameObject* veil = W::Stretch("Bg", root);
    W::Picture(veil, "", engine::Color(0, 0, 0, 0.2f))->SetRaycastTarget(false);
    const W::CoinCounter counter = W::Coins(root);
    auto* page = root->AddComponent<FlyCoinPage>();
    page->bg = veil;
    page->totalCoinObj = counter.root;
    page->totalCoinCountText = counter.text;
    page->totalCoinIcon = counter.icon->GetGameObject();
    return root;
}
