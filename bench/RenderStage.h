#pragma once

// The render benchmarks share one off-screen GL context and a loaded scene for the whole program.
// They go before the program exits, while the GL driver is still loaded.
void ReleaseRenderStage();
