/*
 * Turns the text of an ORBIT_ENUM value list into pairs of name and number, splitting at commas
 * and counting on from the last number as C++ does.
 */
#include "platform/reflect/TypeBuilder.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace platform::detail {

namespace {
std::string Trim(std::string s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}
}  // namespace

EnumInfo MakeEnumInfo(const char* name, const char* valueList) {
    EnumInfo info;
    info.name = name;
    std::string list = valueList;
    int next = 0;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string item =
            Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Skips the empty item that a trailing comma leaves.
        if (!item.empty()) {
            size_t eq = item.find('=');
            if (eq != std::string::npos) {
                // atoi reads a leading decimal number, so the list has to give plain literals; a
                // constant's name would read as 0.
                next = std::atoi(Trim(item.substr(eq + 1)).c_str());
                item = Trim(item.substr(0, eq));
            }
            // "Empty, Fill = 7, Straw" gives Empty 0, Fill 7 and Straw 8.
            info.values.emplace_back(item, next++);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return info;
}

}  // namespace platform::detail
