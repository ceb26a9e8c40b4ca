/*
 * Reads the command line into Options in one pass from left to right and returns at the first bad
 * word. An option with a value takes the next word through a small lambda that also moves the
 * loop's index on. Rules about two options together are checked after the loop, so their order on
 * the line does not matter. When an option is repeated, the later value replaces the earlier one.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <regex>

namespace app {

using engine::MakeError;

const char* UsageText() {
    return "usage: holdout [--windowed|--fullscreen] [--size WxH] [--scene NAME | --level N]\n"
           "               [--record FILE] [--trace FILE] [--autopilot] [--seed N] [--data-dir "
           "DIR]\n"
           "               [--max-seconds S]\n"
           "       holdout --headless [--scene NAME | --level N] [--input FILE] [--record FILE] "
           "[--trace FILE]\n"
           "               [--autopilot] [--seed N] [--data-dir DIR] [--date YYYY-MM-DD] [--ads "
           "SPEC]\n"
           "               [--max-seconds S] [--dump-state FILE] [--log-file FILE] [--verbose]\n";
}

// Each control byte becomes four characters, its two hex digits taken from the high and low half:
// a newline, 0x0a, turns into \x0a. Bytes from 0x80 up are kept, so UTF-8 text stays readable.
std::string Printable(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The byte must be unsigned: as a negative char, a byte from 0x80 up would pass the test below
    // 0x20 and index hex out of range.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {

bool ValidDate(const std::string& d) {
    // Static, so the pattern is built once. It lets through just four, two and two digits, which
    // is why the stoi calls below cannot fail.
    static const std::regex re(R"((\d{4})-(\d{2})-(\d{2}))");
    std::smatch m;
    if (!std::regex_match(d, m, re)) return false;
    int y = std::stoi(m[1]), mo = std::stoi(m[2]), day = std::stoi(m[3]);
    // The month has to be in range before it indexes the table of days.
    if (mo < 1 || mo > 12 || day < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A year divisible by 100 is a leap year only if 400 divides it too: 2000-02-29 passes,
    // 1900-02-29 does not.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int maxDay = days[mo - 1] + (mo == 2 && leap ? 1 : 0);
    return day <= maxDay;
}

}  // namespace

engine::Result<Options> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // --level fills the same scene field as --scene, so the field alone cannot show that both were
    // given; these flags can.
    bool sawScene = false, sawLevel = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> engine::Result<void> {
            // An empty word counts as missing, because an empty string in Options stands for an
            // option that was not given.
            if (i + 1 >= args.size() || args[i + 1].empty()) return MakeError(a + " needs a value");
            out = args[++i];
            return {};
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--windowed") {
            o.windowed = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after the help flag, so a bad option later on the line is still an
            // error.
            o.help = true;
        } else if (a == "--size") {
            if (auto r = value(v); !r) return MakeError(r.error());
            int w = 0, h = 0;
            char x = 0;
            auto [p1, e1] = std::from_chars(v.data(), v.data() + v.size(), w);
            if (e1 == std::errc() && p1 < v.data() + v.size()) x = *p1;
            auto [p2, e2] = std::from_chars(p1 + 1, v.data() + v.size(), h);
            if (e1 != std::errc() || x != 'x' || e2 != std::errc() || p2 != v.data() + v.size() ||
                w < 320 || h < 240 || w > 16384 || h > 16384)
                return MakeError("--size takes WxH, e.g. 1280x720 (at least 320x240)");
            o.width = w;
            o.height = h;
        } else if (a == "--scene") {
            if (auto r = value(o.scene); !r) return MakeError(r.error());
            sawScene = true;
        } else if (a == "--level") {
            if (auto r = value(v); !r) return MakeError(r.error());
            // A signed number lets "-1" be read and then refused by the range test. Text that is
            // not a number, or has something after it, fails on the error code or the end pointer.
            int n = -1;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || n < 0 || n > 8)
                return MakeError("--level takes a level number from 0 to 8");
            // Built from the number rather than the text, so "3" and "03" both give "Level3".
            o.scene = "Level" + std::to_string(n);
            sawLevel = true;
        } else if (a == "--input") {
            if (auto r = value(o.inputFile); !r) return MakeError(r.error());
        } else if (a == "--record") {
            if (auto r = value(o.recordFile); !r) return MakeError(r.error());
        } else if (a == "--trace") {
            if (auto r = value(o.traceFile); !r) return MakeError(r.error());
        } else if (a == "--data-dir") {
            if (auto r = value(o.dataDir); !r) return MakeError(r.error());
        } else if (a == "--dump-state") {
            if (auto r = value(o.dumpStateFile); !r) return MakeError(r.error());
        } else if (a == "--log-file") {
            if (auto r = value(o.logFile); !r) return MakeError(r.error());
        } else if (a == "--ads") {
            if (auto r = value(o.ads); !r) return MakeError(r.error());
        } else if (a == "--date") {
            if (auto r = value(o.date); !r) return MakeError(r.error());
            if (!ValidDate(o.date)) return MakeError("--date takes a calendar date YYYY-MM-DD");
        } else if (a == "--seed") {
            if (auto r = value(v); !r) return MakeError(r.error());
            // from_chars takes no minus sign for an unsigned type and reports a value that does
            // not fit, so "-1" and numbers beyond 64 bits are refused instead of wrapping round.
            unsigned long long n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size())
                return MakeError("--seed takes a whole number");
            o.seed = n;
        } else if (a == "--max-seconds") {
            if (auto r = value(v); !r) return MakeError(r.error());
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // The value is known not to be empty, so reaching its end means that a number was
            // read. Zero, negative numbers, "inf" and "nan" are refused.
            if (end != v.c_str() + v.size() || !std::isfinite(s) || s <= 0)
                return MakeError("--max-seconds takes a positive number of seconds");
            o.maxSeconds = s;
        } else {
            return MakeError("unknown option '" + Printable(a) + "'");
        }
    }
    if (sawScene && sawLevel) return MakeError("--scene and --level cannot be used together");
    if (o.windowed && o.fullscreen)
        return MakeError("--windowed and --fullscreen cannot be used together");
    if (!o.inputFile.empty() && !o.headless) return MakeError("--input needs --headless");
    return o;
}

}  // namespace app
