// Log: the engine log. Debug, info, warning, error, assert and exception levels (the assert
// level is written by the project assert, engine/core/Assert.h); any number of listeners get
// every message with its stack trace and type; spdlog writes to stderr and to a log file in the
// data folder. The file is appended to, never truncated, rotated at 5 MB keeping three, and
// flushed at every warning or error and once a second, so a crash keeps the lines that explain
// it. Debug lines (analytics events, data dumps) go to the file only unless the console is
// verbose.
#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
public:
    // message, stack trace (may be empty), type
    using Listener = std::function<void(std::string_view, std::string_view, LogType)>;
    using ListenerId = int;

    static void Debug(std::string_view message) { WriteDebug(message); }
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }

    // Formatted lines are made in a buffer on the stack (the heap only past 500 bytes): an
    // analytics event logged in play costs no allocation.
    template <typename... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        WriteDebugFormatted(f, fmt::make_format_args(a...));
    }
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Formatted(LogType::Log, f, std::forward<A>(a)...);
    }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Formatted(LogType::Warning, f, std::forward<A>(a)...);
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Formatted(LogType::Error, f, std::forward<A>(a)...);
    }

    static void Write(LogType type, std::string_view message);
    // A debug line: listeners hear it as LogType::Log; the console shows it only when verbose.
    static void WriteDebug(std::string_view message);

    static ListenerId AddListener(Listener listener);
    static void RemoveListener(ListenerId id);

    // Adds the log file sink (the data folder's "unpark.log"), appending; stderr is always on.
    // A second call replaces the first file.
    static void OpenFile(const std::filesystem::path& file);
    // Flushes and drops the file sink.
    static void CloseFile();
    static void Flush();
    // Quiet mode keeps stderr to warnings and worse (tests, autoplay).
    static void SetConsoleLevel(LogType lowest);
    // Nothing on stderr at all (fuzzing harnesses run millions of bad inputs).
    static void SetConsoleOff();
    // Debug lines on stderr too (--verbose).
    static void SetConsoleVerbose(bool verbose);
    // Rotation of the file sink: a file reaching this size is moved to "<name>.1" (then .2,
    // .3), the oldest dropped.
    static constexpr std::size_t FILE_ROTATE_BYTES = 5 * 1024 * 1024;
    static constexpr std::size_t FILE_KEEP = 3;
    // Counts per type since start, for tests and the run summary.
    static int Count(LogType type);
    static void ResetCounts();

private:
    template <typename... A>
    static void Formatted(LogType type, fmt::format_string<A...> f, A&&... a) {
        WriteFormatted(type, f, fmt::make_format_args(a...));
    }
    // Out of line, as fmt::format's own work is: one copy of the formatting code.
    static void WriteFormatted(LogType type, fmt::string_view f, fmt::format_args args);
    static void WriteDebugFormatted(fmt::string_view f, fmt::format_args args);
};

}  // namespace engine
