// The number of the error an action raises, for table-driven error tests.
#pragma once

#include <functional>

namespace quol::test {

// The number of the RuntimeError the action raises; 0 when it raises none.
int RaisedError(const std::function<void()>& action);

}  // namespace quol::test
