/*
 * Draws the current time scale and three buttons that change it through TimeManager. The label
 * comes before the buttons, so a press can show in it on the next draw at the earliest.
 */
#include "kit/debug/TimeGMHelper.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "kit/bridge/GMSurface.h"
#include "kit/core/TimeManager.h"

namespace Vantor {

void TimeGMHelper::RegisterGMHelper(GMSurface& gui) {
    gui.Space(10);
    gui.Label(fmt::format("TimeScale:  {}", engine::Time::TimeScale()));
    if (gui.Button("加速 x1.25 (可能会影响游戏逻辑)")) TimeManager::GMSpeedUp();
    gui.Space(5);
    if (gui.Button("减速 /1.25 (可能会影响游戏逻辑)")) TimeManager::GMSlowDown();
    gui.Space(5);
    if (gui.Button("重置速度(可能会影响游戏逻辑)")) TimeManager::GMResetSpeed();
    gui.Space(10);
}

}  // namespace Vantor
