/*
 * Turns the command line into an Options value or an error text. ParseOptions goes through the
 * arguments once, tries the plain switches, then the options with a value, and takes the rest as
 * words; it stops at the first error. Only a line without one reaches WholeLineError, which checks
 * the options against each other.
 */
#include "quolrhyme/options.h"

#include <string>
#include <string_view>
#include <utility>

namespace quol::rhyme_command {
namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; the
// position moves past what it takes. Nothing when the argument is not it.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, std::size_t& at,
                                       std::string_view name, std::string& error) {
    const std::string& argument = arguments[at];
    // The '=' must follow the name directly, so a longer option that starts the same way does not
    // match. "--data=" gives an empty value.
    if (argument.size() > name.size() && argument.starts_with(name) &&
        argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    if (argument != name) return std::nullopt;
    if (at + 1 == arguments.size()) {
        error = "option " + std::string(name) + " needs a value";
        return std::nullopt;
    }
    // Whatever comes next is taken, even if it starts with a dash: "--data --json" names a folder
    // "--json". The loop in ParseOptions then steps past it.
    return arguments[++at];
}

constexpr int kMostSyllables = 99;
constexpr std::size_t kMostCommon = 1000000;

// A whole number from 1 to the most, digits only.
std::optional<std::size_t> Count(std::string_view text, std::size_t most) {
    // Seven digits are enough for 1000000 and keep std::stoul from overflowing. Leading zeros
    // count as digits, so "0000003" is 3 but "00000003" is refused.
    if (text.empty() || text.size() > 7 ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t value = std::stoul(std::string(text));
    if (value == 0 || value > most) return std::nullopt;
    return value;
}

// "3" or "2-4".
std::optional<sounds::SyllableRange> SyllableRange(std::string_view text) {
    // Without a dash both ends are the same number, so "3" is 3 to 3. "2-" and "-3" fail because
    // Count refuses empty text, and "4-2" because the range runs backwards.
    const std::size_t dash = text.find('-');
    const auto least = Count(text.substr(0, dash), kMostSyllables);
    const auto most =
        dash == std::string_view::npos ? least : Count(text.substr(dash + 1), kMostSyllables);
    if (!least || !most || *most < *least) return std::nullopt;
    return sounds::SyllableRange{static_cast<int>(*least), static_cast<int>(*most)};
}

// The options that take no value, each switching one on.
constexpr std::pair<std::string_view, bool Options::*> kSwitches[] = {
    {"--help", &Options::help},     {"-h", &Options::help},     {"--version", &Options::version},
    {"--json", &Options::json},     {"--near", &Options::near}, {"--mosaic", &Options::mosaic},
    {"--scheme", &Options::scheme}, {"--all", &Options::all},
};

// The switch the argument names, or nullptr.
bool Options::*SwitchOf(std::string_view argument) {
    // Only an exact match counts, so "--json=1" ends up as an unknown option.
    for (const auto& [name, member] : kSwitches) {
        if (argument == name) return member;
    }
    return nullptr;
}

// The faults of a usable-looking command line that only the whole of it shows.
std::string WholeLineError(const Options& options) {
    // Each switch adds 1 when on, so a sum above 1 means that two modes were given.
    if (int{options.near} + int{options.mosaic} + int{options.scheme} > 1) {
        return "give one of --near, --mosaic and --scheme";
    }
    if (options.all && !options.near) return "--all goes with --near";
    if (options.scheme && options.words.size() > 1) return "--scheme reads one file";
    // --scheme may stand without a word, as it then reads standard input.
    if (!options.help && !options.version && !options.scheme && options.words.empty()) {
        return "no word given";
    }
    return {};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size() && parsed.error.empty(); ++at) {
        const std::string& argument = arguments[at];
        // A lone "-" is kept as a word, which --scheme takes for standard input. After "--"
        // everything is a word, even "-h".
        if (optionsEnded || !argument.starts_with("-") || argument == "-") {
            options.words.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (bool Options::*on = SwitchOf(argument)) {
            options.*on = true;
        } else if (auto range = OptionValue(arguments, at, "--syllables", parsed.error)) {
            // A repeated option replaces the earlier value.
            options.syllables = SyllableRange(*range);
            if (!options.syllables)
                parsed.error = "--syllables takes N or N-M, not '" + *range + "'";
        } else if (auto common = OptionValue(arguments, at, "--common", parsed.error)) {
            options.common = Count(*common, kMostCommon);
            if (!options.common)
                parsed.error = "--common takes a count from 1, not '" + *common + "'";
        } else if (auto type = OptionValue(arguments, at, "--type", parsed.error)) {
            options.rhymeType = RhymeTypeOfDigit(*type);
            if (!options.rhymeType) parsed.error = "--type takes 1, 2 or 3, not '" + *type + "'";
        } else if (auto folder = OptionValue(arguments, at, "--data", parsed.error)) {
            options.dataFolder = *folder;
        } else if (parsed.error.empty()) {
            // Reached only with no error set: an option lacking its value matches no branch
            // either, and its own message must stay.
            parsed.error = "unknown option '" + argument + "'";
        }
    }
    if (parsed.error.empty()) parsed.error = WholeLineError(options);
    return parsed;
}

}  // namespace quol::rhyme_command
