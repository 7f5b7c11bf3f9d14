#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The command line of the game. Subsystems may declare options of their own before parsing.
class CommandLine {
public:
    // The longest run, in seconds of game clock: --seconds, --at and script times stay within it, so
    // a mistyped time cannot keep a headless run going for ever.
    static constexpr double kMaxSeconds = 86400;

    struct Option {
        std::string name;       // "--seed"
        std::string valueName;  // empty for a flag
        std::string help;
    };
    static void declareOption(Option option);
    static const std::vector<Option>& options();
    static std::string usage();
    // A user's text for an error message: quoted, and cut short when it is long.
    static std::string echo(std::string_view text, char quote = '"');

    // Fills in the command line, or says what is wrong with it.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);

    bool has(std::string_view name) const { return values_.count(std::string(name)) > 0; }
    std::string value(std::string_view name, std::string fallback = {}) const;
    std::optional<double> number(std::string_view name) const;

    // The options every run knows.
    bool headless() const { return has("--headless"); }
    bool realtime() const { return has("--realtime"); }
    bool validate() const { return has("--validate"); }
    bool help() const { return has("--help"); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace platform
