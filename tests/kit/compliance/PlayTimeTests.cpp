// Play time: the holiday calendar, the minors' window, the periodic check in unpaused play,
// the remote switch, and the stored identity's derived values.
#include <gtest/gtest.h>

#include <regex>

#include "ComplianceWorld.h"
#include "engine/ui/Text.h"
#include "kit/compliance/PlayTimeCalendar.h"

namespace compliance_testing {
namespace {

// Runs the play-time rules against a clock the test sets and an identity written straight to the
// stored values, without going through registration. The base fixture's clock stands at Wednesday
// 15:00, when a minor may not play, and tests that set no time rely on that.
class PlayTime : public ComplianceWorld {
protected:
    // A verified player of the given age.
    void Verified(int age) {
        RealNameAuthManager::SetIsRealNameAuthed(true);
        RealNameAuthManager::SetRealNameAuthAge(age);
        // The adult flag is stored apart from the age, so both are set together; a test that goes
        // from 18 to 17 would otherwise keep the old flag.
        RealNameAuthManager::SetRealNameAuthIsAdult(age > 17);
    }
};

// A moment on the clock and whether a minor may play then. The dates in 2021 lean on the shipped
// calendar, those in 2022 on the weekday alone.
struct WindowCase {
    const char* why;
    std::chrono::year_month_day date;
    int hour;
    int minute;
    bool mayPlay;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.why;
}

// Takes its parameter through WithParamInterface because PlayTime already is a test fixture;
// TestWithParam would bring in a second Test base.
class MinorsWindow : public PlayTime, public ::testing::WithParamInterface<WindowCase> {};

// The hour has to be 20, so 20:00 and 20:59 are inside and 21:00 is outside, and the day has to be
// free. A listed working weekend overrides Saturday or Sunday, and a listed holiday overrides a
// weekday: Tuesday 2021-10-05 is open at 20:00, Saturday 2021-09-18 is not.
TEST_P(MinorsWindow, OpensOnlyFrom20To21OnFreeDays) {
    const WindowCase c = GetParam();
    Verified(15);
    SetNow(c.date, c.hour, c.minute);
    // The query asks whether time is over, hence the negation.
    EXPECT_EQ(RealNameAuthManager::IsPlayTimeExhausted(), !c.mayPlay) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MinorsWindow,
    ::testing::Values(
        WindowCase{"a listed holiday (Sunday) at 20:30", Date(2021, 10, 3), 20, 30, true},
        WindowCase{"a listed holiday on a weekday at 20:00", Date(2021, 10, 5), 20, 0, true},
        WindowCase{"a listed holiday at 21:00", Date(2021, 10, 5), 21, 0, false},
        WindowCase{"a listed holiday at 19:59", Date(2021, 10, 5), 19, 59, false},
        WindowCase{"a Saturday that is a working day, 20:00", Date(2021, 9, 18), 20, 0, false},
        WindowCase{"a Sunday that is a working day, 20:30", Date(2021, 2, 7), 20, 30, false},
        WindowCase{"a plain Friday, 20:59", Date(2022, 3, 4), 20, 59, true},
        WindowCase{"a plain Saturday, 20:00", Date(2022, 3, 5), 20, 0, true},
        WindowCase{"a plain Sunday, 20:10", Date(2022, 3, 6), 20, 10, true},
        WindowCase{"a plain Friday, 19:30", Date(2022, 3, 4), 19, 30, false},
        WindowCase{"a plain Wednesday, 20:30", Date(2022, 3, 2), 20, 30, false},
        WindowCase{"a Thursday, 20:30", Date(2022, 3, 3), 20, 30, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Both sides of the age limit at an hour closed to minors: 18 may play, 17 may not. A player with
// nothing stored is treated like the latter.
TEST_F(PlayTime, AdultsAlwaysPlayAndUnverifiedPlayersCountAsMinors) {
    SetNow(Date(2022, 3, 2), 10);
    EXPECT_TRUE(RealNameAuthManager::IsPlayTimeExhausted());  // never verified
    Verified(18);
    EXPECT_FALSE(RealNameAuthManager::IsPlayTimeExhausted());
    Verified(17);
    EXPECT_TRUE(RealNameAuthManager::IsPlayTimeExhausted());
}

TEST_F(PlayTime, TheCalendarComesFromContentAndLaterYearsFollowTheWeekdayRule) {
    EXPECT_TRUE(RealNameAuthManager::IsHoliday(Date(2021, 2, 11)));
    EXPECT_TRUE(RealNameAuthManager::IsWorkingWeekend(Date(2021, 10, 9)));
    // 1 October 2022 is a Saturday. IsHoliday answers from the list alone; the weekday rule comes
    // in with IsHolidayOrWeekend.
    EXPECT_FALSE(RealNameAuthManager::IsHoliday(Date(2022, 10, 1)));  // not listed
    // A later year added to the asset counts without a rebuild.
    content.Write("PlayTimeCalendar",
                  R"({"holidays":["2023-01-02"],"workingWeekends":["2023-01-29"]})");
    // The reset follows the rewrite so that the next query reads the new calendar and not the one
    // used above.
    RealNameAuthManager::ResetForTests();
    EXPECT_TRUE(RealNameAuthManager::IsHoliday(Date(2023, 1, 2)));
    SetNow(Date(2023, 1, 2), 20);  // a Monday made free
    EXPECT_TRUE(RealNameAuthManager::IsHolidayOrWeekend());
    SetNow(Date(2023, 1, 29), 20);  // a Sunday made a working day
    EXPECT_FALSE(RealNameAuthManager::IsHolidayOrWeekend());
}

// A bad date in the asset must not stop the game: the error names the asset and the entry, and
// Friday still counts as free.
TEST_F(PlayTime, AMalformedCalendarIsNamedAndTheWeekdayRuleStillHolds) {
    content.Write("PlayTimeCalendar", R"({"holidays":["2021-13-01"]})");
    RealNameAuthManager::ResetForTests();
    // Capturing starts before the first query after the reset, as that is when the calendar is
    // read.
    testing_support::ErrorCapture errors;
    SetNow(Date(2022, 3, 4), 20);  // a Friday
    EXPECT_TRUE(RealNameAuthManager::IsHolidayOrWeekend());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("PlayTimeCalendar"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("2021-13-01"), std::string::npos) << errors.lines[0];
}

// The steps rest on a check about every 60 s. The first falls within the opening 61 s and allows
// play; the next is due near 120 s. After 30 more seconds the total is 91 s and nothing shows,
// after another 30.1 it is 121.1 s and the pane is up.
TEST_F(PlayTime, ThePeriodicCheckOpensTheTimeLimitWithinAMinuteOfUnpausedPlay) {
    Verified(15);
    SetNow(Date(2021, 10, 3), 20, 30);  // a listed holiday: play is allowed
    // The result is not needed; the manager has to exist before the frames run, or there would be
    // no countdown.
    RealNameAuthManager::Instance();
    StepSeconds(61);
    EXPECT_EQ(Canvas(), nullptr);  // checked and allowed: nothing shown
    SetNow(Date(2021, 10, 3), 21, 0);
    StepSeconds(30);
    EXPECT_FALSE(Showing(RealNameAuthPaneId::TimeLimit));
    StepSeconds(30.1f);
    ASSERT_TRUE(Showing(RealNameAuthPaneId::TimeLimit));
    EXPECT_EQ(Canvas()->timeLimit_textTip->GetText(),
              "根据国家要求，您的实名信息为15岁，当前时段不允许进入游戏。");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

// The countdown follows game time: 120 paused seconds leave it at its full interval, and the check
// comes 60.1 s after play resumes, not at once.
TEST_F(PlayTime, ThePeriodicCheckDoesNotRunDownWhileTheGameIsPaused) {
    Verified(15);
    SetNow(Date(2022, 3, 2), 15);  // a Wednesday: a minor may not play
    auto* manager = RealNameAuthManager::Instance();
    Vantor::TimeManager::PauseGame();
    StepSeconds(120);
    EXPECT_EQ(Canvas(), nullptr);
    EXPECT_FLOAT_EQ(manager->checkTimeInterval, RealNameAuthManager::CHECK_INTERVAL);
    Vantor::TimeManager::StartGame();
    StepSeconds(60.1f);
    EXPECT_TRUE(Showing(RealNameAuthPaneId::TimeLimit));
}

// CheckTimeLimit still returns true and logs its line, so a caller can learn that time is over,
// but no canvas is created and the game is not paused.
TEST_F(PlayTime, WithTheSwitchOffTheCheckStillAnswersButNothingIsShown) {
    app.realNameSwitch = false;
    Verified(15);
    testing_support::LogCapture log;
    EXPECT_TRUE(RealNameAuthManager::CheckTimeLimit());
    EXPECT_EQ(log.Count("RealNameAuthManager CheckTimeLimit"), 1);
    EXPECT_FALSE(RealNameAuthManager::ShowRealNameAuthCanvas());
    RealNameAuthManager::ShowRealNameAuthInfo();
    EXPECT_EQ(Canvas(), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The return value tells whether a screen was opened: true for an unverified player and for a
// minor outside the window, false for an adult.
TEST_F(PlayTime, TheEntryGateSendsUnverifiedPlayersToRegisterAndChecksTheOthers) {
    EXPECT_TRUE(RealNameAuthManager::ShowRealNameAuthCanvas());
    EXPECT_TRUE(Showing(RealNameAuthPaneId::Register));
    // Hides the register pane so that the later checks do not start from an open canvas.
    Canvas()->GetGameObject()->SetActive(false);
    Verified(30);
    EXPECT_FALSE(RealNameAuthManager::ShowRealNameAuthCanvas());
    Verified(12);
    EXPECT_TRUE(RealNameAuthManager::ShowRealNameAuthCanvas());
    EXPECT_TRUE(Showing(RealNameAuthPaneId::TimeLimit));
}

struct StoredAgeCase {
    const char* id;
    int age;
};

void PrintTo(const StoredAgeCase& c, std::ostream* out) {
    *out << '"' << c.id << '"';
}

class StoredAges : public PlayTime, public ::testing::WithParamInterface<StoredAgeCase> {};

// The age is worked out from the stored number against the test's clock: born 2004-03-01 gives 18
// on 2022-03-01, born a day later gives 17. A number without a readable birth date gives 0 and one
// error line, so here 0 stands for failure, not for a newborn.
TEST_P(StoredAges, ComeFromTheStoredNumberOnToday) {
    SetNow(Date(2022, 3, 1), 12);
    RealNameAuthManager::SetRealNameAuthIDCard(GetParam().id);
    testing_support::ErrorCapture errors;
    EXPECT_EQ(RealNameAuthManager::GetAgeFromIDCard(), GetParam().age);
    EXPECT_EQ(errors.lines.empty(), GetParam().age != 0);
    if (GetParam().age == 0) {
        EXPECT_EQ(errors.lines, std::vector<std::string>{"GetAgeFromIDCard : 生日验证错误"});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StoredAges,
                         ::testing::Values(StoredAgeCase{"110105200403010027", 18},
                                           StoredAgeCase{"110105200403020022", 17},
                                           StoredAgeCase{"110105200402290039", 18},
                                           StoredAgeCase{"110105040301002", 18},
                                           StoredAgeCase{"110105900230001", 0},
                                           StoredAgeCase{"", 0}, StoredAgeCase{"12345", 0}));

// The name keeps its first character and gets one star for each other character, not byte: four
// characters become one and three stars. The number keeps four at each end, so 18 characters hide
// 10 and 15 hide 7.
TEST_F(PlayTime, TheStoredIdentityIsShownMaskedAndEmptyWhenThereIsNone) {
    EXPECT_EQ(RealNameAuthManager::RealNameAuthHidedName(), "");
    EXPECT_EQ(RealNameAuthManager::RealNameAuthHidedIDCard(), "");
    RealNameAuthManager::SetRealNameAuthRealName("欧阳小明");
    RealNameAuthManager::SetRealNameAuthIDCard("11010519491231002X");
    EXPECT_EQ(RealNameAuthManager::RealNameAuthHidedName(), "欧***");
    EXPECT_EQ(RealNameAuthManager::RealNameAuthHidedIDCard(), "1101**********002X");
    RealNameAuthManager::SetRealNameAuthIDCard("110105491231002");
    EXPECT_EQ(RealNameAuthManager::RealNameAuthHidedIDCard(), "1101*******1002");
    RealNameAuthManager::SetRealNameAuthRealName("Li");
    EXPECT_EQ(RealNameAuthManager::RealNameAuthHidedName(), "L*");
}

TEST_F(PlayTime, TheInstallationKeyIsMadeOnceAndKeptAcrossLaunches) {
    // The match covers the whole string: exactly 32 lower-case hexadecimal digits.
    const std::string key = RealNameAuthManager::RealNameAuthAIKey();
    EXPECT_TRUE(std::regex_match(key, std::regex("[0-9a-f]{32}"))) << key;
    EXPECT_EQ(RealNameAuthManager::RealNameAuthAIKey(), key);
    // Two reads in one run could both come from memory; after the restart the same key has to come
    // from the stored preferences.
    prefs.Restart();
    EXPECT_EQ(RealNameAuthManager::RealNameAuthAIKey(), key);
}

// Some of the blanks are multi-byte in UTF-8, so a test of single bytes would take them for a
// name. White space around a real character does no harm, and one character is enough.
TEST_F(PlayTime, NamesOfWhiteSpaceOnlyAreNotNames) {
    for (const char* blank : {"", " ", "\t\n", "\xE3\x80\x80", " \xC2\xA0 "}) {
        EXPECT_FALSE(RealNameAuthManager::IsRealNameValid(blank)) << blank;
    }
    for (const char* name : {"王小明", " 李 ", "A"}) {
        EXPECT_TRUE(RealNameAuthManager::IsRealNameValid(name)) << name;
    }
}

}  // namespace
}  // namespace compliance_testing
