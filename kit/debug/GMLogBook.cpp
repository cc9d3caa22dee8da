/*
 * Holds a bounded list of log lines beside counts that are not reduced when old lines drop out.
 * Add turns the engine type into one of four texts, and that text then drives both the counts and
 * the filters. Line indexes are positions in the list, so they shift once Add starts dropping the
 * oldest line.
 */
#include "kit/debug/GMLogBook.h"

namespace Vantor {

std::string_view GMLogBook::TypeText(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Exception: return "Error";
        case engine::LogType::Assert: return "Fatal";
        case engine::LogType::Warning: return "Warning";
        case engine::LogType::Log: return "Info";
    }
    // An empty text raises no count and matches no filter, so such a line is stored but not
    // listed.
    return {};
}

void GMLogBook::Add(std::string_view time, std::string_view message, std::string_view stackTrace,
                    engine::LogType type) {
    const std::string_view text = TypeText(type);
    if (text == "Error") ++_errorLogCount;
    if (text == "Fatal") ++_fatalLogCount;
    if (text == "Warning") ++_warningLogCount;
    if (text == "Info") ++_infoLogCount;
    _logInformations.push_back(
        {std::string(time), std::string(text), std::string(message), std::string(stackTrace)});
    // Each call adds one line, so removing one is enough to restore the limit. A selection at 5
    // moves to 4, and one at 0 becomes -1.
    if (_logInformations.size() > _maxLogCount) {
        _logInformations.pop_front();
        // The selection follows its line; it is gone once its line drops out.
        if (_currentLogIndex >= 0) --_currentLogIndex;
    }
}

void GMLogBook::Clear() {
    _logInformations.clear();
    _infoLogCount = _warningLogCount = _errorLogCount = _fatalLogCount = 0;
    _currentLogIndex = -1;
}

bool GMLogBook::Shows(std::string_view type) const {
    if (type == "Info") return _showInfoLog;
    if (type == "Warning") return _showWarningLog;
    if (type == "Error") return _showErrorLog;
    if (type == "Fatal") return _showFatalLog;
    return false;
}

bool GMLogBook::ShowsLine(std::size_t index) const {
    // The bounds test has to stay first, because it keeps the element access from running on a bad
    // index.
    return index < _logInformations.size() && Shows(_logInformations[index].type);
}

void GMLogBook::Select(int index) {
    _currentLogIndex =
        index >= 0 && static_cast<std::size_t>(index) < _logInformations.size() ? index : -1;
}

std::string GMLogBook::Detail() const {
    if (_currentLogIndex < 0 || static_cast<std::size_t>(_currentLogIndex) >= _logInformations.size())
        return {};
    const LogData& line = _logInformations[static_cast<std::size_t>(_currentLogIndex)];
    return line.message + "\r\n\r\n" + line.stackTrace;
}

}  // namespace Vantor
