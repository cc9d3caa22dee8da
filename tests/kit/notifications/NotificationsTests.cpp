// Reminders at 11:00 and 18:00 with a settable clock: today or tomorrow, a re-send on focus
// never in the past, the random pick, what the host sees, and the texts by language.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "kit/bridge/FakeHost.h"
#include "kit/bridge/HostBridge.h"
#include "kit/core/Localization.h"
#include "kit/notifications/AndroidNotificationSender.h"
#include "kit/notifications/DesktopNotificationService.h"
#include "kit/notifications/HostNotificationService.h"
#include "kit/notifications/NotificationClock.h"
#include "kit/notifications/NotificationSender.h"
#include "kit/notifications/NotificationsManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace {

using Vantor::AndroidNotificationSender;
using Vantor::NotificationClock;
using Vantor::NotificationsManager;
using TimePoint = NotificationClock::TimePoint;

// Local time on the test's launch day (10 March 2026), `days` later.
TimePoint At(int hour, int minute = 0, int second = 0, int days = 0) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 2 is March.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    // mktime carries a day beyond the end of the month into the next one. At(11, 0, 0, 1) is 11:00
    // on 11 March.
    t.tm_mday = 10 + days;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies, so the hours hold in
    // whatever time zone the test runs.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// Records what the sender hands to the device.
class RecordingService : public Vantor::NotificationService {
public:
    struct Scheduled {
        int id;
        std::string title;
        std::string text;
        TimePoint fireTime;
    };
    // Holds what was scheduled since the last channel reset, not since the start of the test. That
    // is why a re-send leaves two entries here and not four.
    std::vector<Scheduled> scheduled;
    int resets = 0;
    void ResetChannel() override {
        ++resets;
        scheduled.clear();
    }
    void Schedule(int id, const std::string& title, const std::string& text,
                  TimePoint fireTime) override {
        scheduled.push_back({id, title, text, fireTime});
    }
};

// The sender, the clock, the picker, the host and the language are static and outlive a test, so
// the constructor sets up what every test needs and the destructor puts all of them back. The
// sender owns the recording service and the fixture keeps a plain pointer to it. A test that
// resets the sender and wants to go on recording has to install a new service and point `service`
// at it.
class Reminders : public testing_support::EngineFixture {
protected:
    Reminders() {
        AndroidNotificationSender::Reset();
        auto owned = std::make_unique<RecordingService>();
        service = owned.get();
        AndroidNotificationSender::SetService(std::move(owned));
        // 10:30 lies before both reminder times, so by default both fall on the launch day.
        SetClock(At(10, 30));
        // With a single item every pick gives T0 and D0, whatever the random generator returns.
        WriteItems(1);
    }
    ~Reminders() override {
        scene.Clear();
        AndroidNotificationSender::Reset();
        // The clock function captures this fixture, so it has to be dropped before the fixture is
        // gone.
        NotificationClock::Set(nullptr);
        NotificationsManager::SetPicker(nullptr);
        Vantor::HostBridge::Uninstall();
        Vantor::Localization::Reset();
    }
    void SetClock(TimePoint now) {
        now_ = now;
        // The function reads now_ at each call, so the code under test sees the last time set
        // here.
        NotificationClock::Set([this] { return now_; });
    }
    // Writes a config whose items are T0/D0, T1/D1 and so on, replacing the one before. A count of
    // 0 gives an empty list, which is a valid config with nothing to send.
    void WriteItems(int count) {
        std::string items;
        for (int i = 0; i < count; ++i) {
            if (i) items += ",";
            items += R"({"Title": "T)" + std::to_string(i) + R"(", "Desc": "D)" +
                     std::to_string(i) + "\"}";
        }
        content.Write("NotificationsConfig", R"({"NotificationItems": [)" + items + "]}");
    }

    testing_support::TempContent content;
    RecordingService* service = nullptr;
    TimePoint now_;
};

// A time equal to the current one counts as passed: a launch at exactly 11:00:00 moves the morning
// reminder to the next day, while 18:00 stays today.
TEST_F(Reminders, TheTwoDailyTimesAreTodayOrTomorrowByTheLaunchTime) {
    struct Case {
        const char* what;
        TimePoint launch;
        TimePoint morning;
        TimePoint evening;
    };
    const Case cases[] = {
        {"launch at 10:30: both today", At(10, 30), At(11), At(18)},
        {"launch at 12:00:00: 11:00 tomorrow, 18:00 today", At(12), At(11, 0, 0, 1), At(18)},
        {"launch at 11:00:00 exactly: 11:00 tomorrow", At(11), At(11, 0, 0, 1), At(18)},
        {"launch at 18:00:01: both tomorrow", At(18, 0, 1), At(11, 0, 0, 1), At(18, 0, 0, 1)},
        {"launch just after midnight", At(0, 0, 1), At(11), At(18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with a reset sender and an empty service, because the checks below
        // expect exactly two entries with ids 1 and 2.
        AndroidNotificationSender::Reset();
        auto owned = std::make_unique<RecordingService>();
        service = owned.get();
        AndroidNotificationSender::SetService(std::move(owned));
        SetClock(c.launch);
        NotificationsManager::Init();
        ASSERT_EQ(service->scheduled.size(), 2u);
        EXPECT_EQ(service->scheduled[0].fireTime, c.morning);
        EXPECT_EQ(service->scheduled[1].fireTime, c.evening);
        EXPECT_EQ(service->scheduled[0].id, 1);
        EXPECT_EQ(service->scheduled[1].id, 2);
        const auto& infos = AndroidNotificationSender::NotificationInfos();
        ASSERT_EQ(infos.size(), 2u);
        EXPECT_EQ(infos[0].hour, 11);
        EXPECT_EQ(infos[1].hour, 18);
        // The recorded day is an offset from the launch day. A launch at 12:00 gives 1 for the
        // morning reminder, since 11:00 has gone by.
        EXPECT_EQ(infos[0].day, c.morning == At(11) ? 0 : 1);
    }
}

TEST_F(Reminders, FocusRegainedLaterResendsFromThatDayAndNeverIntoThePast) {
    NotificationsManager::Init();  // 10:30: 11:00 and 18:00 today
    ASSERT_EQ(scene.Find("NotificationBehaviour") != nullptr, true);
    auto* sender = scene.Find("NotificationBehaviour")->GetComponent<Vantor::NotificationSender>();
    ASSERT_NE(sender, nullptr);
    // The object that listens for focus is marked persistent, so that reminders are still renewed
    // after the scene it was created in has changed.
    EXPECT_TRUE(scene.Find("NotificationBehaviour")->IsPersistent());

    sender->OnApplicationFocus(false);  // losing focus does nothing
    // The one reset counted here is from Init itself.
    EXPECT_EQ(service->resets, 1);

    SetClock(At(19));  // back at 19:00 on the launch day: both times have passed today
    sender->OnApplicationFocus(true);
    EXPECT_EQ(service->resets, 2);
    ASSERT_EQ(service->scheduled.size(), 2u);
    EXPECT_EQ(service->scheduled[0].fireTime, At(11, 0, 0, 1));
    EXPECT_EQ(service->scheduled[1].fireTime, At(18, 0, 0, 1));
    EXPECT_EQ(service->scheduled[0].id, 1) << "ids start again at 1 with the channel";

    // The clock goes back on the same day on purpose. The 18:00 reminder had been moved to
    // tomorrow by the re-send at 19:00 and now returns to today, so each re-send works from the
    // stored hours and the current clock, not from the last fire times.
    SetClock(At(15));  // at 15:00: the 18:00 one is still today
    sender->OnApplicationFocus(true);
    ASSERT_EQ(service->scheduled.size(), 2u);
    EXPECT_EQ(service->scheduled[0].fireTime, At(11, 0, 0, 1));
    EXPECT_EQ(service->scheduled[1].fireTime, At(18));
    EXPECT_EQ(AndroidNotificationSender::NotificationInfos().size(), 2u) << "not recorded twice";
}

TEST_F(Reminders, NothingToResendBeforeAnythingWasSent) {
    // Regaining focus before the first send must not touch the channel, which the reset count of 0
    // shows.
    AndroidNotificationSender::ReSendNotification();
    EXPECT_EQ(service->resets, 0);
    WriteItems(0);
    NotificationsManager::Init();  // no items: nothing scheduled, nothing initialised
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_FALSE(AndroidNotificationSender::IsInitialized());
}

TEST_F(Reminders, AMissingConfigSchedulesNothingAndIsLogged) {
    content.Remove("NotificationsConfig");
    // The capture has to exist before Init, or the error would be logged without being recorded.
    testing_support::LogCapture log(engine::LogType::Error);
    NotificationsManager::Init();
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_TRUE(log.AnyContains("NotificationsConfig"));
}

TEST_F(Reminders, EachSlotPicksAnyItem) {
    // One item is sent twice.
    NotificationsManager::Init();
    ASSERT_EQ(service->scheduled.size(), 2u);
    // The evening pick does not leave out the item already used in the morning; with one item that
    // would give nothing to send.
    EXPECT_EQ(service->scheduled[0].title, "T0");
    EXPECT_EQ(service->scheduled[1].title, "T0");

    // With three, every item can land in either slot: the picks go straight to the items.
    WriteItems(3);
    // Two calls of Init with two slots each take four picks: 2 and 0 for the first call, 1 and 1
    // for the second. The list has no spare entry, so another Init under this picker would need
    // more numbers.
    std::vector<int> picks = {2, 0, 1, 1};
    size_t next = 0;
    // The picker receives the number of items and returns an index into them. It refers to local
    // variables, so it must be taken out again before the test ends.
    NotificationsManager::SetPicker([&](int n) {
        EXPECT_EQ(n, 3);
        return picks[next++];
    });
    AndroidNotificationSender::Reset();
    auto owned = std::make_unique<RecordingService>();
    service = owned.get();
    AndroidNotificationSender::SetService(std::move(owned));
    NotificationsManager::Init();
    // A second Init adds to what is scheduled without resetting the channel, so four entries are
    // expected.
    NotificationsManager::Init();
    ASSERT_EQ(service->scheduled.size(), 4u);
    EXPECT_EQ(service->scheduled[0].title, "T2");
    EXPECT_EQ(service->scheduled[0].text, "D2");
    EXPECT_EQ(service->scheduled[1].title, "T0");
    EXPECT_EQ(service->scheduled[2].title, "T1");
    EXPECT_EQ(service->scheduled[3].title, "T1");

    // The real generator covers all three over many draws, in both slots.
    NotificationsManager::SetPicker(nullptr);
    std::set<std::string> morning, evening;
    // If the three items are equally likely, the chance that a slot misses one of them in 200
    // draws is about 3 * (2/3)^200, far too small to make the test unstable.
    for (int i = 0; i < 200; ++i) {
        service->scheduled.clear();
        NotificationsManager::Init();
        // The last two entries belong to the Init just made: the morning one first, then the
        // evening one.
        morning.insert(service->scheduled[service->scheduled.size() - 2].title);
        evening.insert(service->scheduled.back().title);
    }
    EXPECT_EQ(morning.size(), 3u);
    EXPECT_EQ(evening.size(), 3u);
}

TEST_F(Reminders, TheHostSeesTheChannelTheCancelAllAndEveryNotificationWithItsTime) {
    auto host = std::make_shared<bridge_test::FakeHost>();
    Vantor::HostBridge::Install(host);
    AndroidNotificationSender::Reset();  // the service is chosen by the installed host
    NotificationsManager::Init();
    using S = Vantor::HostNotificationService;
    // The order matters as much as the calls: old notifications are cancelled and the channel is
    // registered before anything is scheduled on it.
    ASSERT_EQ(host->Methods(), (std::vector<std::string>{
                                   std::string(S::CANCEL_ALL), std::string(S::REGISTER_CHANNEL),
                                   std::string(S::SCHEDULE), std::string(S::SCHEDULE)}));
    const auto& channel = host->calls[1].args;
    EXPECT_EQ(channel, (Vantor::HostArgs{std::string("channel_id"), std::string("Default Channel"),
                                         std::string("Generic notifications"), 4, true, true, false,
                                         false, 1}));
    // The host gets fire times as milliseconds since the epoch in a 64-bit integer. The arguments
    // are variants, so the expected value must have that exact type to compare equal.
    const auto ms = [](TimePoint t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    };
    EXPECT_EQ(host->calls[2].args,
              (Vantor::HostArgs{std::string("channel_id"), 1, std::string("T0"), std::string("D0"),
                                std::int64_t{ms(At(11))}}));
    EXPECT_EQ(std::get<std::int64_t>(host->calls[3].args[4]), ms(At(18)));

    SetClock(At(19));
    AndroidNotificationSender::ReSendNotification();
    // A re-send repeats the whole sequence of four calls, so calls 4 to 7 are the second round and
    // the last one is the evening reminder, now a day later.
    ASSERT_EQ(host->calls.size(), 8u);
    EXPECT_EQ(host->calls[4].method, S::CANCEL_ALL);
    EXPECT_EQ(std::get<std::int64_t>(host->calls[7].args[4]), ms(At(18, 0, 0, 1)));
}

TEST_F(Reminders, TheDesktopServicePostsWhatComesDueWhileTheGameRunsAndSaysOnceWhenItCannot) {
    // After this reset the fixture's recording service is no longer the one in use; what is posted
    // shows up in the notifier below instead.
    AndroidNotificationSender::Reset();  // no host: the desktop service
    std::vector<std::string> shown;
    bool serviceAnswers = true;
    Vantor::DesktopNotificationService::SetNotifier(
        [&](const std::string& title, const std::string& text) {
            // Returning false stands for a desktop on which no notification service answers.
            if (!serviceAnswers) return false;
            shown.push_back(title + "|" + text);
            return true;
        });
    NotificationsManager::Init();
    Step();
    EXPECT_TRUE(shown.empty());
    // A notification is due as soon as the clock reaches its time; it need not be past it.
    SetClock(At(11));
    Step();
    EXPECT_EQ(shown, std::vector<std::string>{"T0|D0"});
    Step();
    EXPECT_EQ(shown.size(), 1u) << "shown once";

    serviceAnswers = false;
    testing_support::LogCapture log(engine::LogType::Warning);
    // The clock jumps well beyond the first day, then one day more, so that several posts are due
    // in a single step. The notifier refuses them all, yet one warning is expected.
    SetClock(At(18, 0, 0, 2));
    AndroidNotificationSender::SendNotification("late", "again", 0, 18, 0, 0);
    AndroidNotificationSender::SendNotification("late", "again", 0, 18, 0, 0);
    SetClock(At(18, 0, 0, 3));
    Step();
    EXPECT_EQ(log.lines.size(), 1u);
    // The notifier refers to local variables and the fixture does not remove it, so the test has
    // to do so itself. The checks above are all EXPECT, which lets a failing run reach this line
    // too.
    Vantor::DesktopNotificationService::SetNotifier(nullptr);
}

TEST_F(Reminders, TextsFollowTheLanguage) {
    content.Write("Localization", R"j({"languages": [{"name": "English", "code": "en"},
        {"name": "Chinese (Simplified)", "code": "zh-CN"}], "terms": {}})j");
    // Title is an object with one text per language code, while Desc is a plain string that serves
    // every language.
    content.Write("NotificationsConfig", R"({"NotificationItems": [
        {"Title": {"en": "Come back", "zh-CN": "回来玩"}, "Desc": "same"}]})");
    // The language is set by name but the text is found by code: "Chinese (Simplified)" leads to
    // zh-CN. French is not in the list above and falls back to the English text.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "Come back"}, {"Chinese (Simplified)", "回来玩"}, {"French", "Come back"}};
    for (const auto& [language, title] : cases) {
        SCOPED_TRACE(language);
        Vantor::Localization::SetCurrentLanguage(language);
        // Init adds to the list, so it is emptied to make sure that the last entry comes from this
        // language.
        service->scheduled.clear();
        NotificationsManager::Init();
        ASSERT_FALSE(service->scheduled.empty());
        EXPECT_EQ(service->scheduled.back().title, title);
        EXPECT_EQ(service->scheduled.back().text, "same");
    }
}

TEST_F(Reminders, AMalformedConfigNamesTheField) {
    // A number is neither of the two accepted forms, a string or an object of texts. The message
    // has to give the path with the index, so that the bad item can be found in a long list.
    content.Write("NotificationsConfig", R"({"NotificationItems": [{"Title": 5}]})");
    testing_support::LogCapture log(engine::LogType::Error);
    NotificationsManager::Init();
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_TRUE(log.AnyContains("NotificationItems[0].Title"));
}

}  // namespace
