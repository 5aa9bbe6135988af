#pragma once
// A progressive JPEG carries its picture in scans, each adding some of every block's 64
// coefficients or one more bit of them. A picture decoded at a reduced scale is made from
// a few of the coefficients only, so most scans need not be decoded at all: this file
// finds the ones that decide those coefficients and writes a shorter JPEG of them alone.
//
// A scan is kept when it carries a coefficient that is used, or shares its spectral band
// with a kept coefficient (decoding a band's later bits depends on the band's earlier
// ones). Scans after the last one that touches a used coefficient are left out too. The
// shorter file decodes, without interblock smoothing, to exactly the pixels the whole
// file gives, because the whole file brings every coefficient to full precision.
//
// Example, libjpeg's own progression of a 4:2:0 colour picture (10 scans) at 1/8 scale:
// luma is made from DC alone, chroma (decoded 2 x 2) reads the odd AC rows and columns,
// so the four luma AC scans go and the six DC and chroma scans stay.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace browser {

// The coefficients libjpeg's inverse DCT reads when it makes blockSize x blockSize pixels
// of an 8 x 8 block: bit k stands for the k-th coefficient in zigzag order, the order
// of the scans' spectral bands. 1: DC only; 2: rows and columns 0, 1, 3, 5, 7; 4: all but
// row and column 4; 3, 5, 6, 7: the top left blockSize x blockSize; 8 and above: all 64.
std::uint64_t coefficientsReadAt(int blockSize);

struct ScanSelection {
    std::string jpeg; // the header, the kept scans and the tables between them, then the end marker
    int scansKept = 0;
    int scansInFile = 0;
};

// The scans of a progressive JPEG that decide the coefficients in coefficientsUsed (one
// mask per component, in the frame header's order). Nothing when every scan is needed,
// or when the file is anything but a whole, well-formed progressive Huffman-coded JPEG
// whose scans bring every coefficient to full precision: such a file is decoded whole,
// so that every fault in it is found as it always was.
std::optional<ScanSelection> selectScans(std::string_view jpeg, std::span<const std::uint64_t> coefficientsUsed);

struct ScanPrefix {
    int scans = 0; // counted from the first
    int scansInFile = 0;
};

// For a decoder that can only stop early (Windows' imaging component, which decodes a
// progressive file level by level): how many scans from the first decide every
// coefficient that a decode at eighths/8 of the picture's size reads, each component's
// block size chosen as libjpeg chooses it (subsampled chroma at twice the scale, while
// that stays within 8). Nothing under the same conditions as selectScans, but for every
// scan being needed.
std::optional<ScanPrefix> scansDecidingScale(std::string_view jpeg, int eighths);

} // namespace browser
