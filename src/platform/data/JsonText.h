#pragma once

// Content files are JSON with // and /* */ comments. nlohmann-json reads them; a light scan of the
// same text finds the line of every value, so that a problem found later names its line.

#include "platform/data/Problem.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Brackets nest at most this deep in a content file; real content stays far below it.
inline constexpr size_t kMaxJsonDepth = 1024;

// The parsed text, or none with a problem naming the line of the syntax error, of a number too
// large for any field, or of brackets nested too deep.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& file,
                                            Problems& problems);

// JSON pointer segment for an object key ("~" and "/" escaped).
std::string JsonPointerSegment(std::string_view key);

class JsonLines {
public:
    explicit JsonLines(std::string_view text);
    // The line where the value at `pointer` ("/objects/0/name") starts; for a pointer that names no
    // value, the line of its nearest enclosing value; 0 when none.
    int lineOf(std::string_view pointer) const;

    struct Node {
        int line;
        uint32_t begin, end;  // its members in members_ (and their keys in keys_)
        bool object;
    };

private:
    std::vector<Node> nodes_;  // the first is the whole text's value
    std::vector<uint32_t> members_;
    std::vector<std::string> keys_;  // empty for list elements
};

// Indented text of a file, with lists of plain values kept on one line: [1.0, 2.0, 3.0].
std::string FormatJson(const nlohmann::ordered_json& value);

// The first part of a message about a JSON value: `"bright"`, `2.5`, `an object`, `a list`.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace platform
