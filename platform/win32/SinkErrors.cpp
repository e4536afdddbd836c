/*
 * Parks one exception in a single slot until a later call rethrows it.
 */
#include "platform/win32/SinkErrors.h"

namespace plat::win32 {

namespace {
// One user-interface thread: no locking.
std::exception_ptr g_keptError;
} // namespace

void KeepSinkError(std::exception_ptr error) {
    if (!g_keptError)
        g_keptError = std::move(error);
}

void RethrowSinkError() {
    if (!g_keptError)
        return;
    std::exception_ptr error = std::move(g_keptError);
    // Emptied before the throw, so the slot is free to keep the next error.
    g_keptError = nullptr;
    std::rethrow_exception(error);
}

} // namespace plat::win32
