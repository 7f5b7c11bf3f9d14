/*
 * Reads JSON text, ties problems and values to line numbers, and writes values back as text.
 * ParseJsonText() checks nesting depth, then lets nlohmann's event parser feed LocatingParser,
 * whose stored offset LineAt() turns into a line. JsonLines takes text that has already parsed:
 * Scanner flattens it into nodes_, members_ and keys_, and lineOf() follows a JSON pointer through
 * those arrays. FormatJson() and DescribeJson() stand apart and need only a value.
 */
#include "platform/data/JsonText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {

namespace {

int LineAt(std::string_view text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Walks a text that nlohmann already accepted, noting where each value starts, without recursion.
class Scanner {
public:
    Scanner(std::string_view text, std::vector<JsonLines::Node>& nodes, std::vector<uint32_t>& members,
            std::vector<std::string>& keys)
        : text_(text), nodes_(nodes), members_(members), keys_(keys) {}

    // Gives each value a node in text order and each container a contiguous range in members_.
    // Children wait in the container's Open entry until it closes, so nested ranges do not
    // interleave. For [1,[2,3]] the outer list is node 0, its items are 1 and 2, and the inner
    // items are 3 and 4. The inner list closes first, making members_ 3,4 with range 0 to 2; the
    // outer then adds 1,2 with range 2 to 4.
    void run() {
        skipSpace();
        if (atEnd()) return;
        // The values inside each open list or object, in order, and the keys of an object's.
        struct Open {
            uint32_t node;
            bool object;
            std::vector<uint32_t> members;
            std::vector<std::string> keys;
        };
        std::vector<Open> open;
        std::string key;
        for (;;) {
            // One value starts here.
            const auto id = static_cast<uint32_t>(nodes_.size());
            // The empty range 0 to 0 stays as it is for scalars, which is how lineOf() finds no
            // children in them.
            nodes_.push_back({line_, 0, 0, false});
            if (!open.empty()) {
                open.back().members.push_back(id);
                if (open.back().object) open.back().keys.push_back(std::move(key));
            }
            const char c = text_[pos_];
            if (c == '{' || c == '[') {
                ++pos_;
                open.push_back({id, c == '{', {}, {}});
                nodes_[id].object = c == '{';
            } else if (c == '"') {
                string();
            } else {
                while (!atEnd() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
                       text_[pos_] != ',' && text_[pos_] != ']' && text_[pos_] != '}' && text_[pos_] != '/')
                    ++pos_;
            }
            // Close what ends here, and find where the next value starts.
            for (;;) {
                // One pass of this loop can close several containers in a row, as at the end of
                // [[1]].
                skipSpace();
                if (open.empty() || atEnd()) return;
                if (text_[pos_] == ',') {
                    ++pos_;
                    skipSpace();
                }
                if (atEnd()) return;
                if (text_[pos_] == '}' || text_[pos_] == ']') {
                    ++pos_;
                    Open& done = open.back();
                    nodes_[done.node].begin = static_cast<uint32_t>(members_.size());
                    members_.insert(members_.end(), done.members.begin(), done.members.end());
                    nodes_[done.node].end = static_cast<uint32_t>(members_.size());
                    // keys_ must stay as long as members_, since lineOf() uses one index for both;
                    // list items get empty keys. For {"a":[5]} the list closes first and adds an
                    // empty key, then the object adds "a".
                    if (done.object)
                        for (std::string& k : done.keys)
                            keys_.push_back(std::move(k));
                    else
                        keys_.resize(members_.size());
                    open.pop_back();
                    continue;
                }
                if (open.back().object) {
                    // The key is held until the outer loop creates the value's node, then moved
                    // into the object's entry beside it.
                    key = string();
                    skipSpace();
                    ++pos_;  // ':'
                    skipSpace();
                    if (atEnd()) return;
                }
                break;
            }
        }
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }

    // Also skips both comment styles, and is the one place that advances line_, so breaks inside
    // block comments must be counted too.
    void skipSpace() {
        while (!atEnd()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (!atEnd() && text_[pos_] != '\n')
                    ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                pos_ += 2;
                while (!atEnd() &&
                       !(text_[pos_] == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/')) {
                    if (text_[pos_] == '\n') ++line_;
                    ++pos_;
                }
                // On an unclosed comment this steps past the end, which atEnd() allows for by
                // comparing with >=.
                pos_ += 2;
            } else {
                return;
            }
        }
    }

    // Splits a code point into six-bit groups behind a lead byte that tells the length. 0xE9 takes
    // the two-byte branch and becomes 0xC3 0xA9.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Reads up to four digits without checking them, relying on the parser having accepted the
    // text: 00e9 gives 14 * 16 + 9 = 233.
    unsigned hex4() {
        unsigned v = 0;
        for (int i = 0; i < 4 && !atEnd(); ++i, ++pos_)
            v = v * 16 + static_cast<unsigned>(
                             std::isdigit(static_cast<unsigned char>(text_[pos_]))
                                 ? text_[pos_] - '0'
                                 : (std::tolower(static_cast<unsigned char>(text_[pos_])) - 'a' + 10));
        return v;
    }

    // Decodes escapes so that a key compares equal to the plain name in a pointer. Line breaks
    // need no counting here, because JSON that parsed has no raw ones inside a string.
    std::string string() {
        std::string out;
        ++pos_;  // opening quote
        while (!atEnd() && text_[pos_] != '"') {
            char c = text_[pos_++];
            if (c != '\\' || atEnd()) {
                out += c;
                continue;
            }
            c = text_[pos_++];
            switch (c) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    unsigned code = hex4();
                    if (code >= 0xD800 && code < 0xDC00 && pos_ + 1 < text_.size() && text_[pos_] == '\\') {
                        pos_ += 2;
                        code = 0x10000 + ((code - 0xD800) << 10) + (hex4() - 0xDC00);
                    }
                    appendUtf8(out, code);
                    break;
                }
                // A quote, a backslash and a slash stand for themselves after the backslash.
                default:
                    out += c;
            }
        }
        ++pos_;  // closing quote
        return out;
    }

    std::string_view text_;
    std::vector<JsonLines::Node>& nodes_;
    std::vector<uint32_t>& members_;
    std::vector<std::string>& keys_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Builds the value as nlohmann's own reader does, and keeps where and why a parse stopped: the
// library throws a number overflow without its place.
class LocatingParser {
public:
    explicit LocatingParser(nlohmann::json& result) : dom_(result, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(nlohmann::json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(nlohmann::json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(nlohmann::json::number_float_t v, const std::string& s) {
        return dom_.number_float(v, s);
    }
    bool string(std::string& v) { return dom_.string(v); }
    bool binary(nlohmann::json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(std::string& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }

    // Returning false ends the parse and makes sax_parse() return false, with offset and reason
    // left for ParseJsonText(). The library counts the characters read, so position 5 means index
    // 4; 0 stays 0 to avoid wrapping below zero.
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& e) {
        offset = position > 0 ? position - 1 : 0;
        if (e.id == 406) {
            reason = "number overflow: " + token + " is too large for any field";
        } else {
            // The library's message repeats the position; keep only the reason.
            reason = e.what();
            // The search starts at "parse error" so that it finds the colon after the line and
            // column. A message without that phrase loses just its bracketed id.
            if (size_t colon = reason.find(": ", reason.find("parse error")); colon != std::string::npos)
                reason = "invalid JSON: " + reason.substr(colon + 2);
            else if (size_t bracket = reason.find("] "); bracket != std::string::npos)
                reason = "invalid JSON: " + reason.substr(bracket + 2);
        }
        return false;
    }

    size_t offset = 0;
    std::string reason;

private:
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> dom_;
};

// Where brackets first nest deeper than the limit, skipping strings and comments; none when they
// never do. What walks a value by recursion (dumps, copies, counting objects) stays bounded.
std::optional<size_t> TooDeep(std::string_view text) {
    // This runs before the text is parsed, so unclosed strings, unclosed comments and stray
    // closing brackets must all be survivable.
    size_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Stops on the closing quote, which the outer loop then steps over. Skipping the
            // character after a backslash keeps an escaped quote from ending the string early.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            // Lands on the comment's final slash, so the outer loop moves past it and it cannot be
            // taken for the start of another comment.
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            // Exactly kMaxJsonDepth levels pass; the index returned is that of the first bracket
            // beyond them.
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned
            // count.
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

// Returns nothing after adding one problem, or the value with problems untouched. The depth check
// comes first, so overly nested text is turned away before any value is built from it.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& file,
                                            Problems& problems) {
    if (auto at = TooDeep(text)) {
        problems.push_back(
            {file, LineAt(text, *at), "", "",
             "lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
        return std::nullopt;
    }
    nlohmann::json result;
    LocatingParser parser(result);
    // Strict mode makes text left over after the value an error, while comments are skipped as
    // though they were spaces.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &parser, nlohmann::json::input_format_t::json,
                                   /*strict=*/true, /*ignore_comments=*/true)) {
        problems.push_back({file, LineAt(text, parser.offset), "", "", parser.reason});
        return std::nullopt;
    }
    return result;
}

// Escapes a key for use between the slashes of a JSON pointer: a/b~c becomes a~1b~0c. Going
// character by character keeps the tilde of a new ~1 from being escaped again.
std::string JsonPointerSegment(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

JsonLines::JsonLines(std::string_view text) {
    Scanner(text, nodes_, members_, keys_).run();
}

// Walks down from the root one segment at a time and returns the line of the deepest value
// reached. For /items/2 in a list of two, that is the line where the list starts. An empty pointer
// gives the root's line, and text without a value gives 0.
int JsonLines::lineOf(std::string_view pointer) const {
    if (nodes_.empty()) return 0;
    uint32_t at = 0;
    std::string segment;
    while (!pointer.empty() && pointer.front() == '/') {
        pointer.remove_prefix(1);
        const size_t slash = pointer.find('/');
        const std::string_view raw = pointer.substr(0, slash);
        // What remains keeps its leading slash, which the loop condition looks for.
        pointer = slash == std::string_view::npos ? std::string_view() : pointer.substr(slash);
        segment.clear();
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '~' && i + 1 < raw.size()) {
                // Undoes JsonPointerSegment() in a single pass, so ~01 becomes ~1 and is not
                // decoded a second time into a slash.
                segment += raw[++i] == '1' ? '/' : '~';
            } else {
                segment += raw[i];
            }
        }
        const Node& node = nodes_[at];
        std::optional<uint32_t> next;
        if (node.object) {
            // The last of repeated keys is the one that counts, as when the text is read.
            for (uint32_t i = node.end; i-- > node.begin;)
                if (keys_[i] == segment) {
                    next = members_[i];
                    break;
                }
        } else {
            size_t index = 0;
            // The whole segment must be a number, so 1x and - match no item. The range check also
            // turns away scalars, whose range is empty.
            auto [end, error] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
            if (error == std::errc() && end == segment.data() + segment.size() && !segment.empty() &&
                index < node.end - node.begin)
                next = members_[node.begin + index];
        }
        if (!next) break;  // the nearest enclosing value
        at = *next;
    }
    return nodes_[at].line;
}

namespace {
// Appends a value whose first line continues the current one, so only members and closing brackets
// are indented. At depth 1 members get four spaces and the closing bracket two. Empty containers
// and scalars go through dump().
void Format(const nlohmann::ordered_json& v, int depth, std::string& out) {
    const std::string pad(static_cast<size_t>(depth + 1) * 2, ' ');
    const std::string close(static_cast<size_t>(depth) * 2, ' ');
    if (v.is_object() && !v.empty()) {
        out += "{\n";
        size_t i = 0;
        for (auto& [key, item] : v.items()) {
            out += pad + nlohmann::ordered_json(key).dump() + ": ";
            Format(item, depth + 1, out);
            out += ++i < v.size() ? ",\n" : "\n";
        }
        out += close + "}";
    } else if (v.is_array() && !v.empty()) {
        // A list of scalars stays on one line. Empty lists and objects count as structured too, so
        // [[], {}] is spread over several lines.
        const bool flat = std::none_of(v.begin(), v.end(), [](auto& e) { return e.is_structured(); });
        out += flat ? "[" : "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            if (!flat) out += pad;
            Format(v[i], depth + 1, out);
            if (i + 1 < v.size()) out += flat ? ", " : ",\n";
        }
        out += flat ? "]" : "\n" + close + "]";
    } else {
        out += v.dump();
    }
}
}  // namespace

std::string FormatJson(const nlohmann::ordered_json& value) {
    std::string out;
    Format(value, 0, out);
    return out + "\n";
}

// Gives a short text for use in messages: containers are named by kind, and other values are shown
// as JSON.
std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::null:
            return "null";
        default: {
            std::string text = value.dump();
            // 37 bytes plus three dots keep the result at 40. A 50-letter string is 52 bytes with
            // its quotes, so it gets cut.
            if (text.size() > 40) text = text.substr(0, 37) + "...";
            return text;
        }
    }
}

}  // namespace platform
