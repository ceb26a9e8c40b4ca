/*
 * Turns script text into a list of timed actions and stops at the first bad line. LoadInputScript
 * reads the whole file and hands it to ParseInputScript, which cuts it into lines, splits each
 * into words and reads the time, then leaves the verb and its operands to ParseLine. The helpers
 * report a reason or a plain false, and ParseInputScript alone adds the file name and line number.
 * Component and method names are checked here for their shape, not for whether they exist.
 */
#include "app/InputScript.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {

using engine::MakeError;

namespace {

std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // After trailing blanks start is already at the end of the line, and no empty word may be
        // added for it.
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

bool Number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5x" ends short of the end and
    // fails. The finite test turns away "inf", "nan" and values too large for a double.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool Stick(const std::vector<std::string>& w, ScriptAction& a) {
    double x, y;
    if (w.size() != 4 || !Number(w[2], x) || !Number(w[3], y) || std::fabs(x) > 1 || std::fabs(y) > 1) return false;
    a.x = static_cast<float>(x);
    a.y = static_cast<float>(y);
    return true;
}

// "Component.Method" into its two names.
bool Target(const std::string& s, ScriptAction& a) {
    // Both names must be non-empty and the method may hold no second dot, so ".Run", "Door." and
    // "A.B.C" all fail. The names in the action may have been written even when the result is
    // false.
    auto dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    a.component = s.substr(0, dot);
    a.method = s.substr(dot + 1);
    return a.method.find('.') == std::string::npos;
}

// Returns the reason a line is bad, or an empty string when it is good. The words still include
// the time at w[0], so a verb without operands has size 2.
std::string ParseLine(const std::vector<std::string>& w, ScriptAction& a) {
    const std::string& verb = w[1];
    using K = ScriptAction::Kind;
    if (verb == "move") {
        a.kind = K::Move;
        return Stick(w, a) ? "" : "move takes x and y in [-1, 1]";
    }
    if (verb == "aim") {
        if (w.size() == 3 && w[2] == "off") {
            a.kind = K::AimOff;
            return "";
        }
        a.kind = K::Aim;
        return Stick(w, a) ? "" : "aim takes x and y in [-1, 1], or off";
    }
    if (verb == "grenade") {
        a.kind = K::Grenade;
        return w.size() == 2 ? "" : "grenade takes nothing";
    }
    if (verb == "quit") {
        a.kind = K::Quit;
        return w.size() == 2 ? "" : "quit takes nothing";
    }
    if (verb == "key") {
        a.kind = K::KeyBack;
        return w.size() == 3 && w[2] == "back" ? "" : "the only key is back";
    }
    if (verb == "click") {
        a.kind = K::Click;
        if (w.size() != 3) return "click takes one object path";
        a.path = w[2];
        return "";
    }
    if (verb == "call") {
        a.kind = K::Call;
        // call [path] Component.Method [arg]: the first word with a dot that
        // is not a path names the target.
        std::size_t t = 2;
        // In "call Door.Open x.y" the last word also looks like a target, but w[2] has a dot, so
        // the second branch reads w[2] and overwrites the names taken from w[3]; "x.y" then
        // becomes the argument.
        if (w.size() >= 4 && Target(w[3], a) && w[2].find('.') == std::string::npos) {
            a.path = w[2];
            t = 3;
        } else if (w.size() < 3 || !Target(w[2], a)) {
            return "call takes [path] Component.Method [arg]";
        }
        if (w.size() > t + 2) return "call takes at most one argument";
        if (w.size() == t + 2) {
            a.arg = w[t + 1];
            a.hasArg = true;
        }
        return "";
    }
    return "unknown action '" + verb + "'";
}

}  // namespace

engine::Result<std::vector<ScriptAction>> ParseInputScript(std::string_view text, std::string_view fileName) {
    std::vector<ScriptAction> actions;
    std::size_t pos = 0;
    int lineNo = 0;
    double last = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto w = Split(line);
        if (w.empty() || w[0][0] == '#') {
            // The last line may lack a newline. If the text does end in one, a final empty line is
            // seen here and ends the loop.
            if (nl == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            return MakeError(std::string(fileName) + ":" + std::to_string(lineNo) + ": " + why);
        };
        ScriptAction a;
        a.line = lineNo;
        if (!Number(w[0], a.time) || a.time < 0) return fail("a line starts with its time in seconds");
        // Equal times are allowed, so several actions can share a moment and keep their order in
        // the file.
        if (a.time < last) return fail("time goes backwards");
        if (w.size() < 2) return fail("no action");
        if (std::string why = ParseLine(w, a); !why.empty()) return fail(why);
        last = a.time;
        actions.push_back(std::move(a));
        if (nl == text.size()) break;
    }
    return actions;
}

engine::Result<std::vector<ScriptAction>> LoadInputScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return MakeError("cannot read the input script " + file);
    std::stringstream buf;
    buf << in.rdbuf();
    return ParseInputScript(buf.str(), file);
}

}  // namespace app
