/*
 * Runs the sign-in calendar from its template to the payout. OnOpen resets the state of the visit,
 * fills the cells and lets CheckContentField compare the claim count with loginDayNum, which
 * decides the visible buttons and leaves the waiting entry in rewardIndex. A press goes through
 * OnClick to GetSignInReward, which opens the present page or hands coins to PayCoins; from there
 * OnFlyOver and CloseLater lead to Close. Close starts the shrink, and the end of that tween takes
 * the page off UIPages. SetContentFieldData has to run before CheckContentField, because it hides
 * the ticks that the latter sets.
 */
#include "game/screens/SignInPage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/model/LevelDatabase.h"
#include "game/screens/FlyCoinPage.h"
#include "game/screens/PresentPage.h"
#include "game/screens/ScreenConfig.h"
#include "game/screens/ScreenTween.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/SignInPageContentField.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/core/RecordManager.h"
#include "kit/tween/TweenUIExtensions.h"

namespace {

// The faces of the claim button: a claim waits, or none does.
constexpr engine::Color FACE_ACTIVE = ScreenWidgets::PURPLE;
constexpr engine::Color FACE_FORBIDDEN{0.62f, 0.64f, 0.70f};

void Show(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (auto* b = button.Get()) b->GetGameObject()->SetActive(shown);
}

void Bind(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (auto* b = button.Get()) b->onClick.AddListener(std::move(action));
}

// First calendar index of the week on show. Claims 0 to 6 give 0 and anything from 7 up gives 7,
// so the second week repeats: after 16 claims the start is still 7.
std::int32_t WeekStart(std::int32_t claims) {
    return claims < SignInPage::WEEK_DAYS ? 0 : SignInPage::WEEK_DAYS;
}

}  // namespace

// ---- page life -------------------------------------------------------------------------------

void SignInPage::Awake() {
    // The group is looked up on the page's own object, so the template root must carry a
    // CanvasGroup; without one the page still scales but does not fade.
    canvasGroup = engine::Ref<engine::ui::CanvasGroup>(
        GetGameObject()->GetComponent<engine::ui::CanvasGroup>());
    GetTransform()->SetLocalScale(engine::Vec3(0));
    if (auto* group = canvasGroup.Get()) group->SetAlpha(0);
    Bind(clickRewardBtn, [this] { OnRewardClick(); });
    // The plain and the gift button share OnClick; the kind of reward is read from the calendar
    // entry, not from the button pressed.
    Bind(clickNormalBtn, [this] { OnClick(); });
    Bind(clickPresentBtn, [this] { OnClick(); });
    Bind(clickCloseBtn, [this] { Close(); });
    Bind(closeBtn, [this] { Close(); });
    // The page's own entrance and exit, on real time.
    scaleIn_ =
        ScreenTween::Scale(GetGameObject(), engine::Vec3(1), SCALE_IN_SECONDS)->SetUnscaled(true);
    // The page is closed in UIPages when the shrink has finished, so it stays visible until then.
    // The IsOpened test covers a page that was closed by other means while the tween ran, as when
    // the present page takes over.
    scaleOut_ = ScreenTween::Scale(GetGameObject(), engine::Vec3(0), SCALE_OUT_SECONDS)
                    ->SetUnscaled(true)
                    ->OnComplete([this] {
                        if (UIPages::IsOpened(UIPages::Page::SignIn)) {
                            UIPages::Close(UIPages::Page::SignIn);
                        }
                    });
    if (auto* b = clickNormalBtn.Get()) {
        // A second of pause, then the button grows in; on real time, reusable.
        _openSequence = ScreenTween::Scale(b->GetGameObject(), engine::Vec3(1), 0.5f)
                            ->SetDelay(1.0f)
                            ->SetUnscaled(true);
    }
}

// Brings a reused page back to its starting state. The flags are cleared first, since closing_
// stays set after a coin payout and would make OnClick ignore the next claim.
void SignInPage::OnOpen() {
    // The dimming background of a pop-up; the page has no animator, it runs its own entrance.
    UIBasePage::OnOpen();
    doubleCoins = false;
    closing_ = false;
    // Scale and alpha go back to zero on each opening, because an earlier visit leaves the page at
    // another scale and fully faded in.
    GetTransform()->SetLocalScale(engine::Vec3(0));
    if (auto* group = canvasGroup.Get()) {
        group->SetAlpha(0);
        Vantor::FadeTo(group, 1.0f, FADE_IN_SECONDS, true);
    }
    // A shrink that is still running would work against the growth and close the page when it
    // completes, so it is paused before the entrance starts.
    if (scaleOut_) scaleOut_->Pause();
    if (scaleIn_) scaleIn_->Restart();
    SetContentFieldData();
    CheckContentField();
    if (auto* t = coinText.Get()) t->SetText(std::to_string(GameController::CoinsCount()));
    // Lifts the mask that the previous Close or OnFlyOver left on; otherwise the reopened page
    // would take no presses.
    SetMask(false);
    // Readiness is sampled here, once per opening; a video that becomes ready later does not
    // enable the button during this visit.
    if (auto* b = clickRewardBtn.Get())
        b->SetInteractable(Vantor::AdsManager::IsRewardVideoReady());
}

// Bounds-checked look-up in the calendar. It gives nullptr without a database or for an index
// outside the list, so callers must test the result. The pointer refers into the database's own
// vector and is used at once, not kept.
const ChallengeRewardData* SignInPage::Entry(std::int32_t index) const {
    const LevelDatabase* db = GameController::LevelDatabase();
    if (!db || index < 0 || index >= static_cast<std::int32_t>(db->challengeRewardDatas.size())) {
        return nullptr;
    }
    return &db->challengeRewardDatas[static_cast<size_t>(index)];
}

void SignInPage::SetContentFieldData() {
    const std::int32_t week = WeekStart(Vantor::RecordManager::Data.GETRewardTimes());
    for (int i = 0; i < WEEK_DAYS; ++i) {
        SignInPageContentField* cell = contentFields[i].Get();
        if (!cell) continue;
        // The last cell shows the gift whatever its calendar entry says and keeps the caption from
        // the template.
        if (i == WEEK_DAYS - 1) {
            cell->PresentStatus();
            continue;
        }
        const ChallengeRewardData* entry = Entry(week + i);
        if (entry && entry->RewardType == RewardType::Skin) {
            cell->PresentStatus();
        } else {
            cell->CoinStatus();
        }
        if (auto* t = cell->rewardText.Get()) {
            // For a coin entry RewardIndex is the amount itself, so 100 reads "+100". A missing
            // entry clears the caption, so no text from an earlier week stays behind.
            t->SetText(entry ? "+" + std::to_string(entry->RewardIndex) : std::string());
        }
    }
}

// Claims count up without end and the cell is their remainder by seven. With 9 claims and
// loginDayNum 10, ticked is 2: cells 0 and 1 get ticks, cell 2 pulses, dayIndex is 7 and
// rewardIndex is 9. With 9 and 9 nothing waits, so the close button shows and rewardIndex is left
// as it was.
void SignInPage::CheckContentField() {
    const auto& record = Vantor::RecordManager::Data;
    const std::int32_t claims = record.GETRewardTimes();
    const std::int32_t ticked = claims % WEEK_DAYS;
    for (int i = 0; i < WEEK_DAYS; ++i) {
        SignInPageContentField* cell = contentFields[i].Get();
        if (!cell) continue;
        if (i < ticked) cell->RewardGetStatus();
        // Each cell is reset, ticked or not, so the pulse of an earlier day stops before today's
        // is started.
        cell->DefaultStatus();
    }
    if (claims >= record.loginDayNum) {
        CloseButtonShow();
        SetPresentFace(false);
        // After exactly seven claims the remainder is 0 and the loop above ticks nothing, so the
        // full week is ticked here. The test for 0 claims keeps a fresh record from looking
        // finished. Once an eighth day is counted, this branch is not reached and the cells start
        // again unticked.
        if (claims == record.loginDayNum && claims != 0 && ticked == 0) {
            // A finished week.
            for (const auto& field : contentFields) {
                if (auto* cell = field.Get()) cell->RewardGetStatus();
            }
        }
        return;
    }
    SetPresentFace(true);
    if (auto* cell = contentFields[ticked].Get()) cell->NowAvailable();
    availableIndex = ticked;
    dayIndex = WeekStart(claims);
    // GetSignInReward pays by this index, so it has to be set before a claim button can be
    // pressed.
    rewardIndex = availableIndex + dayIndex;
    const ChallengeRewardData* entry = Entry(rewardIndex);
    if (entry && entry->RewardType == RewardType::Skin) {
        PresentButtonShow();
        return;
    }
    // The button is shrunk to nothing before it is shown; otherwise it could stand at full size
    // during the tween's one-second delay and then jump.
    if (auto* b = clickNormalBtn.Get()) b->GetTransform()->SetLocalScale(engine::Vec3(0));
    CoinButtonsShow();
    if (_openSequence) _openSequence->Restart();
}

// ---- claiming --------------------------------------------------------------------------------

void SignInPage::OnClick() {
    auto& record = Vantor::RecordManager::Data;
    const std::int32_t claims = record.GETRewardTimes();
    // A second press during the payout, or a press with nothing waiting.
    if (closing_ || claims >= record.loginDayNum) return;
    SetMask(true);
    GetSignInReward();
    if (auto* cell = contentFields[claims % WEEK_DAYS].Get()) {
        // The pulse is stopped and the scale put back to 1 before the tick appears, so the claimed
        // cell does not freeze at an enlarged size.
        cell->DefaultStatus();
        cell->RewardGetStatus();
    }
    // The setter broadcasts OnRewardsTimeUpdate: the main page stops its button's pulse.
    record.SetGETRewardTimes(claims + 1);
    // Writes the raised count out at once rather than leaving it to a later save.
    Vantor::RecordManager::Save();
}

void SignInPage::OnRewardClick() {
    const std::string& scene = ScreenConfig::AdScenes().RVSignMoreCoins;
    Vantor::AnalyticsManager::OnRVButtonClick(scene);
    // The video may outlive the page, so the callback holds a Ref and gives up when the page is
    // gone.
    engine::Ref<SignInPage> self(this);
    Vantor::AdsManager::ShowRewardVideo(scene, scene, [self] {
        SignInPage* page = self.Get();
        if (!page) return;
        // Set before OnClick, because the amount is worked out inside that call. OnClick still
        // applies its own test for a waiting claim when the callback arrives.
        page->doubleCoins = true;
        page->OnClick();
    });
}

// Pays the entry chosen by CheckContentField. A skin day opens the present page, or pays a fixed
// sum once all skins are owned; that sum is not doubled by a video.
void SignInPage::GetSignInReward() {
    const ChallengeRewardData* entry = Entry(rewardIndex);
    if (!entry) {
        engine::Log::Error("SignInPage: the calendar has no entry {}; the day pays nothing",
                           rewardIndex);
        return;
    }
    if (entry->RewardType == RewardType::Skin) {
        // Takes off the mask that OnClick has just put on, since the coin path with its delayed
        // close may not follow here.
        SetMask(false);
        if (!Vantor::RecordManager::Data.AllSkinGet()) {
            // The present page closes this page as it opens.
            PresentPage::isNoADReward = true;
            PresentPage::ConfirmUnlockSkin();
            UIPages::Open(UIPages::Page::Present);
            GameAudioController::PlayButtonAudio();
            return;
        }
        PayCoins(ALL_SKINS_OWNED_COINS);
        return;
    }
    // A coin entry of 150 pays 300 after a video and 150 otherwise.
    PayCoins(doubleCoins ? entry->RewardIndex * VIDEO_MULTIPLIER : entry->RewardIndex);
}

// Marks the page as closing before anything else, so a second press during the flight is dropped
// by OnClick. Both branches credit the coins once and hand over to OnFlyOver, which refreshes the
// counter and starts the delayed close.
void SignInPage::PayCoins(std::int32_t coins) {
    closing_ = true;
    engine::Ref<SignInPage> self(this);
    auto done = [self] {
        if (self) self->OnFlyOver();
    };
    if (FlyCoinPage* fly = FlyCoinPage::Instance.Get()) {
        engine::Vec3 from = GetTransform()->Position();
        // The flight starts from the gift button's place, bottom centre, on coin days too, when
        // that button is hidden. Sync is called before the position is read. Without the button
        // the page's own position serves.
        if (auto* b = clickPresentBtn.Get()) {
            if (auto* rect = engine::ui::RectTransform::Of(b->GetGameObject())) rect->Sync();
            from = b->GetTransform()->Position();
        }
        fly->Fly(from, coins, done);
        // The balance rises as soon as the flight has been started; the counter on this page is
        // rewritten in OnFlyOver.
        GameController::CollectCoins(coins);
    } else {
        // Without the fly-in the coins are paid at once.
        GameController::CollectCoins(coins);
        // Runs after CollectCoins because OnFlyOver reads the new balance for the counter.
        done();
    }
    GameAudioController::PlaySound(&AudioConfig::coin);
}

void SignInPage::OnFlyOver() {
    if (auto* t = coinText.Get()) t->SetText(std::to_string(GameController::CoinsCount()));
    SetMask(true);
    StartFrameTask(CloseLater(CLOSE_AFTER_COINS));
}

engine::Task SignInPage::CloseLater(float seconds) {
    co_await engine::Seconds{seconds};
    Close();
}

void SignInPage::SetMask(bool shown) {
    if (auto* m = mask.Get()) m->SetActive(shown);
}

// ---- buttons ---------------------------------------------------------------------------------

void SignInPage::Close() {
    GameAudioController::PlayButtonAudio();
    SetMask(true);
    if (scaleIn_) scaleIn_->Pause();
    if (scaleOut_) scaleOut_->Restart();
}

// This and the next two methods set all four bottom buttons, so the result does not depend on what
// was shown before. The corner close is left alone.
void SignInPage::CoinButtonsShow() {
    Show(clickCloseBtn, false);
    Show(clickPresentBtn, false);
    Show(clickRewardBtn, true);
    Show(clickNormalBtn, true);
    Vantor::AnalyticsManager::OnRVButtonShow(ScreenConfig::AdScenes().RVSignMoreCoins);
}

void SignInPage::PresentButtonShow() {
    Show(clickCloseBtn, false);
    Show(clickRewardBtn, false);
    Show(clickNormalBtn, false);
    Show(clickPresentBtn, true);
}

void SignInPage::CloseButtonShow() {
    Show(clickRewardBtn, false);
    Show(clickNormalBtn, false);
    Show(clickPresentBtn, false);
    Show(clickCloseBtn, true);
}

void SignInPage::SetPresentFace(bool active) {
    if (auto* face = clickPresentFace.Get()) face->SetColor(active ? FACE_ACTIVE : FACE_FORBIDDEN);
    // Colour and interactability change together, so a grey face cannot be pressed.
    if (auto* b = clickPresentBtn.Get()) b->SetInteractable(active);
}

// ---- template --------------------------------------------------------------------------------

engine::GameObject* SignInPage::BuildTemplate() {
    // The page wakes once its fields are set, also when built outside Instantiate.
    engine::ConstructionScope construction;
    using W = ScreenWidgets;
    using engine::Color;
    engine::GameObject* root = W::PageRoot("SignInPage");
    root->AddComponent<engine::ui::CanvasGroup>();

    engine::GameObject* panel = W::Panel("Panel", root, {0, -20}, {940, 1160});
    W::Ribbon(panel, "SignIn", W::PURPLE);

    // Six small cells in two rows of three below the corner close, the seventh day wide
    // beneath them.
    SignInPageContentField* fields[WEEK_DAYS] = {};
    for (int i = 0; i < WEEK_DAYS; ++i) {
        const bool last = i == WEEK_DAYS - 1;
        // The index splits into column (i % 3) and row (i / 3): day 5 has i = 4, column 1 and row
        // 1, which gives x = 0 and y = -10.
        const engine::Vec2 position =
            last ? engine::Vec2(0, -235) : engine::Vec2(-280 + 280 * (i % 3), 250 - 260 * (i / 3));
        const engine::Vec2 size = last ? engine::Vec2(810, 190) : engine::Vec2(250, 240);
        engine::GameObject* cell =
            W::Rect("Day" + std::to_string(i + 1), panel, W::CENTER, position, size);
        W::Picture(cell, "ui/panel", Color(0.93f, 0.90f, 1.0f), true)->SetRaycastTarget(false);
        engine::ui::Text* index =
            last ? W::Label("IndexText", cell, W::LEFT, {60, 0}, {80, 80}, "7", 56, W::INK)
                 : W::Label("IndexText", cell, W::TOP, {0, -30}, {size.x - 20, 50},
                            std::to_string(i + 1), 42, W::INK);
        // Coin, gift and tick lie on the same spot, so the cell's status methods must leave just
        // one of them visible.
        const engine::Vec2 picture = last ? engine::Vec2(-190, 0) : engine::Vec2(0, 2);
        engine::ui::Image* coin =
            W::Icon("RewardCoin", cell, W::CENTER, picture, {104, 104}, "icon/coin");
        engine::ui::Image* gift =
            W::Icon("Present", cell, W::CENTER, picture, {112, 112}, "fa/gift", W::PURPLE);
        // The seventh day's caption names the gift; the others show their coins.
        engine::ui::Text* reward = last ? W::TermLabel("RewardText", cell, W::CENTER, {110, 0},
                                                       {480, 90}, "SkinGift", 52, W::INK)
                                        : W::Label("RewardText", cell, W::BOTTOM, {0, 36},
                                                   {size.x - 20, 54}, "", 42, W::INK);
        engine::ui::Image* tick =
            W::Icon("Check", cell, W::CENTER, picture, {112, 112}, "ui/check", W::GREEN);
        // The tick starts hidden, as a fresh cell has no claim.
        tick->GetGameObject()->SetActive(false);
        auto* field = cell->AddComponent<SignInPageContentField>();
        field->indexText = index;
        field->rewardText = reward;
        field->RewardCoin = engine::Ref<engine::GameObject>(coin->GetGameObject());
        field->Present = engine::Ref<engine::GameObject>(gift->GetGameObject());
        field->check = tick;
        fields[i] = field;
    }

    // The claim buttons share the bottom of the panel; only the ones a day needs show.
    auto video =
        W::Button("ClickRewardBtn", panel, W::CENTER, {-200, -435}, {380, 140}, W::ORANGE, "", "");
    W::Icon("Video", video.button->GetGameObject(), W::CENTER, {-120, 4}, {80, 80},
            "fa/play-circle");
    W::Label("Double", video.button->GetGameObject(), W::CENTER, {40, 4}, {220, 130}, "x2", 72);
    auto normal = W::Button("ClickNormalBtn", panel, W::CENTER, {200, -435}, {380, 140}, W::GREEN,
                            "", "Collect", 56);
    auto present = W::Button("ClickPresentBtn", panel, W::CENTER, {0, -435}, {520, 140}, W::PURPLE,
                             "fa/gift", "GetIt", 56);
    // Has the same place and size as the gift button, so the two must not be shown together.
    auto closeWide = W::Button("ClickCloseBtn", panel, W::CENTER, {0, -435}, {520, 140}, W::BLUE,
                               "", "Close", 56);
    auto close =
        W::RoundButton("CloseBtn", panel, W::TOP_RIGHT, {-60, -140}, 96, W::RED, "fa/times");
    const W::CoinCounter coins = W::Coins(root);
    engine::GameObject* blocker = W::InputMask(root);

    // The component's references are filled in below; Awake needs them to bind the presses, which
    // is why it must wait for the end of the construction scope.
    auto* page = root->AddComponent<SignInPage>();
    page->IsPopUp = true;
    page->clickRewardBtn = video.button;
    page->clickNormalBtn = normal.button;
    page->clickPresentBtn = present.button;
    page->clickPresentFace = present.face;
    page->clickCloseBtn = closeWide.button;
    page->closeBtn = close.button;
    for (int i = 0; i < WEEK_DAYS; ++i) page->contentFields[i] = fields[i];
    page->coinText = coins.text;
    page->mask = blocker;
    return root;
}
