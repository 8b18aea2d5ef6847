// quolhelpdump: prints a help file in readable form.
#include <filesystem>
#include <iostream>

#include "helpc/help_dump.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quolhelpdump FILE\n";
        return 2;
    }
    // The file routines take short names, as the program uses them: open the
    // file by its own name from its folder.
    const std::filesystem::path path = argv[1];
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::current_path(path.parent_path(), error);
    if (error) {
        std::cerr << path.parent_path().string() << ": " << error.message() << '\n';
        return 1;
    }
    return quol::helpc::DumpHelpFile(path.filename().string(), std::cout) ? 0 : 1;
}
