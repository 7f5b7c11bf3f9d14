/*
 * Defines the function pointers and fills them through the given loader, with a flag and a counter
 * telling users whether they are usable and for which context.
 */
#include "platform/render/Gl.h"

namespace platform::gl {

#define ORBIT_GL_DEFINE(TYPE, Name) PFNGL##TYPE##PROC Name = nullptr;
ORBIT_GL_FUNCTIONS(ORBIT_GL_DEFINE)
#undef ORBIT_GL_DEFINE

namespace {
unsigned g_generation = 0;
bool g_loaded = false;
}  // namespace

bool load(ProcLoader loader, std::string& error) {
#define ORBIT_GL_LOAD(TYPE, Name)                                   \
    Name = reinterpret_cast<PFNGL##TYPE##PROC>(loader("gl" #Name)); \
    if (!Name) {                                                    \
        error = "the OpenGL driver has no gl" #Name;                \
        return false;                                               \
    }
    ORBIT_GL_FUNCTIONS(ORBIT_GL_LOAD)
#undef ORBIT_GL_LOAD
    ++g_generation;
    // Reached only once every pointer was found; a missing function returns earlier, leaving flag
    // and counter unchanged.
    g_loaded = true;
    return true;
}

unsigned contextGeneration() {
    return g_generation;
}
bool loaded() {
    return g_loaded;
}
void unload() {
    g_loaded = false;
    ++g_generation;
}

}  // namespace platform::gl
