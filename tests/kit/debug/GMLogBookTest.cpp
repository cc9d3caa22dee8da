// The console's log list: what it keeps, what it counts, its filters and selection, and the
// scale the console is drawn at.
#include <gtest/gtest.h>

#include <string>

#include "kit/debug/GMLogBook.h"
#include "kit/debug/GMManager.h"

namespace {

using engine::LogType;
using Vantor::GMLogBook;

// Feeds lines straight into a GMLogBook, without a scene or a console window, and checks how its
// bounded list, running totals, filter and selection affect one another. The totals are
// independent of the list, so dropping a line leaves them alone, while the selection is an index
// into the list and has to move as lines drop. The last test covers the pure function that turns a
// screen height into a scale.
TEST(GMLogBook, TheLineAfterTheLastKeptDropsTheOldestWhileTheCountsKeepCounting) {
    GMLogBook book;
    for (int i = 0; i < 201; ++i) {
        const LogType type = i % 3 == 0 ? LogType::Warning : LogType::Log;
        book.Add("12:00:00", "line " + std::to_string(i), "", type);
    }
    ASSERT_EQ(book.Lines().size(), 200u);
    EXPECT_EQ(book.Lines().front().message, "line 1");
    EXPECT_EQ(book.Lines().back().message, "line 200");
    EXPECT_EQ(book.WarningCount() + book.InfoCount(), 201);
    EXPECT_EQ(book.WarningCount(), 67);
}

TEST(GMLogBook, TypesMapToTheirTextAndCounter) {
    struct Case {
        LogType type;
        const char* text;
        int info, warning, error, fatal;
    };
    // Exception shares Error's text and counter, while Assert has a counter of its own and so does
    // not make ShowsError true.
    const Case cases[] = {
        {LogType::Log, "Info", 1, 0, 0, 0},       {LogType::Warning, "Warning", 0, 1, 0, 0},
        {LogType::Error, "Error", 0, 0, 1, 0},    {LogType::Exception, "Error", 0, 0, 1, 0},
        {LogType::Assert, "Fatal", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GMLogBook book;
        book.Add("08:09:10", "m", "trace", c.type);
        ASSERT_EQ(book.Lines().size(), 1u);
        EXPECT_EQ(book.Lines()[0].type, c.text);
        EXPECT_EQ(book.Lines()[0].time, "08:09:10");
        EXPECT_EQ(book.Lines()[0].stackTrace, "trace");
        EXPECT_EQ(book.InfoCount(), c.info);
        EXPECT_EQ(book.WarningCount(), c.warning);
        EXPECT_EQ(book.ErrorCount(), c.error);
        EXPECT_EQ(book.FatalCount(), c.fatal);
        EXPECT_EQ(book.ShowsError(), c.error > 0);
    }
}

TEST(GMLogBook, OneErrorKeepsTheButtonRedUntilClear) {
    GMLogBook book;
    book.Add("t", "bad", "", LogType::Error);
    for (int i = 0; i < 300; ++i) book.Add("t", "fine", "", LogType::Log);
    // The error line itself has long dropped out; the colour follows the count.
    EXPECT_TRUE(book.ShowsError());
    // Gives Clear a selection to reset; without it the -1 below would hold anyway.
    book.Select(3);
    book.Clear();
    EXPECT_FALSE(book.ShowsError());
    EXPECT_TRUE(book.Lines().empty());
    EXPECT_EQ(book.InfoCount() + book.ErrorCount(), 0);
    EXPECT_EQ(book.SelectedIndex(), -1);
}

TEST(GMLogBook, AHiddenInfoLineStaysSelectableAndItsDetailShows) {
    GMLogBook book;
    book.Add("t", "shown warning", "w-trace", LogType::Warning);
    book.Add("t", "hidden info", "", LogType::Log);
    book._showInfoLog = false;
    EXPECT_TRUE(book.ShowsLine(0));
    EXPECT_FALSE(book.ShowsLine(1));
    book.Select(1);
    EXPECT_EQ(book.SelectedIndex(), 1);
    // The detail is the message, a blank line and the trace; the separator stays even when the
    // trace is empty.
    EXPECT_EQ(book.Detail(), "hidden info\r\n\r\n");
    book.Select(0);
    EXPECT_EQ(book.Detail(), "shown warning\r\n\r\nw-trace");
    // An index past the end clears the selection instead of keeping the old one.
    book.Select(7);
    EXPECT_EQ(book.SelectedIndex(), -1);
    EXPECT_EQ(book.Detail(), "");
}

TEST(GMLogBook, TheSelectionFollowsItsLineWhenTheOldestDrops) {
    GMLogBook book(3);
    for (int i = 0; i < 3; ++i) book.Add("t", std::to_string(i), "", LogType::Log);
    book.Select(1);  // "1"
    // The list is full at three, so "0" drops and "1" moves from index 1 to 0, taking the
    // selection along.
    book.Add("t", "3", "", LogType::Log);
    ASSERT_EQ(book.SelectedIndex(), 0);
    EXPECT_EQ(book.Lines()[0].message, "1");
    book.Add("t", "4", "", LogType::Log);
    EXPECT_EQ(book.SelectedIndex(), -1);  // its line is gone
}

TEST(GMManagerScale, IsTheScreenHeightOver720TimesSevenTenths) {
    // For example, 1440 / 720 * 0.7 = 1.4.
    const struct {
        float height, scale;
    } cases[] = {{720, 0.7f}, {1280, 1280.0f / 720.0f * 0.7f}, {1440, 1.4f}, {2160, 2.1f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Vantor::GMManager::GuiScaleFor(c.height), c.scale, 1e-5f) << c.height;
    }
}

}  // namespace
