#pragma once
// The run's trace: JSON Lines, one event a line, each with `t` (the run's
// unscaled clock), `gt` (scaled game time), `frame` and `ev`, then the
// event's own keys in the order given. End-to-end tests read it, so the
// vocabulary is fixed (see docs/ARCHITECTURE.md). Off unless opened; check
// enabled() before building an event's values on a hot path.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace engine {

class Trace {
public:
    using Fields = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

    static Trace& Get();

    Result<void> Open(const std::filesystem::path& file);
    void Close();
    bool enabled() const { return file_ != nullptr || !observers_.empty(); }
    void Emit(std::string_view ev, const Fields& fields = {});

    // In-process readers (tests, the autopilot): called with each event line's object.
    int AddObserver(std::function<void(const nlohmann::ordered_json&)> fn);
    void RemoveObserver(int id);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::vector<std::pair<int, std::function<void(const nlohmann::ordered_json&)>>> observers_;
    int nextObserver_ = 1;
};

}  // namespace engine
