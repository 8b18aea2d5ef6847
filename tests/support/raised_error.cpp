/*
 * Runs an action and turns a RuntimeError into its number; exceptions of other types pass through.
 */
#include "support/raised_error.h"

#include "runtime/errors.h"

namespace quol::test {

int RaisedError(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace quol::test
