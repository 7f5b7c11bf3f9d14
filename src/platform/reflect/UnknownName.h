#pragma once

// A name given at run time that names no declared type, field or operation: a callback list, a
// scene file or a tool asked for something that is not there. It is always logged as an error; the
// handler adds what the program wants besides (the test program fails the running test).

#include <functional>
#include <string_view>

namespace platform {

void ReportUnknownName(std::string_view what);

using UnknownNameHandler = std::function<void(std::string_view what)>;
// Returns the handler it replaces.
UnknownNameHandler SetUnknownNameHandler(UnknownNameHandler handler);

}  // namespace platform
