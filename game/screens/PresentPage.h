// PresentPage: hands out a random skin the player does not own yet: a car or environment skin
// of the store's first page, and pedestrian skins once more than 12 levels are completed.
// The caller chooses the gift (ConfirmUnlockSkin) and says whether it is free (isNoADReward:
// the sign-in gift, or the gift bar after its video) or costs a rewarded video (the full gift
// bar). Taking it owns, selects and applies the skin.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "kit/pages/UIBasePage.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class PresentPage : public Vantor::UIBasePage {
public:
    // Completed levels after which pedestrian skins can be gifts.
    static constexpr std::int32_t PEOPLE_SKINS_AFTER_LEVEL = 12;
    static constexpr std::int32_t NO_GIFT = -1;

    // Set on the template.
    engine::Ref<engine::ui::Button> nextLevelBtn;  // take the gift
    engine::Ref<engine::ui::Button> closeBtn;      // leave without it (video gifts only)
    engine::Ref<engine::ui::Text> coinText;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> btnText;    // caption of the free button
    engine::Ref<engine::ui::Text> btnADText;  // caption of the video button
    engine::Ref<engine::ui::Image> ADImage;
    engine::Ref<engine::ui::Image> giftImage;

    // The gift is free.
    static inline bool isNoADReward = false;
    // Position of the gift in randomUnlockList; NO_GIFT when none was chosen.
    static inline std::int32_t unlockSkinId = NO_GIFT;
    // Ids that can be the gift (not owned), and the candidates before the ownership filter.
    static inline std::vector<std::int32_t> randomUnlockList;
    static inline std::vector<std::int32_t> skinID;

    std::int32_t unlockID = NO_GIFT;  // the gift granted last
    bool isADGet = false;             // granted during this opening

    // Chooses the gift among the skins not owned; NO_GIFT when every candidate is owned.
    static void ConfirmUnlockSkin();
    // The chosen gift's product id, NO_GIFT when none.
    static std::int32_t ChosenProductId();

    void OnOpen() override;
    // Shows the chosen gift's preview (nothing without a gift).
    void RandomUnlock();
    // Takes the gift (after a video unless it is free).
    void NextLevel();
    // Leaves; when the gift was taken while the level-complete page is open, its bar empties.
    void Close();

    static engine::GameObject* BuildTemplate();

protected:
    void Awake() override;

private:
    void Grant();
};
