#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <array>
#include <atomic>
#include <vector>

#include "engine/core/LogQueue.h"

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::vector<std::pair<Log::ListenerId, Log::Listener>> listeners;
    Log::ListenerId nextId = 1;
    std::array<std::atomic<int>, 5> counts{};

    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_level(spdlog::level::info);
        logger = std::make_shared<spdlog::logger>("unpark", console);
        logger->set_pattern("[%H:%M:%S] [%^%l%$] %v");
        logger->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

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

void Log::Write(LogType type, std::string_view message) {
    auto& s = State();
    s.counts[static_cast<size_t>(type)]++;
    s.logger->log(LevelOf(type), "{}", message);
    // Any thread may log (the HTTPS worker, the sound driver): the console hears every line
    // through its locked queue, drained on the main thread.
    LogQueue::Offer(type, message);
    // A listener that logs must not recurse forever (per thread: other threads still log).
    thread_local bool inListener = false;
    if (inListener) return;
    inListener = true;
    for (auto& [id, listener] : s.listeners) listener(message, {}, type);
    inListener = false;
}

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
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.logger->sinks().push_back(sink);
    } catch (const spdlog::spdlog_ex& e) {
        Write(LogType::Warning, fmt::format("Log: cannot open log file {}: {}", file.string(), e.what()));
    }
}

void Log::SetConsoleLevel(LogType lowest) {
    State().logger->sinks().front()->set_level(LevelOf(lowest));
}

int Log::Count(LogType type) { return State().counts[static_cast<size_t>(type)]; }

void Log::ResetCounts() {
    for (auto& c : State().counts) c = 0;
}

}  // namespace engine
