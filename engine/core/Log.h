#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log. Any thread may write; sinks are called under a lock, in the writer's thread.
// By default lines go to standard output ("[info] ...", "[warning] ...", "[error] ...").
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Echo to standard output (on by default).
    static void SetConsoleEcho(bool on);

    // Number of error lines written since the process started or the last reset.
    static int ErrorCount();
    static void ResetErrorCount();
};

// Collects every line written while it lives. For tests.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when a line of that level has exactly this text.
    bool Has(LogLevel level, std::string_view text) const;
    // True when a line of that level contains the fragment.
    bool HasFragment(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sinkId_ = 0;
    bool previousEcho_ = true;
};

}  // namespace engine
