// Apart from the oracle, and after every header of ours: term.h defines
// names such as `columns` as macros.
#include "support/terminal_oracle.h"

#include <stdexcept>
#include <string>

#include <term.h>
#include <unistd.h>

namespace quol::test {

TerminalCapabilities EntryNamed(const char* name) {
    int status = 0;
    if (setupterm(name, STDOUT_FILENO, &status) != 0 || status != 1) {
        throw std::runtime_error(std::string("no terminfo entry ") + name);
    }
    TerminalCapabilities caps = LoadedCapabilities();
    del_curterm(cur_term);
    return caps;
}

}  // namespace quol::test
