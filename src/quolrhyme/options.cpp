/*
 * Turns the arguments into Options in one pass from left to right and stops at the first error;
 * words and options may be mixed. OptionValue shares the position with that loop, so it can step
 * over a separate value. Its empty result means either no match or a missing value, and only the
 * error text tells them apart.
 */
#include "quolrhyme/options.h"

#include <string_view>

namespace quol::rhyme_command {
namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; the
// position moves past what it takes. Nothing when the argument is not it.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, std::size_t& at,
                                       std::string_view name, std::string& error) {
    const std::string& argument = arguments[at];
    // The '=' must follow the name directly, so "--types=1" is not taken for --type.
    if (argument.size() > name.size() && argument.starts_with(name) &&
        argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    if (argument != name) return std::nullopt;
    if (at + 1 == arguments.size()) {
        error = "option " + std::string(name) + " needs a value";
        return std::nullopt;
    }
    // Stops on the value itself, as the loop's own ++at then passes it. A value may start with
    // '-'.
    return arguments[++at];
}

bool IsRhymeType(const std::string& text) { return text == "1" || text == "2" || text == "3"; }

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size() && parsed.error.empty(); ++at) {
        const std::string& argument = arguments[at];
        // A lone "-" is a word, and after "--" everything is: "-- -ing" looks up "-ing".
        if (optionsEnded || !argument.starts_with("-") || argument == "-") {
            options.words.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (auto type = OptionValue(arguments, at, "--type", parsed.error)) {
            if (!IsRhymeType(*type)) parsed.error = "--type takes 1, 2 or 3, not '" + *type + "'";
            options.rhymeType = *type;
        } else if (auto folder = OptionValue(arguments, at, "--data", parsed.error)) {
            options.dataFolder = *folder;
        } else if (parsed.error.empty()) {
            // OptionValue has set no error here, so a "--type" without its value keeps its own
            // message.
            parsed.error = "unknown option '" + argument + "'";
        }
    }
    if (parsed.error.empty() && !options.help && !options.version && options.words.empty()) {
        parsed.error = "no word given";
    }
    return parsed;
}

}  // namespace quol::rhyme_command
