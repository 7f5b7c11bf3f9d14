/*
 * Checks the argument list against a table of declared options and keeps what was given as text,
 * keyed by option name. Other code can add to the table or replace entries, which has to happen
 * before parsing to have an effect. Parsing stops at the first problem with a one-line message and
 * no result. Numbers are converted from the text at each request, and the bounds check uses that
 * same conversion, so later readers get the values that were checked.
 */
#include "platform/app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {
// Built on first use, so a declaration made during another file's static initialisation still
// finds the built-in options in place.
std::vector<CommandLine::Option>& Declared() {
    static std::vector<CommandLine::Option> options = {
        {"--headless", "", "no window, no audio; fixed step; stops at --seconds or at the end of --script"},
        {"--data-dir", "DIR", "preference store, screenshots and logs"},
        {"--assets", "DIR", "the shipped assets (default: ORBITCAFE_ASSETS, then beside the program)"},
        {"--seed", "N", "random seed"},
        {"--seconds", "S", "stop after S seconds of game clock (above 0, up to 86400)"},
        {"--realtime", "", "pace a headless run to the wall clock"},
        {"--script", "FILE", "timed input, one event a line: TIME VERB ARGS"},
        {"--report", "FILE", "at exit, write a JSON report"},
        {"--screenshot", "FILE", "capture the screen to PNG at --at seconds of game clock"},
        {"--at", "S", "game time of the --screenshot capture (0 to 86400)"},
        {"--scene", "NAME", "start in this scene instead of the loading scene"},
        {"--validate", "", "load every shipped scene, template and level; list every problem"},
        {"--help", "", "show this help"},
    };
    return options;
}
}  // namespace

// An option of the same name is replaced where it stands, keeping its place in the help. Adding
// one can move the entries, so hold no pointer to them across this call.
void CommandLine::declareOption(Option option) {
    auto& list = Declared();
    auto it = std::find_if(list.begin(), list.end(), [&](const Option& o) { return o.name == option.name; });
    if (it != list.end())
        *it = std::move(option);
    else
        list.push_back(std::move(option));
}

const std::vector<CommandLine::Option>& CommandLine::options() {
    return Declared();
}

std::string CommandLine::usage() {
    std::string out = "usage: orbitcafe [options]\n";
    for (const Option& o : Declared()) {
        std::string left = "  " + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        // Aligns the help texts: "  --seed N" is padded from 10 to 24 characters, while a longer
        // left side is kept whole.
        if (left.size() < 24) left.resize(24, ' ');
        out += left + " " + o.help + "\n";
    }
    return out;
}

// Names must match exactly and values are separate arguments, so "--seed=5" is unknown. When an
// option is repeated, the last value wins.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    const auto& declared = Declared();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto it =
            std::find_if(declared.begin(), declared.end(), [&](const Option& o) { return o.name == a; });
        if (it == declared.end()) {
            error = "unknown option " + echo(a) + " (see --help)";
            return std::nullopt;
        }
        if (it->valueName.empty()) {
            // The entry's presence is what marks a flag as given; its text stays empty.
            cl.values_[a] = "";
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value: " + it->valueName;
            return std::nullopt;
        }
        // Takes the next argument as it is, even one that looks like an option, and steps past it.
        cl.values_[a] = args[++i];
    }
    // Numbers and their bounds. A seed is cast from a double, exact up to 2^53.
    struct Bound {
        const char* name;
        const char* need;
        double low;
        // False for --seconds, so 0 is refused there, while --at accepts 0.
        bool lowIncluded;
        double high;
        bool whole;
    };
    // The messages spell out the limits, so change text and numbers together.
    const Bound bounds[] = {
        {"--seed", "a whole number from 0 to 2^53", 0, true, 9007199254740992.0, true},
        {"--seconds", "a number of seconds above 0 and up to 86400", 0, false, kMaxSeconds, false},
        {"--at", "a number of seconds from 0 to 86400", 0, true, kMaxSeconds, false},
    };
    for (const Bound& b : bounds) {
        if (!cl.has(b.name)) continue;
        const std::optional<double> v = cl.number(b.name);
        // Text that is no number, such as "abc" or an empty value, gets the same message as one
        // out of range.
        if (!v || *v < b.low || (*v == b.low && !b.lowIncluded) || *v > b.high ||
            (b.whole && std::floor(*v) != *v)) {
            error = std::string(b.name) + " needs " + b.need + ", not " + echo(cl.value(b.name));
            return std::nullopt;
        }
    }
    // True when exactly one of the two is given; both or neither pass.
    if (cl.has("--screenshot") != cl.has("--at")) {
        error = "--screenshot and --at go together";
        return std::nullopt;
    }
    return cl;
}

std::string CommandLine::echo(std::string_view text, char quote) {
    constexpr size_t kShown = 60;
    if (text.size() <= kShown) return quote + std::string(text) + quote;
    // A three-byte character at bytes 59 to 61 would be split at 60, so the cut moves back to 59.
    size_t cut = kShown;
    // Never in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return quote + std::string(text.substr(0, cut)) + "..." + quote + " (" + std::to_string(text.size()) +
           " bytes)";
}

// The fallback serves only an absent option; one given with an empty value returns empty.
std::string CommandLine::value(std::string_view name, std::string fallback) const {
    auto it = values_.find(std::string(name));
    return it == values_.end() ? fallback : it->second;
}

std::optional<double> CommandLine::number(std::string_view name) const {
    auto it = values_.find(std::string(name));
    if (it == values_.end() || it->second.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an older error would reject a
    // good number.
    errno = 0;
    double v = std::strtod(it->second.c_str(), &end);
    // The whole text must be a finite number: "5s", "1e999", "inf" and "nan" all give nothing.
    if (errno != 0 || end == it->second.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace platform
