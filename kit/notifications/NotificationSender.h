// NotificationSender: the component on "NotificationBehaviour" (kept across scene loads) that
// hears the app's focus: coming back re-sends the recorded reminders. Every frame it lets the
// notification service post what has come due (the desktop one posts while the game runs).
#pragma once

#include "engine/core/Component.h"

namespace Vantor {

class NotificationSender : public engine::Component {
public:
    void OnApplicationFocus(bool focused) override;

protected:
    void Update() override;
};

}  // namespace Vantor
