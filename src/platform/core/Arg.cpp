/*
 * Converts call arguments between the kinds a bound method can ask for, and to text. ConvertArg
 * settles matching and unwanted arguments first, sends strings to FromString and takes the numeric
 * kinds through a double. Failures come back as error results with a text that callers can log.
 */
#include "platform/core/Arg.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "nothing";
        case ArgKind::String: return "a string";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::Bool: return "a bool";
    }
    return "?";
}

// Rests on ArgKind listing its values in the order of Arg's alternatives: index 2 is int and
// ArgKind::Int. Reordering one means reordering the other.
ArgKind KindOf(const Arg& arg) { return static_cast<ArgKind>(arg.index()); }

namespace {

Result<Arg> FromString(const std::string& s, ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return Arg{};
        case ArgKind::String: return Arg{s};
        case ArgKind::Int: {
            int v = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            // The whole text must be used: 12x stops early, and 99999999999 sets ec. Leading
            // blanks and a plus sign fail too, as from_chars does not skip them.
            if (ec != std::errc() || end != s.data() + s.size() || s.empty())
                return MakeError("'" + s + "' is not a decimal integer");
            return Arg{v};
        }
        case ArgKind::Float: {
            char* end = nullptr;
            float v = std::strtof(s.c_str(), &end);
            // Overflow such as 1e99 gives infinity, so the finite check refuses it along with inf
            // and nan.
            if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
                return MakeError("'" + s + "' is not a number");
            return Arg{v};
        }
        case ArgKind::Bool:
            if (s == "true" || s == "1") return Arg{true};
            if (s == "false" || s == "0") return Arg{false};
            return MakeError("'" + s + "' is not true or false");
    }
    return MakeError("bad argument kind");
}

}  // namespace

Result<Arg> ConvertArg(const Arg& arg, ArgKind kind) {
    if (KindOf(arg) == kind) return arg;
    if (kind == ArgKind::None) return Arg{};
    if (auto* s = std::get_if<std::string>(&arg)) return FromString(*s, kind);
    // An absent argument is an error even where a string is wanted; it does not become empty text.
    if (std::holds_alternative<std::monostate>(arg))
        return MakeError(std::string("needs ") + ArgKindName(kind));
    if (kind == ArgKind::String) return Arg{ArgToString(arg)};
    double num = 0;
    if (auto* i = std::get_if<int>(&arg)) num = *i;
    if (auto* f = std::get_if<float>(&arg)) num = *f;
    if (auto* b = std::get_if<bool>(&arg)) num = *b ? 1 : 0;
    switch (kind) {
        case ArgKind::Int:
            // 2.5 is refused rather than rounded, while 3.0 gives 3.
            if (num != std::floor(num)) return MakeError(ArgToString(arg) + " is not a whole number");
            return Arg{static_cast<int>(num)};
        case ArgKind::Float: return Arg{static_cast<float>(num)};
        case ArgKind::Bool: return Arg{num != 0};
        default: return MakeError("bad argument kind");
    }
}

std::string ArgToString(const Arg& arg) {
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buf[32];
            // to_chars writes the shortest text that reads back as the same float, without a
            // terminating null, so end gives the length.
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
            return std::string(buf, end);
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
    };
    return std::visit(V{}, arg);
}

}  // namespace engine
