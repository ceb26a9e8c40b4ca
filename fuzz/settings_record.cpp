// The saved settings record: any bytes on disk decode to values or are
// refused. What decodes must encode back to a record that decodes to the
// same values, or a save after a load would change the player's progress.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/store/SettingsRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string problem;
    auto values = engine::SettingsRecord::Decode(bytes, &problem);
    if (!values) {
        if (problem.empty()) std::abort();  // a refusal must say why
        return 0;
    }
    const std::string again = engine::SettingsRecord::Encode(*values);
    auto back = engine::SettingsRecord::Decode(again, &problem);
    if (!back || *back != *values) std::abort();
    return 0;
}
