/*
 * Decodes a picture file through the system's imaging component into 32-bit pixels, shrunk by 1/2,
 * 1/4 or 1/8 when that still leaves the wanted size. decodePicture refuses a missing, directory or
 * oversized file before decoding, takes the first frame and refuses a header larger than
 * MaxJpegPixels, then picks a divisor with divisorFor. Divisor 1 copies the frame whole; otherwise
 * decodeReduced tries the decoder's own shrinking, which for a progressive file may also stop
 * after fewer scans, and a nearest-neighbour scaler is the fallback. Each picture returned comes
 * out through copyOut, and a failing step gives nothing rather than throwing.
 */
#include "browser/win32/picture.h"

#include "browser/core/jpegscans.h"
#include "browser/core/picturebounds.h"
#include "platform/files.h"
#include "platform/windows/wide.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <exception>

// MinGW's wincodec.h leaves out the decoders' own scaling interface; declared here as
// the system defines it.
MIDL_INTERFACE("3B16811B-6A43-4ec9-B713-3D5A0C13B940")
IWICBitmapSourceTransform : public IUnknown // NOLINT(cppcoreguidelines-virtual-class-destructor): COM releases it
{
    virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect *rect, UINT width, UINT height,
                                                 WICPixelFormatGUID *format, WICBitmapTransformOptions transform,
                                                 UINT stride, UINT bufferSize, BYTE *buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT * width, UINT * height) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID * format) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform, BOOL * supported) = 0;
};
// Ties the interface id to the type so that IID_PPV_ARGS can query for it under MinGW.
__CRT_UUID_DECL(IWICBitmapSourceTransform, 0x3b16811b, 0x6a43, 0x4ec9, 0xb7, 0x13, 0x3d, 0x5a, 0x0c, 0x13, 0xb9, 0x40)

// Likewise the decoders' progressive levels (a progressive JPEG decoded scan by scan).
MIDL_INTERFACE("DAAC296F-7AA5-4dbf-8D15-225C5976F891")
IWICProgressiveLevelControl : public IUnknown // NOLINT(cppcoreguidelines-virtual-class-destructor): COM releases it
{
    virtual HRESULT STDMETHODCALLTYPE GetLevelCount(UINT * levels) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentLevel(UINT * level) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentLevel(UINT level) = 0;
};
__CRT_UUID_DECL(IWICProgressiveLevelControl, 0xdaac296f, 0x7aa5, 0x4dbf, 0x8d, 0x15, 0x22, 0x5c, 0x59, 0x76, 0xf8, 0x91)

namespace browser::win32 {
namespace {

using Microsoft::WRL::ComPtr;

// The largest shrinking by 1/2, 1/4 or 1/8 that still leaves at least the wanted size.
UINT divisorFor(UINT width, UINT height, int atLeastWidth, int atLeastHeight)
{
    // No wanted size (either side zero or negative) means full size.
    if (atLeastWidth <= 0 || atLeastHeight <= 0)
        return 1;
    // Largest first, with sides rounded up as the decoder rounds them; 1000x800 wanting 200x150: 8
    // gives 125x100, too small, 4 gives 250x200, so 4.
    for (UINT divisor : {8u, 4u, 2u}) {
        if ((width + divisor - 1) / divisor >= static_cast<UINT>(atLeastWidth)
            && (height + divisor - 1) / divisor >= static_cast<UINT>(atLeastHeight))
            return divisor;
    }
    // Even halving would leave less than wanted: the full size.
    return 1;
}

// Converts any source to 32bppBGR, whose bytes read as a little-endian uint32 put blue lowest, as
// Picture's pixels do.
std::optional<Picture> copyOut(IWICImagingFactory &factory, IWICBitmapSource &source)
{
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory.CreateFormatConverter(&converter))
        || FAILED(converter->Initialize(&source, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                        WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0)
        return std::nullopt;
    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    // Multiplied as size_t, so the pixel count is not formed in UINT.
    picture.pixels.resize(size_t{width} * height);
    // Four bytes a pixel gives the stride; a null rectangle copies the whole source.
    if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                     reinterpret_cast<BYTE *>(picture.pixels.data()))))
        return std::nullopt;
    return picture;
}

// Of a progressive file, the decoder stops at the level (one a scan) after which no
// later level changes a coefficient that the shrunk picture is made from, where it
// offers its levels and they are the file's scans. Otherwise, and on any doubt, it
// decodes every level.
void stopAtTheLevelShown(IWICBitmapFrameDecode &frame, const std::string &nativePath, UINT divisor)
{
    ComPtr<IWICProgressiveLevelControl> levels;
    UINT count = 0;
    // Fewer than two levels leaves nothing to stop early at.
    if (FAILED(frame.QueryInterface(IID_PPV_ARGS(&levels))) || FAILED(levels->GetLevelCount(&count)) || count < 2)
        return; // a baseline file, or not offered (Wine's decoders offer none)
    try {
        // Divisors 8, 4 and 2 are passed as 1, 2 and 4; reading is capped at MaxJpegFileBytes.
        const auto needed = scansDecidingScale(platform::readWholeFileUpTo(nativePath, MaxJpegFileBytes),
                                               static_cast<int>(8 / divisor));
        // A scan number is used as a level only when the file's scans and the decoder's levels are
        // equal in count, and only when fewer scans than the file holds are needed; the result of
        // SetCurrentLevel is not checked.
        if (needed && static_cast<UINT>(needed->scansInFile) == count && needed->scans < needed->scansInFile)
            levels->SetCurrentLevel(static_cast<UINT>(needed->scans - 1)); // levels count from 0
    } catch (const std::exception &) {
        // Unread: every level is decoded.
    }
}

// The decoder's own shrinking: only the needed part of the data is decoded.
std::optional<Picture> decodeReduced(IWICImagingFactory &factory, IWICBitmapFrameDecode &frame,
                                     const std::string &nativePath, UINT width, UINT height, UINT divisor)
{
    ComPtr<IWICBitmapSourceTransform> transform;
    if (FAILED(frame.QueryInterface(IID_PPV_ARGS(&transform))))
        return std::nullopt; // not offered (Wine's decoders offer none)
    // The level is set before any pixel is copied, so the copy below decodes only up to it.
    stopAtTheLevelShown(frame, nativePath, divisor);
    // Rounded-up sides are asked for; GetClosestSize replaces them with a size the decoder can
    // produce.
    UINT scaledWidth = (width + divisor - 1) / divisor;
    UINT scaledHeight = (height + divisor - 1) / divisor;
    if (FAILED(transform->GetClosestSize(&scaledWidth, &scaledHeight)) || scaledWidth == 0 || scaledHeight == 0)
        return std::nullopt;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    // The decoder may not produce 32bppBGR; format becomes the nearest one it can.
    if (FAILED(transform->GetClosestPixelFormat(&format)))
        return std::nullopt;
    UINT bits = 0;
    ComPtr<IWICComponentInfo> info;
    ComPtr<IWICPixelFormatInfo> formatInfo;
    if (FAILED(factory.CreateComponentInfo(format, &info)) || FAILED(info.As(&formatInfo))
        || FAILED(formatInfo->GetBitsPerPixel(&bits)) || bits == 0)
        return std::nullopt;
    // Rows rounded up to whole 4-byte units: 125 pixels of 24 bits is 3000 bits, (3000 + 31) / 32
    // * 4 = 376 bytes.
    const UINT stride = (scaledWidth * bits + 31) / 32 * 4;
    std::vector<BYTE> buffer(size_t{stride} * scaledHeight);
    if (FAILED(transform->CopyPixels(nullptr, scaledWidth, scaledHeight, &format, WICBitmapTransformRotate0, stride,
                                     static_cast<UINT>(buffer.size()), buffer.data())))
        return std::nullopt;
    // Wrapping the buffer as a bitmap lets copyOut convert whatever format the decoder chose.
    ComPtr<IWICBitmap> bitmap;
    if (FAILED(factory.CreateBitmapFromMemory(scaledWidth, scaledHeight, format, stride,
                                              static_cast<UINT>(buffer.size()), buffer.data(), &bitmap)))
        return std::nullopt;
    return copyOut(factory, *bitmap.Get());
}

} // namespace

std::optional<Picture> decodePicture(const std::string &nativePath, int atLeastWidth, int atLeastHeight)
{
    const std::wstring path = platform::widen(nativePath);
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    // The size is checked before opening, with the high and low halves joined into 64 bits, so a
    // file over MaxJpegFileBytes is never decoded.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes)
        || (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        || ((static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow)
            > MaxJpegFileBytes)
        return std::nullopt;

    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return std::nullopt;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder))
        || FAILED(decoder->GetFrame(0, &frame)))
        return std::nullopt;
    UINT width = 0, height = 0;
    // Multiplied as long long so that a huge header cannot wrap before it is compared with
    // MaxJpegPixels.
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0
        || static_cast<long long>(width) * height > MaxJpegPixels)
        return std::nullopt;

    const UINT divisor = divisorFor(width, height, atLeastWidth, atLeastHeight);
    // No shrinking: the frame is decoded whole.
    if (divisor == 1)
        return copyOut(*factory.Get(), *frame.Get());
    // The decoder's own shrinking is tried first; any failure in it falls through to the scaler.
    if (auto reduced = decodeReduced(*factory.Get(), *frame.Get(), nativePath, width, height, divisor))
        return reduced;
    // Fallback: the whole frame is decoded, then shrunk nearest-neighbour to the same rounded-up
    // size, each side kept at least 1.
    ComPtr<IWICBitmapScaler> scaler;
    if (FAILED(factory->CreateBitmapScaler(&scaler))
        || FAILED(scaler->Initialize(frame.Get(), std::max<UINT>(1, (width + divisor - 1) / divisor),
                                     std::max<UINT>(1, (height + divisor - 1) / divisor),
                                     WICBitmapInterpolationModeNearestNeighbor)))
        return std::nullopt;
    return copyOut(*factory.Get(), *scaler.Get());
}

} // namespace browser::win32
