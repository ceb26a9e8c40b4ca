// Input scripts (also the files --record writes): any text parses into
// actions in time order or is refused naming a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto actions = app::ParseInputScript(text, "fuzz.txt");
    if (!actions) {
        if (actions.error().rfind("fuzz.txt:", 0) != 0) std::abort();  // must name the line
        return 0;
    }
    double last = 0;
    for (const app::ScriptAction& a : *actions) {
        if (a.time < last) std::abort();
        last = a.time;
    }
    return 0;
}
