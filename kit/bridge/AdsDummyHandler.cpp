/*
 * Plays ad requests on a test canvas instead of sending them to an ad SDK. Init creates the
 * canvas, and the show and hide calls log and forward to it, skipping the canvas when there is
 * none. A rewarded request also parks its callback here until the canvas reports the reward button
 * through OnRewardVideoWatched.
 */
#include "kit/bridge/AdsDummyHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "kit/bridge/AdsDummyCanvas.h"
#include "kit/bridge/KitServices.h"

namespace Vantor {
namespace {

std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

AdsDummyCanvas* AdsDummyHandler::Canvas() const {
    return adsDummyCanvas.Get();
}

void AdsDummyHandler::Init() {
    // A second Init reuses a canvas that still exists and creates one only when the reference is
    // empty.
    if (!adsDummyCanvas) adsDummyCanvas = AdsDummyCanvas::Create();
    isInitialized = true;
}

void AdsDummyHandler::ShowBanner(std::string_view sceneId, std::string_view, BannerPos pos) {
    engine::Log::Debug("ShowBanner {} {}", sceneId, BannerPosName(pos));
    if (auto* canvas = Canvas()) canvas->ShowBanner(pos);
}

void AdsDummyHandler::HideBanner() {
    engine::Log::Debug("HideBanner");
    if (auto* canvas = Canvas()) canvas->HideBanner();
}

bool AdsDummyHandler::IsInterVideoReady() {
    engine::Log::Debug("IsInterVideoReady {}", BoolText(true));
    return true;
}

void AdsDummyHandler::ShowInterVideo(std::string_view sceneId, std::string_view) {
    engine::Log::Debug("ShowInterVideo {}", sceneId);
    KitServices::SetGlobalVolume(0.0f);
    if (auto* canvas = Canvas()) canvas->ShowInterstitial();
}

bool AdsDummyHandler::IsRewardVideoReady() {
    // The upper bound is exclusive, so the result is 0 or 1. Each call tosses again: two calls in
    // a row may disagree, so a caller should ask once and keep the answer.
    const bool ready = engine::Random::Range(0, 2) == 1;
    engine::Log::Debug("IsRewardVideoReady {}", BoolText(ready));
    return ready;
}

void AdsDummyHandler::ShowRewardVideo(std::string_view sceneId, std::string_view,
                                      RewardCallback callback) {
    engine::Log::Debug("ShowRewardVideo {}", sceneId);
    rewardVideoId = std::string(sceneId);
    // A new request replaces a callback that is still waiting; only the latest one can be paid.
    adVideoCallback = std::move(callback);
    if (auto* canvas = Canvas()) canvas->ShowRewardedVideo();
    KitServices::SetGlobalVolume(0.0f);
}

bool AdsDummyHandler::IsNativeAdReady() {
    const bool ready = engine::Random::Range(0, 2) == 1;
    engine::Log::Debug("IsNativeAdReady {}", BoolText(ready));
    return ready;
}

void AdsDummyHandler::ShowNativeAd(std::string_view sceneId, std::string_view, std::int32_t x,
                                   std::int32_t y, std::int32_t width, std::int32_t height) {
    engine::Log::Debug("ShowNativeAd {}", sceneId);
    if (auto* canvas = Canvas()) canvas->ShowNativeAd(x, y, width, height);
}

void AdsDummyHandler::HideNativeAd() {
    engine::Log::Debug("HideNativeAd");
    if (auto* canvas = Canvas()) canvas->HideNativeAd();
}

void AdsDummyHandler::OnRewardVideoWatched() {
    engine::Log::Debug("OnRewardVideoWatched");
    // Taken out and cleared before it is called, so a reward that requests another video keeps the
    // callback it has just stored.
    RewardCallback callback = std::move(adVideoCallback);
    adVideoCallback = nullptr;
    rewardVideoId.clear();
    if (callback) callback();
}

}  // namespace Vantor
