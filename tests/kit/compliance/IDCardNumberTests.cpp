// Identity-card numbers: the structural checks with their log lines, the birth date, and ages
// counted in whole calendar dates.
#include <gtest/gtest.h>

#include "kit/compliance/CivilDate.h"
#include "kit/compliance/IDCardNumber.h"
#include "support/LogCapture.h"

namespace {

using Vantor::CivilDate;
using Vantor::IDCardNumber;

// Builds the date from its parts in year, month, day order. Chrono does not check them here: an
// impossible day still gives a value, and only ok() would tell, so the expected dates in the
// tables have to be real ones.
std::chrono::year_month_day Date(int y, unsigned m, unsigned d) {
    return std::chrono::year_month_day{std::chrono::year(y), std::chrono::month(m),
                                       std::chrono::day(d)};
}

// One number with its verdict and the log line that goes with it. A 15-digit number passes without
// a line, so valid and line are stated separately.
struct IdCase {
    const char* why;
    const char* id;
    bool valid;
    const char* line;  // the check's one log line, or "" for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IdCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const IdCase& c, std::ostream* out) {
    *out << c.why << ": " << c.id;
}

// These lines are compared whole, leading space included. A passing 18-character number logs one
// too, so an accepted number is not silent.
constexpr const char* PASSED = " RealNameAuthManager CheckIDCard18 : 符合GB11643-1999标准";
constexpr const char* DIGITS = " RealNameAuthManager CheckIDCard18 : 数字验证错误";
constexpr const char* PROVINCE = " RealNameAuthManager CheckIDCard18 : 省份验证错误";
constexpr const char* BIRTHDAY = " RealNameAuthManager CheckIDCard18 : 生日验证错误";
constexpr const char* CHECK = " RealNameAuthManager CheckIDCard18 : 校验码验证错误";

class IdNumbers : public ::testing::TestWithParam<IdCase> {};

// The verdict and the log are checked together: two numbers can both be refused for different
// reasons, and the line is what tells the steps apart.
TEST_P(IdNumbers, AreCheckedStepByStepWithTheLineOfTheStepThatDecided) {
    const IdCase c = GetParam();
    // The capture has to be in place before the call, since the line is logged during it.
    testing_support::LogCapture log;
    EXPECT_EQ(IDCardNumber::IsIDValid(c.id), c.valid) << c.why;
    if (std::string(c.line).empty()) {
        EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
    } else {
        // Comparing the whole vector also fails when a later step logs a second line after the
        // deciding one.
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    }
}

// The check character comes from a weighted sum of the first 17 digits modulo 11:
// 11010519491231002 sums to 167, remainder 2, which calls for X; 11010519900101001 sums to 122,
// remainder 1, which calls for 0. The month 13 number would need 8 but ends in 0, and still gets
// the birthday line, so the date is tested before the check character. Likewise 01 is no province,
// yet the leading zero is reported as a digit error. Cases are named by index because test names
// cannot hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, IdNumbers,
    ::testing::Values(IdCase{"check value 10 as X", "11010519491231002X", true, PASSED},
                      IdCase{"check value 10 as x", "11010519491231002x", true, PASSED},
                      IdCase{"a digit check character", "110105199001010010", true, PASSED},
                      IdCase{"a wrong check digit", "110105199001010019", false, CHECK},
                      IdCase{"X where a digit belongs", "11010519900101001X", false, CHECK},
                      IdCase{"another final letter", "11010519491231002Y", false, DIGITS},
                      IdCase{"30 February", "11010519900230001X", false, BIRTHDAY},
                      IdCase{"month 13", "110105199013010010", false, BIRTHDAY},
                      IdCase{"17 digits", "11010519491231002", false, ""},
                      IdCase{"16 characters", "1101051949123100", false, ""},
                      IdCase{"19 characters", "11010519491231002X1", false, ""},
                      IdCase{"a letter in the first 17", "1101051949123A002X", false, DIGITS},
                      IdCase{"a leading zero", "010105199001010010", false, DIGITS},
                      IdCase{"province 10", "100105199001010019", false, PROVINCE},
                      IdCase{"province 99", "990105199001010014", false, PROVINCE},
                      IdCase{"15 digits, 19xx", "110105491231002", true, ""},
                      IdCase{"15 digits, 20xx", "110105100301001", true, ""},
                      IdCase{"15 digits, 30 February", "110105900230001", false, ""},
                      IdCase{"15 digits, province 99", "990105900101001", false, ""},
                      IdCase{"15 characters with a letter", "11010590010100X", false, ""},
                      IdCase{"empty", "", false, ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// In the 15-digit form, years 00 to 29 become 20xx and 30 to 99 become 19xx, so 29 gives 2029 and
// 30 gives 1930. The 18-character number here sums to 146, remainder 3, which calls for 9 rather
// than X: the birth date is read without testing the check character. A length other than 15 or
// 18, such as the 16 digits at the end, gives no date.
TEST(IdNumbers, TwoDigitYearsPivotAtThirty) {
    EXPECT_EQ(IDCardNumber::BirthDate("110105291231001"), Date(2029, 12, 31));
    EXPECT_EQ(IDCardNumber::BirthDate("110105300101001"), Date(1930, 1, 1));
    EXPECT_EQ(IDCardNumber::BirthDate("110105000229001"), Date(2000, 2, 29));
    EXPECT_EQ(IDCardNumber::BirthDate("11010520040229003X"), Date(2004, 2, 29));
    EXPECT_EQ(IDCardNumber::BirthDate("110105990229001"), std::nullopt);  // 1999: common
    EXPECT_EQ(IDCardNumber::BirthDate("1101052004022900"), std::nullopt);
}

// Walks 00 to 99, so a code missing from the implementation and one too many both fail, with the
// code in the message.
TEST(IdNumbers, EveryProvinceCodeIsAcceptedAndNothingElse) {
    const std::vector<int> codes = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34,
                                    35, 36, 37, 41, 42, 43, 44, 45, 46, 50, 51, 52,
                                    53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 91};
    int accepted = 0;
    for (int n = 0; n < 100; ++n) {
        // Two digits and the terminating zero; n stays below 100, so nothing is cut off.
        char two[3];
        std::snprintf(two, sizeof two, "%02d", n);
        const bool listed = std::find(codes.begin(), codes.end(), n) != codes.end();
        EXPECT_EQ(IDCardNumber::IsProvinceCode(two), listed) << two;
        accepted += IDCardNumber::IsProvinceCode(two) ? 1 : 0;
    }
    // The list has no duplicates, so the number accepted must equal its size.
    EXPECT_EQ(accepted, static_cast<int>(codes.size()));
}

// A birth date, the day on which the age is asked, and the full years expected between them.
struct AgeCase {
    std::chrono::year_month_day birth;
    std::chrono::year_month_day on;
    int age;
};

void PrintTo(const AgeCase& c, std::ostream* out) {
    *out << CivilDate::Format(c.birth) << " on " << CivilDate::Format(c.on);
}

class Ages : public ::testing::TestWithParam<AgeCase> {};

// Whole calendar dates: the birthday counts on its own day in leap and common years alike.
TEST_P(Ages, CountWholeYearsFromTheBirthDate) {
    // The age is the difference of the years, less one while the month and day of the birthday are
    // still ahead: 2004-02-29 to 2022-02-28 is 18 - 1 = 17.
    const AgeCase c = GetParam();
    EXPECT_EQ(CivilDate::AgeOn(c.birth, c.on), c.age)
        << CivilDate::Format(c.birth) << " on " << CivilDate::Format(c.on);
}

// Comparing days of the year would fail here: 1 March 2003 and 29 February 2024 are both day 60,
// which would give 21 a day early, while 1 March is day 61 in 2004 but day 60 in 2022, which would
// give 17 on the 18th birthday.
INSTANTIATE_TEST_SUITE_P(
    Table, Ages,
    ::testing::Values(
        // Born after 28 February in a leap year: 18 on the birthday of a common year.
        AgeCase{Date(2004, 3, 1), Date(2022, 2, 28), 17},
        AgeCase{Date(2004, 3, 1), Date(2022, 3, 1), 18},
        // Born after 28 February in a common year: not yet 21 on 29 February of a leap year.
        AgeCase{Date(2003, 3, 1), Date(2024, 2, 29), 20},
        AgeCase{Date(2003, 3, 1), Date(2024, 3, 1), 21},
        // Born on 29 February: the birthday of a common year falls on 1 March.
        AgeCase{Date(2004, 2, 29), Date(2022, 2, 28), 17},
        AgeCase{Date(2004, 2, 29), Date(2022, 3, 1), 18},
        AgeCase{Date(2004, 2, 29), Date(2024, 2, 29), 20},
        AgeCase{Date(2004, 2, 28), Date(2022, 2, 28), 18},
        AgeCase{Date(2004, 12, 31), Date(2022, 12, 30), 17},
        AgeCase{Date(2004, 12, 31), Date(2022, 12, 31), 18},
        AgeCase{Date(2010, 1, 1), Date(2010, 1, 1), 0}));

TEST(CivilDates, ParseOnlyRealDaysInTheExactForm) {
    EXPECT_EQ(CivilDate::Parse("2021-09-18"), Date(2021, 9, 18));
    EXPECT_EQ(CivilDate::Parse("2020-02-29"), Date(2020, 2, 29));
    // In order: no leap year, a one-digit month, slashes, year zero, month zero, a trailing space,
    // nothing, and letters. Chrono accepts year 0 as valid, so ok() alone would not turn that one
    // away.
    for (const char* bad : {"2021-02-29", "2021-9-18", "2021/09/18", "0000-01-01", "2021-00-10",
                            "2021-09-18 ", "", "abcd-ef-gh"}) {
        EXPECT_EQ(CivilDate::Parse(bad), std::nullopt) << bad;
    }
    // This is the year 21, not 2021: the year is padded to four digits, which keeps the width that
    // Parse asks for.
    EXPECT_EQ(CivilDate::Format(Date(21, 1, 2)), "0021-01-02");
    EXPECT_EQ(CivilDate::Weekday(Date(2021, 9, 18)), 6u);  // a Saturday
}

}  // namespace
