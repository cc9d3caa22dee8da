/*
 * Sends each log line to a console sink, an optional rotating file, the line queue and the
 * registered listeners, and counts lines by type. Everything hangs on one shared state, built on
 * first use. The formatted variants render their text and pass it to the plain writers, which
 * count, log and then notify. The logger itself lets every level through; each sink's own level
 * decides what it shows.
 */
#include "engine/core/Log.h"

#include <iterator>

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <vector>

#include "engine/core/LogQueue.h"

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    // The file sink sits inside a locked distributor: the flusher thread may flush while the
    // main thread opens or closes the file.
    std::shared_ptr<spdlog::sinks::dist_sink_mt> files;
    // The sink now inside the distributor, kept so that CloseFile can remove exactly that one;
    // null while no file is open.
    std::shared_ptr<spdlog::sinks::sink> file;
    spdlog::level::level_enum consoleLevel = spdlog::level::info;
    bool verbose = false;
    std::vector<std::pair<Log::ListenerId, Log::Listener>> listeners;
    Log::ListenerId nextId = 1;
    // Indexed directly by LogType, so the enum's values must stay within 0 to 4. Atomic because
    // several threads may log.
    std::array<std::atomic<int>, 5> counts{};

    LogState() {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_level(spdlog::level::info);
        files = std::make_shared<spdlog::sinks::dist_sink_mt>();
        files->set_level(spdlog::level::trace);
        logger = std::make_shared<spdlog::logger>(
            "unpark", spdlog::sinks_init_list{console, files});
        logger->set_pattern("[%H:%M:%S] [%^%l%$] %v");
        logger->set_level(spdlog::level::trace);
        // Warnings and errors are flushed at once, so they are on disk even if the program dies
        // right after; lesser lines wait for the periodic flush.
        logger->flush_on(spdlog::level::warn);
        // spdlog's periodic flusher walks its registry; the logger joins it for that alone.
        try {
            // Registering throws if the name is already taken. That is swallowed: logging still
            // works, only without the periodic flush.
            spdlog::register_logger(logger);
            spdlog::flush_every(std::chrono::seconds(1));
        } catch (const spdlog::spdlog_ex&) {
        }
    }
    ~LogState() {
        logger->flush();
        spdlog::drop(logger->name());
    }
};

LogState& State() {
    static LogState state;
    return state;
}

// Assert and Exception have no spdlog level of their own and are logged as errors; only the counts
// and listeners tell them apart.
spdlog::level::level_enum LevelOf(LogType type) {
    switch (type) {
        case LogType::Log: return spdlog::level::info;
        case LogType::Warning: return spdlog::level::warn;
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

namespace {

// Any thread may log (the HTTPS worker, the sound driver): the console hears every line
// through its locked queue, drained on the main thread; listeners hear it at once.
void Notify(LogType type, std::string_view message) {
    // Comes before the recursion check, so a line logged from inside a listener still reaches the
    // queue although no listener hears it.
    LogQueue::Offer(type, message);
    // A listener that logs must not recurse forever (per thread: other threads still log).
    thread_local bool inListener = false;
    if (inListener) return;
    inListener = true;
    for (auto& [id, listener] : State().listeners) listener(message, {}, type);
    inListener = false;
}

}  // namespace

// Counted and announced as an ordinary Log line; only the spdlog level differs. The console hides
// it at its default info level, while an open file records it.
void Log::WriteDebug(std::string_view message) {
    auto& s = State();
    s.counts[static_cast<size_t>(LogType::Log)]++;
    s.logger->log(spdlog::level::debug, "{}", message);
    Notify(LogType::Log, message);
}

void Log::WriteFormatted(LogType type, fmt::string_view f, fmt::format_args args) {
    fmt::memory_buffer line;
    fmt::vformat_to(std::back_inserter(line), f, args);
    Write(type, std::string_view(line.data(), line.size()));
}

void Log::WriteDebugFormatted(fmt::string_view f, fmt::format_args args) {
    fmt::memory_buffer line;
    fmt::vformat_to(std::back_inserter(line), f, args);
    WriteDebug(std::string_view(line.data(), line.size()));
}

void Log::Write(LogType type, std::string_view message) {
    auto& s = State();
    s.counts[static_cast<size_t>(type)]++;
    // The message is passed as an argument, not as the format, so braces in the text are printed
    // as they are.
    s.logger->log(LevelOf(type), "{}", message);
    Notify(type, message);
}

// Ids start at 1 and are not reused, so a stale id removes nothing.
Log::ListenerId Log::AddListener(Listener listener) {
    auto& s = State();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

void Log::RemoveListener(ListenerId id) {
    auto& l = State().listeners;
    std::erase_if(l, [id](const auto& p) { return p.first == id; });
}

void Log::OpenFile(const std::filesystem::path& file) {
    auto& s = State();
    // Closing first keeps at most one file attached. If the new one then fails to open, logging
    // goes on without a file.
    CloseFile();
    try {
        // Appends: the log of a crash must survive the next start.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            file.string(), FILE_ROTATE_BYTES, FILE_KEEP, false);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        sink->set_level(spdlog::level::trace);
        s.file = sink;
        ::chmod(file.c_str(), 0600);
        s.files->add_sink(sink);
    } catch (const spdlog::spdlog_ex& e) {
        Write(LogType::Warning, fmt::format("Log: cannot open log file {}: {}", file.string(), e.what()));
    }
}

void Log::CloseFile() {
    auto& s = State();
    if (!s.file) return;
    // Flushes while the sink is still attached; once removed, the logger no longer reaches it.
    s.logger->flush();
    s.files->remove_sink(s.file);
    s.file.reset();
}

void Log::Flush() { State().logger->flush(); }

// While verbose is on, the level is only remembered: after SetConsoleLevel(Warning) the console
// stays at debug, and drops to warnings when verbose is switched off.
void Log::SetConsoleLevel(LogType lowest) {
    auto& s = State();
    s.consoleLevel = LevelOf(lowest);
    s.console->set_level(s.verbose ? spdlog::level::debug : s.consoleLevel);
}

// Leaves the verbose flag as it was, so a later SetConsoleVerbose(true), or SetConsoleLevel while
// verbose is set, brings the console back at debug.
void Log::SetConsoleOff() {
    auto& s = State();
    s.consoleLevel = spdlog::level::off;
    s.console->set_level(spdlog::level::off);
}

void Log::SetConsoleVerbose(bool verbose) {
    auto& s = State();
    s.verbose = verbose;
    s.console->set_level(verbose ? spdlog::level::debug : s.consoleLevel);
}

int Log::Count(LogType type) { return State().counts[static_cast<size_t>(type)]; }

void Log::ResetCounts() {
    for (auto& c : State().counts) c = 0;
}

}  // namespace engine
