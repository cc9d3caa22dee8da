/*
 * Routes the game's ad requests to one handler and decides which of them may go out. Init picks
 * the host handler when a host bridge is installed and the test handler otherwise. The show
 * methods check the hide-all switch, the ad-free setting and the scene id before they forward,
 * with looser rules for rewarded videos. The ad-free flag and the daily counters live in the
 * preferences, while the hide-all switch lasts only as long as the process.
 */
#include "kit/bridge/AdsManager.h"

#include <ctime>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "kit/bridge/AdsDummyHandler.h"
#include "kit/bridge/AdsInterVideoTipCanvas.h"
#include "kit/bridge/AdsKelvaneAndroidHandler.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/bridge/GMSurface.h"
#include "kit/bridge/HostBridge.h"
#include "kit/bridge/KitServices.h"

namespace Vantor {
namespace {

// Names under which the values are stored; changing one makes the value already saved on a device
// unreachable.
constexpr std::string_view IS_AD_FREE = "IsAdFree";
constexpr std::string_view CAN_SHOW_SPLASH = "CanShowSplash";
constexpr std::string_view TODAY_INTER = "TodayInterVideoShowTimes";
constexpr std::string_view TODAY_REWARD = "TodayRewardVideoShowTimes";

// Gives the local calendar day, such as "24-03-09". That is 8 characters plus the terminator, so
// the 16-byte buffer is large enough.
std::string DayText(DateTime t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    char text[16];
    std::strftime(text, sizeof text, "%y-%m-%d", &local);
    return text;
}

std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Compares calendar days, not elapsed hours: leaving at 23:59 and returning at 00:01 resets the
// counters, while a ten-hour break within one day does not. Any difference counts, so a clock set
// back to an earlier day resets them too.
void AdsManager::ResetDailyCountersIfNewDay(DateTime now, DateTime leaveTime) {
    if (DayText(now) != DayText(leaveTime)) {
        SetTodayInterVideoShowTimes(0);
        SetTodayRewardVideoShowTimes(0);
    }
}

void AdsManager::Init() {
    ResetDailyCountersIfNewDay(std::chrono::system_clock::now(), KitServices::LeaveTime());
    if (HostBridge::IsInstalled()) {
        auto* handler = AdsKelvaneAndroidHandler::Instance();
        SetHandler(handler);
        handler->Init();
    } else {
        auto* handler = AdsDummyHandler::Instance();
        SetHandler(handler);
        handler->Init();
    }
    const BuildConfig* build = KitServices::Build();
    if (build != nullptr && build->IsGMEnabled) {
        KitServices::AddGMDrawer([](GMSurface& gui) { RegisterGMHelper(gui); });
    }
    IsRewardVideoPlayed = false;
}

// Returns nullptr once a handler that is a component has been destroyed. The raw pointer would
// still look valid then, so callers go through this method and not the field.
IAdsHandler* AdsManager::Handler() {
    if (adsHandlerIsComponent && !adsHandlerObject) return nullptr;
    return adsHandler;
}

void AdsManager::SetHandler(IAdsHandler* handler) {
    adsHandler = handler;
    // A component handler is tracked by a reference that notices its destruction; other handlers
    // have no such reference, and the flag tells Handler not to expect one. A null handler casts
    // to null and clears all three fields.
    auto* component = dynamic_cast<engine::Component*>(handler);
    adsHandlerIsComponent = component != nullptr;
    adsHandlerObject = component;
}

void AdsManager::SetHideAllAds(bool value) {
    hideAllAds = value;
    // Takes down a banner already on screen. Switching the flag off again does not bring it back;
    // that needs a new ShowBanner.
    if (value) HideBanner();
}

bool AdsManager::IsAdFree() {
    return GameSettingsPrefs::GetBool(IS_AD_FREE, false);
}

void AdsManager::SetIsAdFree(bool value) {
    GameSettingsPrefs::SetBool(IS_AD_FREE, value);
    if (value) HideBanner();
}

bool AdsManager::CanShowSplash() {
    return GameSettingsPrefs::GetBool(CAN_SHOW_SPLASH, false);
}

void AdsManager::SetCanShowSplash(bool value) {
    GameSettingsPrefs::SetBool(CAN_SHOW_SPLASH, value);
}

std::int32_t AdsManager::TodayInterVideoShowTimes() {
    return GameSettingsPrefs::GetInt(TODAY_INTER, 0);
}

void AdsManager::SetTodayInterVideoShowTimes(std::int32_t value) {
    GameSettingsPrefs::SetInt(TODAY_INTER, value);
}

std::int32_t AdsManager::TodayRewardVideoShowTimes() {
    return GameSettingsPrefs::GetInt(TODAY_REWARD, 0);
}

void AdsManager::SetTodayRewardVideoShowTimes(std::int32_t value) {
    GameSettingsPrefs::SetInt(TODAY_REWARD, value);
}

void AdsManager::ShowSplash() {
    if (auto* h = Handler()) h->ShowSplash();
}

// The key comes first here, but the handler interface takes the scene id first, so the two swap
// places in the call below. Both are string views, and the compiler would not catch a mix-up.
void AdsManager::ShowBanner(std::string_view adKey, std::string_view sceneId, BannerPos pos) {
    if (hideAllAds || IsAdFree() || sceneId.empty()) return;
    if (auto* h = Handler()) h->ShowBanner(sceneId, adKey, pos);
}

void AdsManager::HideBanner() {
    if (auto* h = Handler()) h->HideBanner();
}

bool AdsManager::IsInterVideoReady() {
    auto* h = Handler();
    return h != nullptr && h->IsInterVideoReady();
}

void AdsManager::ShowInterVideo(std::string_view adKey, std::string_view sceneId, bool showTips) {
    // Readiness is asked last, so a request that is blocked anyway does not reach the handler.
    if (hideAllAds || IsAdFree() || sceneId.empty() || !IsInterVideoReady()) return;
    if (showTips) {
        if (!adsInterVideoTipCanvas) adsInterVideoTipCanvas = AdsInterVideoTipCanvas::Create();
        if (auto* notice = adsInterVideoTipCanvas.Get()) {
            // The callback runs about a second later, when the caller's views may no longer be
            // valid, so it owns copies of both strings. It also looks the handler up again, as
            // that may have changed or gone by then.
            notice->Show([scene = std::string(sceneId), key = std::string(adKey)] {
                if (auto* h = Handler()) h->ShowInterVideo(scene, key);
            });
            return;
        }
        // Without the notice's template the ad still plays, only without the notice.
    }
    if (auto* h = Handler()) h->ShowInterVideo(sceneId, adKey);
}

bool AdsManager::IsRewardVideoReady() {
    auto* h = Handler();
    return h != nullptr && h->IsRewardVideoReady();
}

void AdsManager::ShowRewardVideo(std::string_view adKey, std::string_view sceneId,
                                 RewardCallback callback) {
    if (hideAllAds) {
        // With all ads hidden the player still gets the reward, at once and without a video. The
        // ad-free setting is not checked in this method, because it leaves rewarded videos
        // available.
        if (callback) callback();
        return;
    }
    // An empty scene id drops the request, and the callback does not run.
    if (sceneId.empty()) return;
    if (auto* h = Handler()) h->ShowRewardVideo(sceneId, adKey, std::move(callback));
    // Marks that a request got past the checks above, not that a video was watched to the end.
    IsRewardVideoPlayed = true;
}

void AdsManager::ShowNativeAd(std::string_view adKey, std::string_view sceneId, std::int32_t x,
                              std::int32_t y, std::int32_t width, std::int32_t height) {
    if (hideAllAds || IsAdFree() || sceneId.empty()) return;
    if (auto* h = Handler()) h->ShowNativeAd(sceneId, adKey, x, y, width, height);
}

void AdsManager::HideNativeAd() {
    if (auto* h = Handler()) h->HideNativeAd();
}

// Clears the in-memory state only; the ad-free flag and the daily counters stay in the
// preferences. Until Init or SetHandler runs again, Handler returns nullptr and requests go
// nowhere.
void AdsManager::Reset() {
    hideAllAds = false;
    IsRewardVideoPlayed = false;
    SetHandler(nullptr);
    adsInterVideoTipCanvas.Reset();
}

AdsInterVideoTipCanvas* AdsManager::TipCanvas() {
    return adsInterVideoTipCanvas.Get();
}

// Draws two status lines and a toggle for each of the two switches: ads other than rewarded ones,
// and all ads. The labels are drawn before the buttons are read, so a press shows in the text on
// the next draw.
void AdsManager::RegisterGMHelper(GMSurface& gui) {
    gui.Space(10);
    gui.Label(std::string("去除激励之外的广告:  ") + std::string(BoolText(IsAdFree())));
    gui.Label(std::string("去除所有广告: ") + std::string(BoolText(hideAllAds)));
    gui.Space(5);
    if (gui.Button("开/关 激励之外的广告")) SetIsAdFree(!IsAdFree());
    gui.Space(5);
    if (gui.Button("开/关 所有广告")) SetHideAllAds(!hideAllAds);
    gui.Space(10);
}

}  // namespace Vantor
