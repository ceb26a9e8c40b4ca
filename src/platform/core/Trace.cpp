/*
 * Turns events into JSON objects stamped with the clocks and frame, then hands each to the open
 * file and to the observers. One mutex guards the file and the observer list.
 */
#include "platform/core/Trace.h"

#include <cmath>

#include "platform/core/Time.h"

namespace engine {

Trace& Trace::Get() {
    static Trace trace;
    return trace;
}

Result<void> Trace::Open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) return MakeError("cannot write the trace file " + file.string());
    return {};
}

void Trace::Close() {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::Emit(std::string_view ev, const Fields& fields) {
    if (!enabled()) return;
    nlohmann::ordered_json line;
    // Microseconds are plenty and keep the lines readable.
    auto us = [](double s) { return std::round(s * 1e6) / 1e6; };
    line["t"] = us(Time::unscaledTimeAsDouble());
    line["gt"] = us(Time::timeAsDouble());
    line["frame"] = Time::frameCount();
    line["ev"] = ev;
    // Keys are assigned, so a field named like a stamp, such as "frame", replaces its value.
    for (const auto& [k, v] : fields) line[k] = v;
    std::lock_guard lock(mutex_);
    if (file_) {
        // Invalid UTF-8 is replaced; the default handler would throw.
        std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        text.push_back('\n');
        std::fwrite(text.data(), 1, text.size(), file_);
    }
    // Observers run with the mutex held, so they must not emit, add or remove observers.
    for (auto& [id, fn] : observers_) fn(line);
}

int Trace::AddObserver(std::function<void(const nlohmann::ordered_json&)> fn) {
    std::lock_guard lock(mutex_);
    int id = nextObserver_++;
    observers_.emplace_back(id, std::move(fn));
    return id;
}

void Trace::RemoveObserver(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
