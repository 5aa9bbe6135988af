#pragma once
// The bounds every thumbnail decoder keeps, whichever library decodes.
#include <cstddef>

namespace browser {

// A picture whose header announces more pixels than this is refused before anything is
// allocated for it. Thumbnails have about a hundred thousand pixels and photographs tens
// of millions; a header that claims, say, 60000 x 60000 (3.6 billion) is damaged or
// hostile and would otherwise cost gigabytes. At the bound a progressive picture still
// needs up to 300 MB of coefficients while it is decoded.
inline constexpr long long MaxJpegPixels = 50'000'000;
// Progressive pictures have about ten scans; thousands of tiny ones only burn time.
inline constexpr int MaxJpegScans = 1000;
// A thumbnail file larger than this is refused unread: a picture within the pixel bound
// is far smaller, and reading gigabytes only to refuse them would fill the memory.
inline constexpr size_t MaxJpegFileBytes = size_t{128} << 20;

} // namespace browser
