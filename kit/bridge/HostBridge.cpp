/*
 * Holds the one host activity of the process and hands it out by class name, and passes text
 * messages to components on a named scene object. Install, Uninstall, IsInstalled and BindClass
 * all work on the same shared slot, so a bind can succeed only between an install and an
 * uninstall. SendMessage does not look at that slot; it needs only a current scene.
 */
#include "kit/bridge/HostBridge.h"

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "kit/bridge/HostMessageReceiver.h"

namespace Vantor {
namespace {

// The slot is a function-local static, built on first use, so it is ready even for a call made
// during static initialisation.
std::shared_ptr<HostActivity>& Installed() {
    static std::shared_ptr<HostActivity> host;
    return host;
}

}  // namespace

void HostBridge::Install(std::shared_ptr<HostActivity> host) {
    Installed() = std::move(host);
}

void HostBridge::Uninstall() {
    Installed().reset();
}

bool HostBridge::IsInstalled() {
    return Installed() != nullptr;
}

std::shared_ptr<HostActivity> HostBridge::BindClass(std::string_view className) {
    const auto& host = Installed();
    // Must come before the name check, which dereferences the host.
    if (!host) {
        throw HostCallError("host class " + std::string(className) +
                            " is not available: no host app is attached");
    }
    if (host->ClassName() != className) {
        throw HostCallError("host class " + std::string(className) + " not found (the host is " +
                            host->ClassName() + ")");
    }
    // The caller gets its own share, so the activity stays alive for it after Uninstall.
    return host;
}

bool HostBridge::SendMessage(std::string_view objectName, std::string_view message) {
    if (!engine::Scene::HasCurrent()) return false;
    engine::GameObject* target = engine::Scene::Current().Find(objectName);
    if (target == nullptr) {
        engine::Log::Warning("HostBridge: message {} for missing object {}", message, objectName);
        return false;
    }
    std::vector<engine::Component*> components;
    target->GetComponents(components);
    bool handled = false;
    for (engine::Component* c : components) {
        if (auto* receiver = dynamic_cast<HostMessageReceiver*>(c)) {
            // The call stands left of the || so that it runs even when an earlier receiver said
            // true: answers of true then false still reach both and leave handled true.
            handled = receiver->OnHostMessage(message) || handled;
        }
    }
    if (!handled) {
        engine::Log::Warning("HostBridge: {} has no receiver for message {}", objectName, message);
    }
    return handled;
}

}  // namespace Vantor
