// Small owners for the Windows objects this layer acquires: each one releases exactly what it
// acquired, at the end of its scope, so every release is visible at the place of acquisition.
#pragma once

#include <utility>

#include "platform/win32/WinApi.h"

namespace plat::win32 {

// A kernel handle (a file). Close() reports whether closing succeeded, for writers that must know.
class ScopedHandle {
  public:
    explicit ScopedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~ScopedHandle() { Close(); }
    ScopedHandle(const ScopedHandle &) = delete;
    ScopedHandle &operator=(const ScopedHandle &) = delete;

    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    bool Close() {
        if (!Valid())
            return true;
        const bool closed = ::CloseHandle(handle_) != FALSE;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }
    // Closes the handle held and holds `handle` instead.
    void Reset(HANDLE handle) {
        Close();
        handle_ = handle;
    }

  private:
    HANDLE handle_;
};

// GetDC / ReleaseDC.
class ScopedGetDC {
  public:
    explicit ScopedGetDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~ScopedGetDC() {
        if (dc_)
            ::ReleaseDC(window_, dc_);
    }
    ScopedGetDC(const ScopedGetDC &) = delete;
    ScopedGetDC &operator=(const ScopedGetDC &) = delete;
    HDC Get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// CreateCompatibleDC / DeleteDC.
class ScopedMemoryDC {
  public:
    explicit ScopedMemoryDC(HDC compatibleWith) : dc_(::CreateCompatibleDC(compatibleWith)) {}
    ~ScopedMemoryDC() {
        if (dc_)
            ::DeleteDC(dc_);
    }
    ScopedMemoryDC(const ScopedMemoryDC &) = delete;
    ScopedMemoryDC &operator=(const ScopedMemoryDC &) = delete;
    HDC Get() const { return dc_; }

  private:
    HDC dc_;
};

// BeginPaint / EndPaint: the painting of a window for the length of the scope.
class ScopedPaint {
  public:
    explicit ScopedPaint(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
    ~ScopedPaint() { ::EndPaint(window_, &paint_); }
    ScopedPaint(const ScopedPaint &) = delete;
    ScopedPaint &operator=(const ScopedPaint &) = delete;
    HDC Get() const { return dc_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// A GDI object this layer created (a brush, a pen, a bitmap), deleted at the end of the scope
// unless it was handed on with Release. It must not be selected into a device context by then.
template <class Object> class ScopedGdiObject {
  public:
    explicit ScopedGdiObject(Object object = nullptr) : object_(object) {}
    ~ScopedGdiObject() { Reset(); }
    ScopedGdiObject(const ScopedGdiObject &) = delete;
    ScopedGdiObject &operator=(const ScopedGdiObject &) = delete;

    Object Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Deletes the object held and holds `object` instead.
    void Reset(Object object = nullptr) {
        if (object_ && object_ != object)
            ::DeleteObject(object_);
        object_ = object;
    }
    // Hands the object on to the caller, who deletes it.
    Object Release() {
        Object object = object_;
        object_ = nullptr;
        return object;
    }

  private:
    Object object_;
};

// SelectObject, and the previous object selected back at the end of the scope.
class ScopedSelectObject {
  public:
    ScopedSelectObject(HDC dc, HGDIOBJ object)
        : dc_(dc), previous_(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    ~ScopedSelectObject() {
        if (previous_ && previous_ != HGDI_ERROR)
            ::SelectObject(dc_, previous_);
    }
    ScopedSelectObject(const ScopedSelectObject &) = delete;
    ScopedSelectObject &operator=(const ScopedSelectObject &) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A COM interface pointer, released at the end of the scope.
template <class T> class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr &) = delete;
    ComPtr &operator=(const ComPtr &) = delete;

    T *Get() const { return pointer_; }
    T *operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For the out-parameter of a creating call: releases what is held first.
    T **Put() {
        Reset();
        return &pointer_;
    }
    void **PutVoid() { return reinterpret_cast<void **>(Put()); }
    void Reset() {
        if (pointer_)
            pointer_->Release();
        pointer_ = nullptr;
    }

  private:
    T *pointer_ = nullptr;
};

} // namespace plat::win32
