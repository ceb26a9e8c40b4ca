#pragma once
// The one argument a bound method takes: none, a string, an int, a float or
// a bool. Scenes, buttons, delayed calls, animation events and input
// scripts all pass arguments through this type.
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Result.h"

namespace engine {

enum class ArgKind { None, String, Int, Float, Bool };

using Arg = std::variant<std::monostate, std::string, int, float, bool>;

const char* ArgKindName(ArgKind kind);
ArgKind KindOf(const Arg& arg);

// Converts `arg` to `kind` for a call: a string is parsed as a decimal
// integer, a float or true/false; numbers convert between themselves. A
// value that does not fit gives an error naming it.
Result<Arg> ConvertArg(const Arg& arg, ArgKind kind);

// The text of an argument as scripts and traces show it.
std::string ArgToString(const Arg& arg);

}  // namespace engine
