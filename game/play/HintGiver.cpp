/*
 * Reads the live board from the scene, asks the solver for the next move and hands the matching
 * car and swipe direction to the tutorial. Ask is the paid way in: it checks that a hint exists
 * before it charges, then takes the video or the coin path. Both paths end in Show, which solves
 * the board again instead of reusing the first answer.
 */
#include "game/play/HintGiver.h"

#include <string>

#include "game/play/GameState.h"
#include "game/play/LevelController.h"
#include "game/play/LiveBoard.h"
#include "game/play/TutorialController.h"
#include "game/play/UIController.h"
#include "game/play/UITouchHandler.h"
#include "kit/bridge/AdsManager.h"
#include "kit/core/Localization.h"
#include "tools/levels/Solver.h"

std::optional<HintGiver::Hint> HintGiver::Next() {
    std::string why;
    const std::optional<LiveBoard> live = LiveBoard::Read(why);
    if (!live || live->Board().CarCount() == 0) return std::nullopt;
    const std::optional<levels::Move> move =
        levels::NextMove(live->Board(), live->State(), BUDGET);
    if (!move) return std::nullopt;
    Hint h;
    // The solver names a car by its index, which is also its place in the live board's car list.
    // The controller behind it may be gone, hence the null check below.
    h.car = live->Cars()[static_cast<size_t>(move->car)].controller.Get();
    // The solver's direction is relative to its own board model; Swipe turns it into the swipe the
    // player has to make.
    h.direction = live->Board().Swipe(move->car, move->direction);
    if (h.car == nullptr) return std::nullopt;
    return h;
}

bool HintGiver::Show() {
    const std::optional<Hint> h = Next();
    if (!h) return false;
    TutorialController::ShowHint(h->car, h->direction);
    return true;
}

bool HintGiver::Ask() {
    // During a replay the cars are being hidden and respawned, so a board read then would not
    // match what the player gets.
    if (!UITouchHandler::Enabled || TutorialController::Active || LevelController::isReplaying ||
        GameState::WinStage || GameState::LevelFailed) {
        return false;
    }
    if (!Next()) return false;  // nothing to show: charge nothing
    // Asked once: a host may answer readiness differently each time.
    if (Vantor::AdsManager::IsRewardVideoReady()) {
        // True here means the video was requested, not that a hint was shown. The callback solves
        // again, so the hint fits the board as it stands by then.
        Vantor::AdsManager::ShowRewardVideo(HINT_SCENE, HINT_SCENE, [] { Show(); });
        return true;
    }
    // Exactly 60 coins are enough and leave 0; with 59 the player gets the message and pays
    // nothing.
    if (GameState::CoinsCount() < HINT_PRICE) {
        UIController::ShowFloatingMessage(Vantor::Localization::GetTranslation("HintNoCoins"));
        return false;
    }
    GameState::SetCoinsCount(GameState::CoinsCount() - HINT_PRICE);
    return Show();
}
