/*
 * Answers the traffic's bubble requests from a fixed set of widgets. Awake installs the cue and
 * hides the widgets; ShowEmoji then lends out the first inactive one, and EmojiItem gives it back
 * by deactivating itself. No list of busy bubbles is kept, because the active flag is the only
 * record.
 */
#include "game/screens/EmojiPage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/TrafficCues.h"
#include "game/screens/EmojiItem.h"
#include "game/screens/ScreenWidgets.h"

namespace {

template <size_t N>
int Pick(const std::array<int, N>& table) {
    // Relies on an exclusive upper bound: a table of 7 entries needs indices 0 to 6.
    return table[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(N)))];
}

}  // namespace

void EmojiPage::Awake() {
    Instance = this;
    // Looks the page up at call time instead of capturing it, so a request without a live page is
    // dropped.
    TrafficCues::showEmoji = [](engine::GameObject* target, EmojiType type) {
        if (EmojiPage* page = Instance.Get()) page->ShowEmoji(target, type);
    };
    for (const auto& item : emojiItems) {
        if (item) item->GetGameObject()->SetActive(false);
    }
}

void EmojiPage::OnDestroy() {
    UIBasePage::OnDestroy();
    // Only the page currently registered removes the cue; an older page destroyed after a newer
    // one woke leaves the newer one's hook in place.
    if (Instance.Get() == this) {
        Instance.Reset();
        TrafficCues::showEmoji = nullptr;
    }
}

int EmojiPage::PickSprite(EmojiType emojiType) {
    switch (emojiType) {
        case EmojiType::OnTheRoad:
            return Pick(onTheRoad);
        case EmojiType::Wait:
            return Pick(wait);
        case EmojiType::Hit:
            return Pick(hit);
        case EmojiType::None:
            break;
    }
    // Not a marker for "no face": sprite 0 is also one of the onTheRoad faces.
    return 0;
}

void EmojiPage::ShowEmoji(engine::GameObject* target, EmojiType emojiType) {
    for (const auto& ref : emojiItems) {
        EmojiItem* item = ref.Get();
        // A shrinking bubble is still active, so it counts as busy until its tween ends.
        if (!item || item->GetGameObject()->ActiveSelf()) continue;
        item->Init(target, PickSprite(emojiType));
        return;
    }
}

engine::GameObject* EmojiPage::BuildTemplate(int bubbles) {
    // The page wakes once its fields are set, also when built outside Instantiate.
    engine::ConstructionScope construction;
    using W = ScreenWidgets;
    engine::GameObject* root = W::PageRoot("EmojiPage");
    std::vector<engine::Ref<EmojiItem>> items;
    for (int i = 0; i < bubbles; ++i) {
        // A white bubble with the face inside; its pivot at the bottom, so the bubble stands
        // above the point it follows.
        engine::GameObject* bubble =
            W::Rect("Emoji" + std::to_string(i + 1), root, W::CENTER, {0, 0}, {140, 140});
        engine::ui::RectTransform::Of(bubble)->SetPivot({0.5f, 0});
        W::Picture(bubble, "ui/circle", engine::Color(0.80f, 0.84f, 0.92f))
            ->SetRaycastTarget(false);
        W::Icon("Inner", bubble, W::CENTER, {0, 0}, {128, 128}, "ui/circle");
        W::Label("Face", bubble, W::CENTER, {0, 0}, {110, 110}, "<sprite=0>", 92);
        items.push_back(bubble->AddComponent<EmojiItem>());
    }
    // The list must be filled before the page wakes, because Awake hides the bubbles through it.
    root->AddComponent<EmojiPage>()->emojiItems = std::move(items);
    return root;
}
