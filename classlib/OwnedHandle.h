// A handle of the window layer that one object owns (an icon, a picture, a menu, a hidden window):
// released when it is replaced and when its owner goes, so no owner releases one by hand. Moving
// hands the handle on; copying is not possible (a copy of an image is a new handle: CopyIcon).
#pragma once

#include <utility>

#include "platform/Platform.h"

template <class Handle, void (*Release)(Handle)> class TOwnedHandle {
  public:
    TOwnedHandle() = default;
    explicit TOwnedHandle(Handle handle) : handle_(handle) {}
    ~TOwnedHandle() { Reset(); }
    TOwnedHandle(const TOwnedHandle &) = delete;
    TOwnedHandle &operator=(const TOwnedHandle &) = delete;
    TOwnedHandle(TOwnedHandle &&other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    TOwnedHandle &operator=(TOwnedHandle &&other) noexcept {
        if (this != &other)
            Reset(std::exchange(other.handle_, Handle{}));
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    // Releases the handle held (unless it is `handle` itself) and holds `handle` instead.
    void Reset(Handle handle = Handle{}) {
        const Handle old = std::exchange(handle_, handle);
        if (old != Handle{} && old != handle)
            Release(old);
    }
    void Swap(TOwnedHandle &other) noexcept { std::swap(handle_, other.handle_); }

  private:
    Handle handle_{};
};

// The releases, through the window layer in force (with none, there is nothing to release).
namespace owned_handle {
inline void DestroyIcon(plat::IconHandle icon) {
    if (plat::IUi *ui = plat::Current().ui)
        ui->DestroyIcon(icon);
}
inline void FreeImage(plat::ImageHandle image) {
    if (plat::IUi *ui = plat::Current().ui)
        ui->FreeImage(image);
}
inline void DestroyMenu(plat::MenuHandle menu) {
    if (plat::IUi *ui = plat::Current().ui)
        ui->DestroyMenu(menu); // its submenus go with it
}
} // namespace owned_handle

using TOwnedIcon = TOwnedHandle<plat::IconHandle, &owned_handle::DestroyIcon>;
using TOwnedImage = TOwnedHandle<plat::ImageHandle, &owned_handle::FreeImage>;
using TOwnedMenu = TOwnedHandle<plat::MenuHandle, &owned_handle::DestroyMenu>;
