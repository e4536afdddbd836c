/*
 * Turns encoded picture bytes into a GDI bitmap through a chain of WIC objects: stream, decoder,
 * first frame, format converter. Each reads from the one before it, and CopyPixels at the end
 * draws the converted rows into the bitmap's own memory. A step that fails answers null, and the
 * scoped owners release whatever was made so far.
 */
#include "platform/win32/WicImage.h"

#include "platform/win32/LazyCom.h"
#include "platform/win32/ScopedWin.h"

namespace plat::win32 {

HBITMAP DecodePicture(const void *bytes, std::size_t size) {
    // The stream takes a 32-bit length; a larger size would be cut short by the cast below.
    if (!bytes || size == 0 || size > MAXDWORD)
        return nullptr;

    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CreateComObject(CLSID_WICImagingFactory, IID_IWICImagingFactory, factory.PutVoid())))
        return nullptr;
    // The stream reads the caller's buffer in place, without a copy, so the bytes must stay valid
    // until this function returns.
    ComPtr<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.Put())) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE *>(const_cast<void *>(bytes)),
                                            static_cast<DWORD>(size))))
        return nullptr;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                                decoder.Put())))
        return nullptr;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.Put())))
        return nullptr;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Put())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom)))
        return nullptr;

    // The upper limit also keeps the byte count below in range: 16384 x 16384 x 4 is
    // 1,073,741,824, which fits a UINT.
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 16384 ||
        height > 16384)
        return nullptr;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height); // top-down, as WIC delivers the rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *pixels = nullptr;
    ScopedGdiObject<HBITMAP> bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap || !pixels)
        return nullptr;
    // Rows of 32-bit pixels need no padding to reach the DIB's four-byte alignment: a width of 3
    // gives 12 bytes.
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE *>(pixels))))
        return nullptr;
    return bitmap.Release(); // the caller's from here on
}

} // namespace plat::win32
