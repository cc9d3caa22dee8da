/*
 * Forwards the app services by method name to static methods of one bound host class and logs the
 * results on the way back. Init must run first, because the calls go through Activity(), which
 * reads the shared static binding and throws while it is empty. OnApplicationQuit is the exception
 * and returns quietly when nothing was bound. Host failures are not caught here, so a
 * HostCallError reaches the caller.
 */
#include "kit/bridge/AppKelvaneAndroidHandler.h"

#include "engine/core/Log.h"
#include "kit/bridge/AppManager.h"
#include "kit/bridge/HostBridge.h"
#include "kit/bridge/RateCanvas.h"

namespace Vantor {
namespace {

// Gives the text for the log lines; the bool itself is what callers receive.
std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Turns a missing binding into a HostCallError that names the class, instead of a null dereference
// at the call site.
HostActivity& AppKelvaneAndroidHandler::Activity() {
    if (!mainActivity) {
        throw HostCallError("AppKelvaneAndroidHandler: host class " +
                            std::string(HostActivity::CLASS_NAME) + " is not bound (Init first)");
    }
    return *mainActivity;
}

void AppKelvaneAndroidHandler::Init() {
    // The result is not tested here; if it is null, the next service call throws from Activity().
    mainActivity = HostBridge::BindClass(HostActivity::CLASS_NAME);
}

std::string AppKelvaneAndroidHandler::GetAppName() {
    std::string name = Activity().CallStaticString("GetProductName", {});
    engine::Log::Info("AppKelvaneAndroidHandler GetAppName{}", name);
    return name;
}

std::string AppKelvaneAndroidHandler::GetChannelName() {
    std::string name = Activity().CallStaticString("GetChannelName", {});
    engine::Log::Info("AppKelvaneAndroidHandler GetChannelName {}", name);
    return name;
}

void AppKelvaneAndroidHandler::ExitGame() {
    engine::Log::Info("AppKelvaneAndroidHandler ExitGame");
    Activity().CallStatic("ExitGame", {});
}

void AppKelvaneAndroidHandler::RequestStoreReview() {
    // The switch is asked from the host on every request, so this line already throws when Init
    // has not run.
    if (!GetSwitchState("showMarket")) return;
    RateCanvas* prompt = RateCanvas::Create();
    if (prompt == nullptr) return;  // the missing template is logged
    // The lambda captures nothing: it reaches the host through static members, so it does not
    // depend on a handler pointer. The reviewed flag is stored before the host call, so it stays
    // set even if GotoMarket throws.
    prompt->OnOpen([] {
        AppManager::SetIsStoreReviewed(true);
        engine::Log::Info("AppKelvaneAndroidHandler RequestStoreReview");
        Activity().CallStatic("GotoMarket", {});
    });
}

void AppKelvaneAndroidHandler::LeisureGameSubject() {
    engine::Log::Info("AppKelvaneAndroidHandler LeisureGameSubject");
    Activity().CallStatic("LeisureGameSubject", {});
}

// The user agreement and the privacy policy are both parts of the host's user centre.
void AppKelvaneAndroidHandler::ShowUserProtocol() {
    engine::Log::Info("AppKelvaneAndroidHandler ShowUserProtocol");
    Activity().CallStatic("ShowUserCenter", {});
}

void AppKelvaneAndroidHandler::ShowPrivacyPolicy() {
    engine::Log::Info("AppKelvaneAndroidHandler ShowPrivacyPolicy");
    Activity().CallStatic("ShowUserCenter", {});
}

bool AppKelvaneAndroidHandler::GetSwitchState(std::string_view switchName) {
    // The key is copied into a std::string because HostArg has no string_view alternative.
    const bool on = Activity().CallStaticBool("GetSwitchState", {std::string(switchName)});
    engine::Log::Info("AppKelvaneAndroidHandler GetSwitchState {} {}", switchName, BoolText(on));
    return on;
}

std::string AppKelvaneAndroidHandler::GetString(std::string_view key) {
    std::string value = Activity().CallStaticString("GetString", {std::string(key)});
    engine::Log::Info("AppKelvaneAndroidHandler GetString {} {}", key, value);
    return value;
}

std::int32_t AppKelvaneAndroidHandler::GetInt(std::string_view key) {
    const std::int32_t value = Activity().CallStaticInt("GetInt", {std::string(key)});
    engine::Log::Info("AppKelvaneAndroidHandler GetInt {} {}", key, value);
    return value;
}

float AppKelvaneAndroidHandler::GetFloat(std::string_view key) {
    const float value = Activity().CallStaticFloat("GetFloat", {std::string(key)});
    engine::Log::Info("AppKelvaneAndroidHandler GetFloat {} {}", key, value);
    return value;
}

bool AppKelvaneAndroidHandler::GetBool(std::string_view key) {
    const bool value = Activity().CallStaticBool("GetBool", {std::string(key)});
    engine::Log::Info("AppKelvaneAndroidHandler GetBool {} {}", key, BoolText(value));
    return value;
}

void AppKelvaneAndroidHandler::OnApplicationQuit() {
    // Quitting can happen without a successful Init, and Activity() would throw then.
    if (!mainActivity) return;  // never bound: there is no host to tell
    engine::Log::Info("AppKelvaneAndroidHandler OnApplicationQuit");
    Activity().CallStatic("ExitGame", {});
}

}  // namespace Vantor
