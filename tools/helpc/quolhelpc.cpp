// quolhelpc: compiles a help source into a plain help file, or appends the help
// data with its trailer to a copy of another file.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "helpc/help_compiler.h"
#include "helpc/help_writer.h"

namespace {

// Exit status for a file that cannot be read or written and for a source with errors; a malformed
// command line gives 2 instead, so a build script can tell the two apart.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// An empty source or output means that it was not given. An unset appendTo asks for a plain help
// file.
struct Arguments {
    std::string source;
    std::string output;
    std::optional<std::string> appendTo;
};

// Options and the source may come in either order, and a repeated option keeps its last value. An
// option without its value, an unknown option or a second source name reaches the last branch and
// gives nullopt.
std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "-o" && hasValue) {
            // Stepping over the value keeps the loop from reading it as the source name; it is
            // taken as it stands, even with a leading dash.
            arguments.output = argv[++i];
        } else if (argument == "--append-to" && hasValue) {
            arguments.appendTo = argv[++i];
        } else if (arguments.source.empty() && !argument.starts_with('-')) {
            arguments.source = argument;
        } else {
            return std::nullopt;
        }
    }
    if (arguments.source.empty() || arguments.output.empty()) return std::nullopt;
    return arguments;
}

// Gives nullopt when the file cannot be opened. An empty file gives an empty string, which callers
// must tell apart from nullopt. Binary mode keeps the bytes of a prefix unchanged.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Writes beside the target and renames, so a failed write leaves no output
// file; the close is checked too, since the last bytes may only fail there.
bool WriteFile(const std::string& path, const std::string& bytes) {
    const std::string partial = path + ".partial";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    std::error_code error;
    // Renaming replaces an existing output only once the stream has closed without error. The
    // overload with an error code reports failure without throwing, so control reaches the
    // clean-up below.
    if (out) std::filesystem::rename(partial, path, error);
    if (!out || error) {
        std::error_code ignored;  // nothing left to report: the write already failed
        std::filesystem::remove(partial, ignored);
        return false;
    }
    return true;
}

void ReportErrors(const std::string& source, quol::helpc::Diagnostics errors) {
    // A stable sort keeps messages for the same line in the order they were found.
    std::stable_sort(errors.begin(), errors.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    for (const auto& error : errors)
        std::cerr << source << ':' << error.line << ": " << error.message << '\n';
}

// Reads both inputs whole before anything is written, so the output may name the same file as
// --append-to. Each failure returns before WriteFile and leaves an existing output as it was.
int Run(const Arguments& arguments) {
    const auto source = ReadFile(arguments.source);
    if (!source) {
        std::cerr << arguments.source << ": cannot read the file\n";
        return kFailed;
    }
    std::optional<std::string> prefix;
    // The limit is 2,147,483,647 / 2 = 1,073,741,823 bytes, which leaves as much room again for
    // the help data and its trailer.
    if (arguments.appendTo) {
        prefix = ReadFile(*arguments.appendTo);
        if (!prefix) {
            std::cerr << *arguments.appendTo << ": cannot read the file\n";
            return kFailed;
        }
        // Positions in the file are signed 32-bit.
        if (prefix->size() >
            static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2)) {
            std::cerr << *arguments.appendTo << ": too large to append help data to\n";
            return kFailed;
        }
    }
    quol::helpc::Diagnostics errors;
    const auto document = quol::helpc::CompileHelpSource(*source, errors);
    if (!errors.empty()) {
        ReportErrors(arguments.source, std::move(errors));
        return kFailed;
    }
    // Tests whether a prefix was asked for, not whether it has bytes: an empty file to append to
    // still gets the appended form.
    const std::string file = prefix ? quol::helpc::AppendedHelpFile(*prefix, document)
                                    : quol::helpc::PlainHelpFile(document);
    if (!WriteFile(arguments.output, file)) {
        std::cerr << arguments.output << ": cannot write the file\n";
        return kFailed;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = ParseArguments(argc, argv);
    if (!arguments) {
        std::cerr << "usage: quolhelpc [--append-to FILE] -o OUTPUT SOURCE\n";
        return kUsageError;
    }
    return Run(*arguments);
}
