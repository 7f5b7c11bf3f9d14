#pragma once

// The layout pass over every canvas: screen placement, content-size fitters (innermost first), then
// each element's place and the layout groups, parents before children.

namespace platform {

void layoutCanvases();

}  // namespace platform
