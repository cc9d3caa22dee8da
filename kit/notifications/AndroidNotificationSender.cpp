/*
 * Keeps a record of the reminders sent and hands each one to a single notification service, picked
 * on first use. A new reminder goes through Init, is recorded and is then scheduled; a re-send
 * clears the service and schedules the whole record again. The record, the id counter and the
 * service are static, so all callers share them.
 */
#include "kit/notifications/AndroidNotificationSender.h"

#include "engine/core/GameObject.h"
#include "kit/bridge/HostBridge.h"
#include "kit/notifications/DesktopNotificationService.h"
#include "kit/notifications/HostNotificationService.h"
#include "kit/notifications/NotificationClock.h"
#include "kit/notifications/NotificationSender.h"

namespace Vantor {

namespace {

std::unique_ptr<NotificationService>& CurrentService() {
    static std::unique_ptr<NotificationService> service;
    return service;
}

// The choice is made once and kept: a host installed later changes nothing until Reset or
// SetService(nullptr) empties the slot.
NotificationService& EnsureService() {
    auto& service = CurrentService();
    if (!service) {
        if (HostBridge::IsInstalled()) {
            service = std::make_unique<HostNotificationService>(
                HostBridge::BindClass(HostActivity::CLASS_NAME));
        } else {
            service = std::make_unique<DesktopNotificationService>();
        }
    }
    return *service;
}

}  // namespace

void AndroidNotificationSender::SetService(std::unique_ptr<NotificationService> service) {
    CurrentService() = std::move(service);
}

NotificationService* AndroidNotificationSender::Service() {
    return CurrentService().get();
}

void AndroidNotificationSender::Reset() {
    isInitialized = false;
    notificationId = 1;
    notificationInfos.clear();
    CurrentService().reset();
}

void AndroidNotificationSender::Init() {
    if (isInitialized) return;
    notificationInfos.clear();
    ResetNotificationChannel();
    engine::GameObject* behaviour = engine::GameObject::Create(std::string(BEHAVIOUR_OBJECT));
    behaviour->AddComponent<NotificationSender>();
    behaviour->DontDestroyOnLoad();
    isInitialized = true;
}

void AndroidNotificationSender::ResetNotificationChannel() {
    notificationId = 1;
    EnsureService().ResetChannel();
}

void AndroidNotificationSender::SendNotification(const std::string& title, const std::string& text,
                                                 int day, int hour, int minute, int second) {
    Init();
    notificationInfos.push_back({title, text, day, hour, minute, second});
    // Scheduling takes the recorded info and adds nothing to the list, so ReSendNotification can
    // use the same overload while it loops over that list.
    SendNotification(notificationInfos.back());
}

void AndroidNotificationSender::SendNotification(const NotificationInfo& info) {
    const auto now = NotificationClock::Now();
    // With day 0 at 18:00 and now 19:00, the first result is an hour past, so the loop tries day 1
    // and stops at 18:00 tomorrow. A time equal to now also moves on.
    auto fireTime =
        NotificationClock::LocalTimeOn(now, info.day, info.hour, info.minute, info.second);
    // Re-sent later in the day (back in the app at 19:00), a reminder recorded for 18:00
    // today would otherwise be handed to the device in the past.
    for (int days = info.day + 1; fireTime <= now; ++days) {
        fireTime = NotificationClock::LocalTimeOn(now, days, info.hour, info.minute, info.second);
    }
    EnsureService().Schedule(notificationId++, info.title, info.text, fireTime);
}

void AndroidNotificationSender::ReSendNotification() {
    if (!isInitialized || notificationInfos.empty()) return;
    // Without this the reminders still waiting would be scheduled a second time; it also restarts
    // the ids at 1.
    ResetNotificationChannel();
    for (const NotificationInfo& info : notificationInfos) SendNotification(info);
}

}  // namespace Vantor
