/*
 * Logs each unknown name, then passes it to one replaceable handler, kept in a function-local
 * static so that it exists even during static initialization; an empty handler is skipped.
 */
#include "platform/reflect/UnknownName.h"

#include "platform/log/Log.h"

#include <string>
#include <utility>

namespace platform {

namespace {
UnknownNameHandler& Handler() {
    static UnknownNameHandler handler;
    return handler;
}
}  // namespace

void ReportUnknownName(std::string_view what) {
    Log::error(what);
    if (const UnknownNameHandler& handler = Handler()) handler(what);
}

UnknownNameHandler SetUnknownNameHandler(UnknownNameHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

}  // namespace platform
