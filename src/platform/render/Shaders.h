#pragma once

// GLSL sources of the renderer. Written as "#version 330 core" but kept to what GLSL ES 3.0 also
// has (explicit attribute locations, one colour output, no desktop-only built-ins), so a port to
// phones or browsers needs only a different first line.

namespace platform::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;

}  // namespace platform::shaders
