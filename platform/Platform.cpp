/*
 * Keeps one global Platform; Install copies only its pointers, so the interfaces must outlive
 * their use.
 */
#include "platform/Platform.h"

namespace plat {

namespace {
Platform g_current;
}

Platform &Current() {
    return g_current;
}
void Install(const Platform &platform) {
    g_current = platform;
}

} // namespace plat
