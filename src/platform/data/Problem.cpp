/*
 * Turns located problems into log-ready text, skipping each unknown part of the location together
 * with its separator.
 */
#include "platform/data/Problem.h"

namespace platform {

std::string Problem::text() const {
    std::string out = file.empty() ? std::string("(no file)") : file;
    if (line > 0) out.append(":").append(std::to_string(line));
    out += ": ";
    if (!object.empty()) out += object + ": ";
    if (!field.empty()) out += field + ": ";
    out += message;
    return out;
}

std::string ProblemsText(const Problems& problems) {
    std::string out;
    // The last problem also ends in a newline; an empty list gives an empty string.
    for (const Problem& p : problems)
        out += p.text() + "\n";
    return out;
}

}  // namespace platform
