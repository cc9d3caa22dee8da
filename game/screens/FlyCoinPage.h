// FlyCoinPage: the coin fly-in over every page: when coins are paid, a handful of coins burst
// out of the paying button, fly to the coin counter at the top of the screen, and the counter
// rolls up to the new balance in about 20 frames; then the payer's callback runs. It also owns
// the level-complete burst. Opened once when the game scene starts and never closed; the coins
// come from the kit pool "Coins".
//
// Index: fields - paying - completion effect - template.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/FrameTask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "kit/pages/UIBasePage.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
namespace engine::ui {
class Canvas;
class Text;
}  // namespace engine::ui
namespace Vantor {
class Pool;
}

class FlyCoinPage : public Vantor::UIBasePage {
public:
    static constexpr std::string_view COIN_TEMPLATE = "UI/FlyCoin";
    static constexpr std::string_view POOL_NAME = "Coins";
    static constexpr int POOL_SIZE = 10;
    static constexpr int SORTING_ORDER = 300;
    static constexpr int MIN_COINS = 3;
    static constexpr int MAX_COINS = 15;
    static constexpr int ROLL_FRAMES = 20;

    // ---- fields ------------------------------------------------------------------------------
    static inline engine::Ref<FlyCoinPage> Instance;
    std::string coinTemplate = std::string(COIN_TEMPLATE);
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> totalCoinObj;
    engine::Ref<engine::ui::Text> totalCoinCountText;
    engine::Ref<engine::GameObject> totalCoinIcon;
    int flyCoinMaxCount = 10;  // kept for the template; the effect flies CoinsToFly coins
    Vantor::Pool* flyCoinsPool = nullptr;
    int TotalCoinCount = 0;  // shown on the counter
    int EarnCoinCount = 0;   // still to be added to the counter
    engine::Vec2 targetLocalPos{0, 0};
    std::function<void()> OnFlyOver;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ParticleSystem> completeParticle;

    // ---- paying ------------------------------------------------------------------------------
    void OnOpen() override;
    // Starts a fly-in of earnCoinCount coins from a UI position (world units of the canvas,
    // which are screen pixels). Call before adding the coins: the counter starts at the old
    // balance. onFlyOver runs once the counter shows the new balance and is hidden; it replaces
    // the callback of a fly-in still running.
    void Fly(const engine::Vec3& sourceWorldPos, int earnCoinCount,
             std::function<void()> onFlyOver);
    // The first coin has arrived: the counter rolls.
    void OnFlyEnd();
    // How many coins fly for a payout, and by how much the counter rises per frame.
    static int CoinsToFly(int earnCoinCount);
    static int RollStep(int earnCoinCount);
    bool IsRolling() const { return roll_.Running(); }

    // ---- completion effect -------------------------------------------------------------------
    // The level-complete burst in front of the camera, with the success sound.
    static void PlayParticle();
    static engine::ParticleSystem* CompleteParticle();

    // ---- template ----------------------------------------------------------------------------
    static engine::GameObject* BuildTemplate();
    static engine::GameObject* BuildCoinTemplate();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task Roll();
    engine::Vec2 ToLocal(const engine::Vec3& uiWorld) const;
    void UpdateTarget();
    void ShowCount();

    engine::TaskHandle roll_;
};
