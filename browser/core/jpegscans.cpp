#include "browser/core/jpegscans.h"

#include "browser/core/picturebounds.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace browser {
namespace {

// Position k in zigzag order -> position in the 8 x 8 block, row by row.
constexpr std::array<int, 64> kNaturalOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

constexpr unsigned char kStartOfImage = 0xD8, kEndOfImage = 0xD9, kStartOfScan = 0xDA, kProgressiveFrame = 0xC2;

struct Scan {
    std::array<int, 4> components{}; // indexes into the frame's components
    int componentCount = 0;
    int first = 0, last = 0; // the spectral band, in zigzag order
    int high = 0, low = 0;   // successive approximation: the bit before this scan and after it

    std::uint64_t band() const
    {
        const std::uint64_t upToLast = last == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1;
        return upToLast & ~((std::uint64_t{1} << first) - 1);
    }

    bool touches(const std::vector<std::uint64_t> &coefficients) const
    {
        for (int i = 0; i < componentCount; ++i)
            if (coefficients[size_t(components[size_t(i)])] & band())
                return true;
        return false;
    }
};

// A stretch of the file after the header: a scan (its header and its entropy-coded data)
// or a marker segment between scans (tables, restart interval, comments).
struct Piece {
    size_t begin = 0, end = 0;
    int scan = -1; // index into the scans, or -1
};

class Walk {
public:
    explicit Walk(std::string_view jpeg) : m_jpeg(jpeg) {}

    // The file's frame, scans and pieces up to the end marker; false for anything that
    // is not a whole, well-formed progressive Huffman-coded file.
    bool run()
    {
        if (size() < 4 || at(0) != 0xFF || at(1) != kStartOfImage)
            return false;
        size_t position = 2;
        for (;;) {
            // A marker: 0xFF, perhaps more 0xFF fill bytes, then its code. Bytes of
            // anything else between segments, or the data's end, stop the walk.
            if (position >= size() || at(position) != 0xFF)
                return false;
            size_t code = position + 1;
            while (code < size() && at(code) == 0xFF)
                ++code;
            if (code >= size())
                return false;
            if (at(code) == kEndOfImage)
                return !m_scans.empty();
            if (code + 2 >= size())
                return false;
            const size_t length = size_t{at(code + 1)} << 8 | at(code + 2);
            const size_t body = code + 3, end = code + 1 + length;
            if (length < 2 || end > size())
                return false;
            switch (at(code)) {
            case kProgressiveFrame:
                if (!readFrame(body, end))
                    return false;
                position = end;
                break;
            case kStartOfScan:
                if (!readScan(position, body, end, position))
                    return false;
                break;
            case 0xC4: // Huffman tables
            case 0xDB: // quantisation tables
            case 0xDC: // number of lines
            case 0xDD: // restart interval
            case 0xFE: // comment
                addPiece(position, end);
                position = end;
                break;
            default:
                if (at(code) < 0xE0 || at(code) > 0xEF) // application data is all else that may come
                    return false;
                addPiece(position, end);
                position = end;
                break;
            }
        }
    }

    // Every coefficient of every component has had its last bit.
    bool complete() const
    {
        for (const auto &bits : m_bits)
            for (int bit : bits)
                if (bit != 0)
                    return false;
        return true;
    }

    size_t componentCount() const { return m_componentIds.size(); }
    const std::vector<std::array<int, 2>> &sampling() const { return m_sampling; }
    const std::vector<Scan> &scans() const { return m_scans; }
    const std::vector<Piece> &pieces() const { return m_pieces; }
    size_t headerEnd() const { return m_headerEnd; }

private:
    size_t size() const { return m_jpeg.size(); }
    unsigned char at(size_t i) const { return static_cast<unsigned char>(m_jpeg[i]); }

    void addPiece(size_t begin, size_t end)
    {
        if (!m_scans.empty())
            m_pieces.push_back({begin, end, -1});
    }

    bool readFrame(size_t body, size_t end)
    {
        if (!m_componentIds.empty() || end - body < 6 || at(body) != 8)
            return false;
        const size_t count = at(body + 5);
        if (count == 0 || end - body != 6 + 3 * count)
            return false;
        for (size_t i = 0; i < count; ++i) {
            const int id = at(body + 6 + 3 * i);
            for (int seen : m_componentIds)
                if (seen == id)
                    return false;
            const int across = at(body + 7 + 3 * i) >> 4, down = at(body + 7 + 3 * i) & 0x0F;
            if (across < 1 || across > 4 || down < 1 || down > 4)
                return false;
            m_componentIds.push_back(id);
            m_sampling.push_back({across, down});
        }
        m_bits.assign(count, {});
        for (auto &bits : m_bits)
            bits.fill(-1); // nothing sent yet
        return true;
    }

    // The scan's header, the checks libjpeg makes of its progression, and the end of its
    // entropy-coded data (the next marker other than a restart), which becomes next.
    bool readScan(size_t begin, size_t body, size_t end, size_t &next)
    {
        if (m_componentIds.empty() || int(m_scans.size()) >= MaxJpegScans)
            return false;
        Scan scan;
        scan.componentCount = at(body);
        if (scan.componentCount < 1 || scan.componentCount > 4 || end - body != 4 + 2 * size_t(scan.componentCount))
            return false;
        for (int i = 0; i < scan.componentCount; ++i) {
            const int id = at(body + 1 + 2 * size_t(i));
            int index = -1;
            for (size_t k = 0; k < m_componentIds.size(); ++k)
                if (m_componentIds[k] == id)
                    index = int(k);
            for (int j = 0; j < i; ++j)
                if (scan.components[size_t(j)] == index)
                    index = -1;
            if (index < 0)
                return false;
            scan.components[size_t(i)] = index;
        }
        const size_t parameters = body + 1 + 2 * size_t(scan.componentCount);
        scan.first = at(parameters);
        scan.last = at(parameters + 1);
        scan.high = at(parameters + 2) >> 4;
        scan.low = at(parameters + 2) & 0x0F;
        const bool dc = scan.first == 0;
        if ((dc && scan.last != 0) || (!dc && (scan.first > scan.last || scan.last > 63 || scan.componentCount != 1))
            || (scan.high != 0 && scan.low != scan.high - 1) || scan.low > 13)
            return false;
        for (int i = 0; i < scan.componentCount; ++i) {
            auto &bits = m_bits[size_t(scan.components[size_t(i)])];
            if (!dc && bits[0] < 0) // AC before any DC
                return false;
            for (int k = scan.first; k <= scan.last; ++k) {
                if (scan.high != (bits[size_t(k)] < 0 ? 0 : bits[size_t(k)]))
                    return false;
                bits[size_t(k)] = scan.low;
            }
        }

        size_t data = end;
        for (;;) {
            const void *mark = std::memchr(m_jpeg.data() + data, 0xFF, size() - data);
            if (mark == nullptr)
                return false;
            const size_t at0 = size_t(static_cast<const char *>(mark) - m_jpeg.data());
            if (at0 + 1 >= size())
                return false;
            const unsigned char following = at(at0 + 1);
            if (following == 0x00 || (following >= 0xD0 && following <= 0xD7))
                data = at0 + 2; // a stuffed 0xFF byte, or a restart marker inside the scan
            else if (following == 0xFF)
                data = at0 + 1; // fill before a marker
            else {
                data = at0;
                break;
            }
        }
        if (m_scans.empty())
            m_headerEnd = begin;
        m_pieces.push_back({begin, data, int(m_scans.size())});
        m_scans.push_back(scan);
        next = data;
        return true;
    }

    std::string_view m_jpeg;
    std::vector<int> m_componentIds;
    std::vector<std::array<int, 2>> m_sampling; // per component: across, down
    std::vector<std::array<int, 64>> m_bits;    // per component and coefficient: -1, or the bit sent last
    std::vector<Scan> m_scans;
    std::vector<Piece> m_pieces;
    size_t m_headerEnd = 0;
};

} // namespace

std::uint64_t coefficientsReadAt(int blockSize)
{
    const auto reads = [blockSize](int rowOrColumn) {
        switch (blockSize) {
        case 1:
            return rowOrColumn == 0;
        case 2:
            return rowOrColumn == 0 || rowOrColumn % 2 == 1;
        case 4:
            return rowOrColumn != 4;
        case 3:
        case 5:
        case 6:
        case 7:
            return rowOrColumn < blockSize;
        default:
            return true;
        }
    };
    std::uint64_t coefficients = 0;
    for (int k = 0; k < 64; ++k)
        if (reads(kNaturalOrder[size_t(k)] / 8) && reads(kNaturalOrder[size_t(k)] % 8))
            coefficients |= std::uint64_t{1} << k;
    return coefficients;
}

namespace {

// Of a sound file, the last scan that touches a used coefficient; -1 when none does.
int lastScanUsing(const std::vector<Scan> &scans, const std::vector<std::uint64_t> &used)
{
    int last = -1;
    for (size_t s = 0; s < scans.size(); ++s)
        if (scans[s].touches(used))
            last = int(s);
    return last;
}

} // namespace

std::optional<ScanSelection> selectScans(std::string_view jpeg, std::span<const std::uint64_t> coefficientsUsed)
{
    Walk walk(jpeg);
    if (!walk.run() || walk.componentCount() != coefficientsUsed.size() || !walk.complete())
        return std::nullopt;
    const std::vector<Scan> &scans = walk.scans();
    const std::vector<std::uint64_t> used(coefficientsUsed.begin(), coefficientsUsed.end());

    // Whole bands: a kept scan keeps every coefficient of its band, and with it every
    // other scan that touches one of them.
    std::vector<std::uint64_t> kept = used;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Scan &scan : scans) {
            if (!scan.touches(kept))
                continue;
            for (int i = 0; i < scan.componentCount; ++i) {
                std::uint64_t &coefficients = kept[size_t(scan.components[size_t(i)])];
                if ((coefficients | scan.band()) != coefficients) {
                    coefficients |= scan.band();
                    grew = true;
                }
            }
        }
    }
    const int lastUsed = lastScanUsing(scans, used);
    std::vector<bool> keep(scans.size());
    int keptCount = 0;
    for (size_t s = 0; s < scans.size(); ++s) {
        keep[s] = int(s) <= lastUsed && scans[s].touches(kept);
        keptCount += keep[s];
    }
    if (keptCount == 0 || keptCount == int(scans.size()))
        return std::nullopt;

    ScanSelection selection;
    selection.scansKept = keptCount;
    selection.scansInFile = int(scans.size());
    // Up to the last scan that touches a used coefficient, with every table on the way.
    std::vector<std::string_view> parts{jpeg.substr(0, walk.headerEnd())};
    for (const Piece &piece : walk.pieces()) {
        if (piece.scan < 0 || keep[size_t(piece.scan)])
            parts.push_back(jpeg.substr(piece.begin, piece.end - piece.begin));
        if (piece.scan == lastUsed)
            break;
    }
    parts.emplace_back("\xFF\xD9", 2);
    size_t length = 0;
    for (std::string_view part : parts)
        length += part.size();
    selection.jpeg.reserve(length);
    for (std::string_view part : parts)
        selection.jpeg.append(part);
    return selection;
}

std::optional<ScanPrefix> scansDecidingScale(std::string_view jpeg, int eighths)
{
    Walk walk(jpeg);
    if (eighths < 1 || eighths > 8 || !walk.run() || !walk.complete())
        return std::nullopt;
    int mostAcross = 1, mostDown = 1;
    for (const auto &[across, down] : walk.sampling()) {
        mostAcross = std::max(mostAcross, across);
        mostDown = std::max(mostDown, down);
    }
    // libjpeg's choice: a subsampled component is decoded at a larger block size rather
    // than enlarged afterwards, where the ratios allow it.
    std::vector<std::uint64_t> used;
    for (const auto &[across, down] : walk.sampling()) {
        int blockSize = eighths;
        while (blockSize < 8 && (mostAcross * eighths) % (across * blockSize * 2) == 0
               && (mostDown * eighths) % (down * blockSize * 2) == 0)
            blockSize *= 2;
        used.push_back(coefficientsReadAt(blockSize));
    }
    const int lastUsed = lastScanUsing(walk.scans(), used);
    if (lastUsed < 0)
        return std::nullopt;
    return ScanPrefix{lastUsed + 1, int(walk.scans().size())};
}

} // namespace browser
