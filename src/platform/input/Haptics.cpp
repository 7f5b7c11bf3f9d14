#include "platform/input/Haptics.h"

namespace platform {

namespace {
bool g_initialized = false;
int g_pops = 0;
}  // namespace

void Haptics::initialize() {
    g_initialized = true;
}

bool Haptics::initialized() {
    return g_initialized;
}

void Haptics::pop() {
    ++g_pops;
}

int Haptics::popCount() {
    return g_pops;
}

void Haptics::resetForTests() {
    g_initialized = false;
    g_pops = 0;
}

}  // namespace platform
