/*
 * Forwards ad requests to static methods of the Android host activity. Init must run first,
 * because it binds the class that every later call goes through. A rewarded video is asynchronous:
 * ShowRewardVideo stores the callback, and the host's message later reaches OnHostMessage, which
 * pays it through OnRewardVideoWatched.
 */
#include "kit/bridge/AdsKelvaneAndroidHandler.h"

#include "engine/core/Log.h"
#include "kit/bridge/HostBridge.h"

namespace Vantor {
namespace {

std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Turns a call made before a successful Init into a HostCallError instead of a null dereference.
HostActivity& AdsKelvaneAndroidHandler::Activity() {
    if (!mainActivity) {
        throw HostCallError("AdsKelvaneAndroidHandler: host class " +
                            std::string(HostActivity::CLASS_NAME) + " is not bound (Init first)");
    }
    return *mainActivity;
}

void AdsKelvaneAndroidHandler::Init() {
    // Binding precedes the load calls, since they go through Activity; if it yields null, the
    // first of them throws.
    mainActivity = HostBridge::BindClass(HostActivity::CLASS_NAME);
    // Asks the host to load each kind of ad up front, so that the readiness queries have something
    // to report.
    Activity().CallStatic("LoadInterstitial", {});
    Activity().CallStatic("LoadRewardVideo", {});
    Activity().CallStatic("LoadFullScreenVideo", {});
    Activity().CallStatic("LoadNativeAd", {});
}

void AdsKelvaneAndroidHandler::ShowBanner(std::string_view sceneId, std::string_view,
                                          BannerPos pos) {
    engine::Log::Info("AdsKelvaneAndroidHandler ShowBanner{} {}", sceneId, BannerPosName(pos));
    // The position crosses to the host as its name, not as a number, so the host has to know the
    // texts BannerPosName returns.
    Activity().CallStatic("ShowBanner", {std::string(sceneId), std::string(BannerPosName(pos))});
}

void AdsKelvaneAndroidHandler::HideBanner() {
    engine::Log::Info("AdsKelvaneAndroidHandler HideBanner");
    Activity().CallStatic("HideBanner", {});
}

bool AdsKelvaneAndroidHandler::IsInterVideoReady() {
    engine::Log::Info("AdsKelvaneAndroidHandler IsInterVideoReady");
    // Interstitials run on the host's full-screen video calls, both here and in ShowInterVideo.
    // The ad loaded by LoadInterstitial is not the one queried.
    return Activity().CallStaticBool("IsFullScreenVideoReady", {});
}

void AdsKelvaneAndroidHandler::ShowInterVideo(std::string_view sceneId, std::string_view) {
    engine::Log::Info("AdsKelvaneAndroidHandler ShowInterVideo {}", sceneId);
    Activity().CallStatic("ShowFullScreenVideo", {std::string(sceneId)});
}

bool AdsKelvaneAndroidHandler::IsRewardVideoReady() {
    const bool ready = Activity().CallStaticBool("IsRewardVideoReady", {});
    engine::Log::Info("AdsKelvaneAndroidHandler IsRewardVideoReady {}", BoolText(ready));
    return ready;
}

void AdsKelvaneAndroidHandler::ShowRewardVideo(std::string_view sceneId, std::string_view,
                                               RewardCallback callback) {
    // With the host's switch off the request is dropped, callback and all.
    if (!Activity().CallStaticBool("IsRewardVideoSwitchON", {})) return;
    engine::Log::Info("AdsKelvaneAndroidHandler ShowRewardVideo {}", sceneId);
    // The pending state is set before the host call, so a reward message that arrives during that
    // call already finds its callback.
    rewardVideoId = std::string(sceneId);
    adVideoCallback = std::move(callback);
    Activity().CallStatic("ShowRewardVideo", {std::string(sceneId)});
}

bool AdsKelvaneAndroidHandler::IsNativeAdReady() {
    engine::Log::Info("AdsKelvaneAndroidHandler IsNativeAdReady");
    return Activity().CallStaticBool("IsNativeAdReady", {});
}

void AdsKelvaneAndroidHandler::ShowNativeAd(std::string_view sceneId, std::string_view,
                                            std::int32_t x, std::int32_t y, std::int32_t width,
                                            std::int32_t height) {
    engine::Log::Info("AdsKelvaneAndroidHandler ShowNativeAd");
    // The rectangle is passed on in the caller's units, with no scaling here.
    Activity().CallStatic("ShowNativeAd", {std::string(sceneId), x, y, width, height});
}

void AdsKelvaneAndroidHandler::HideNativeAd() {
    engine::Log::Info("AdsKelvaneAndroidHandler HideNativeAd");
    Activity().CallStatic("HideNativeAd", {});
}

// A message with no callback waiting only clears the id, so a repeated message does not pay twice.
void AdsKelvaneAndroidHandler::OnRewardVideoWatched() {
    engine::Log::Info("OnRewardVideoWatched");
    // The pending state is cleared before the reward runs: a reward that starts another
    // video sets a new pending state, which must survive.
    RewardCallback callback = std::move(adVideoCallback);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
    // HasPendingReward relies on that.
    adVideoCallback = nullptr;
    rewardVideoId.clear();
    if (callback) callback();
}

bool AdsKelvaneAndroidHandler::OnHostMessage(std::string_view message) {
    // Needs an exact match. False tells the caller that the message was not handled here, and the
    // pending reward is left as it was.
    if (message != REWARD_MESSAGE) return false;
    OnRewardVideoWatched();
    return true;
}

}  // namespace Vantor
