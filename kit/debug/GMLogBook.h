// GMLogBook: the debug console's captured log: the last lines (200 by default, oldest first),
// a count per type that keeps counting past what is kept, the four type filters, the selected
// line and whether an error has been seen since the last Clear (the frame-rate button's red).
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "kit/debug/LogData.h"

namespace Vantor {

class GMLogBook {
public:
    explicit GMLogBook(std::size_t maxLogCount = 200) : _maxLogCount(maxLogCount) {}

    // The type text of an engine log type: error and exception "Error", assert "Fatal",
    // warning "Warning", plain "Info"; empty for anything else.
    static std::string_view TypeText(engine::LogType type);

    // Captures one line stamped `time` ("HH:mm:ss").
    void Add(std::string_view time, std::string_view message, std::string_view stackTrace,
             engine::LogType type);
    // Empties the list, the counts and the selection; the button turns white again.
    void Clear();

    const std::deque<LogData>& Lines() const { return _logInformations; }
    std::size_t MaxLogCount() const { return _maxLogCount; }
    int InfoCount() const { return _infoLogCount; }
    int WarningCount() const { return _warningLogCount; }
    int ErrorCount() const { return _errorLogCount; }
    int FatalCount() const { return _fatalLogCount; }
    // Red once an error is captured, until Clear.
    bool ShowsError() const { return _errorLogCount > 0; }

    // Filters of the list by type text; a hidden line stays selectable by index.
    bool Shows(std::string_view type) const;
    bool ShowsLine(std::size_t index) const;
    bool _showInfoLog = true, _showWarningLog = true, _showErrorLog = true, _showFatalLog = true;

    // -1: none. A selection out of range selects nothing.
    void Select(int index);
    int SelectedIndex() const { return _currentLogIndex; }
    // The selected line, shown in the detail area whatever the filters: message, an empty
    // line ("\r\n\r\n") and the stack trace. Empty without a selection.
    std::string Detail() const;

private:
    std::size_t _maxLogCount;
    std::deque<LogData> _logInformations;
    int _currentLogIndex = -1;
    int _infoLogCount = 0, _warningLogCount = 0, _errorLogCount = 0, _fatalLogCount = 0;
};

}  // namespace Vantor
