#pragma once
// The engine log. Lines go to every sink: standard error (warnings and
// errors always, information when verbose), the trace, and on the desktop
// the platform's log. Safe to call from any thread: sinks are called under
// a lock, in the order lines arrive.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    template <class... A>
    static void Info(const A&... parts) { Write(LogLevel::Info, Concat(parts...)); }
    template <class... A>
    static void Warn(const A&... parts) { Write(LogLevel::Warning, Concat(parts...)); }
    template <class... A>
    static void Error(const A&... parts) { Write(LogLevel::Error, Concat(parts...)); }

    static void Write(LogLevel level, const std::string& line);
    // Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Information lines reach standard error only when verbose.
    static void SetVerbose(bool verbose);
    // Warnings and errors stop reaching standard error (tests that expect them).
    static void SetQuiet(bool quiet);

    template <class... A>
    static std::string Concat(const A&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

}  // namespace engine
