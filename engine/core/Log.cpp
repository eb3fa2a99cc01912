/*
 * Sends each line to standard output and to the registered sinks, and counts errors. One shared
 * state holds the sinks, the echo flag and the counter, with a mutex guarding all but the atomic
 * counter. LogCapture is a sink with its own mutex, so its stored lines can be read while other
 * threads write.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
    std::atomic<int> errors{0};
};

LogState& State() {
    // Built on first use, so static initialisers in other files can log whatever order they run
    // in.
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Atomic, so ErrorCount can read it without taking the mutex.
    if (level == LogLevel::Error) s.errors++;
    LogLine line{level, std::string(text)};
    // Held through the echo and every sink, which keeps lines whole and in one order. A sink must
    // not call Log itself, since this mutex cannot be locked twice by one thread.
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fprintf(stdout, "[%s] %s\n", ToString(level), line.text.c_str());
        std::fflush(stdout);
    }
    for (auto& [id, sink] : s.sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsoleEcho(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

int Log::ErrorCount() { return State().errors.load(); }
void Log::ResetErrorCount() { State().errors = 0; }

LogCapture::LogCapture(bool echo) {
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        previousEcho_ = s.echo;
        s.echo = echo;
    }
    sinkId_ = Log::AddSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Waits for a write in progress, so no thread calls the sink once the members are gone. Nested
    // captures must end in reverse order for the first echo setting to return.
    Log::RemoveSink(sinkId_);
    Log::SetConsoleEcho(previousEcho_);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

bool LogCapture::HasFragment(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    // An empty fragment matches any line of the level.
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) n++;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
