#pragma once

// The markup texts may carry: <color=#RRGGBB>…</color>, <color=#RRGGBBAA>…</color> and a few colour
// names (<color=red>). Tags nest; a tag that cannot be read is shown as plain text.

#include "platform/math/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Splits `text` into runs of one colour each; text outside any tag takes `base`. Neighbouring runs
// of the same colour are merged, and empty runs are left out.
std::vector<TextRun> parseRichText(std::string_view text, Color base);

// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name; nothing when it is neither.
std::optional<Color> parseColor(std::string_view text);

}  // namespace platform
