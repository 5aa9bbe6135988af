#include "booklist/stubname.h"

#include "booklist/booklist.h"

#include "platform/codec.h"
#include "platform/namehash.h"
#include "platform/winpath.h"

#include <algorithm>

namespace booklist {
namespace {

constexpr std::string_view kPrefixRoom = "K ";
constexpr std::size_t kMarkerSize = 9; // "~" and eight hex digits
constexpr std::size_t kMaxIdDigits = 10;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUpperHexDigit(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F');
}

// The parts of a marked stem: the kept text, the hash of the whole name, the id if any.
struct Marker {
    std::string_view kept;
    std::uint32_t hash = 0;
    std::string_view id;
};

// kept + "~" + eight hex digits at the end of text.
std::optional<Marker> hashMarker(std::string_view text)
{
    if (text.size() < kMarkerSize || text[text.size() - kMarkerSize] != '~'
        || !std::all_of(text.end() - kMarkerSize + 1, text.end(), isUpperHexDigit))
        return std::nullopt;
    Marker marker{text.substr(0, text.size() - kMarkerSize), 0, {}};
    for (const char c : text.substr(text.size() - kMarkerSize + 1))
        marker.hash = (marker.hash << 4) | static_cast<std::uint32_t>(isDigit(c) ? c - '0' : c - 'A' + 10);
    return marker;
}

// kept + "~" + eight hex digits + "~" + the id's digits.
std::optional<Marker> idMarker(std::string_view stem)
{
    const auto tilde = stem.rfind('~');
    if (tilde == std::string_view::npos)
        return std::nullopt;
    const std::string_view id = stem.substr(tilde + 1);
    if (id.empty() || id.size() > kMaxIdDigits || !std::all_of(id.begin(), id.end(), isDigit))
        return std::nullopt;
    auto marker = hashMarker(stem.substr(0, tilde));
    if (marker)
        marker->id = id;
    return marker;
}

std::size_t utf8Size(char c)
{
    const char32_t codePoint = platform::win1255ToCodePoint(static_cast<unsigned char>(c));
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : 3;
}

// The name with every byte Windows refuses turned into "_"; a device name before the
// first dot ("NUL.x") loses that dot, so the stem cannot name a device either.
std::string safeText(std::string_view bookName)
{
    std::string text(bookName);
    for (char &c : text)
        if (platform::isForbiddenInWindowsName(c))
            c = '_';
    if (const auto dot = text.find('.'); dot != std::string::npos && platform::isWindowsDeviceName(text))
        text[dot] = '_';
    return text;
}

// The UTF-16 units left for a stem in a folder of folderUnits units; nothing when none.
std::optional<std::size_t> stemRoom(std::size_t folderUnits)
{
    const std::size_t taken = folderUnits + kPrefixRoom.size() + kStubExtension.size();
    if (taken >= kMaxStubPathUnits)
        return std::nullopt;
    return std::min(kMaxStubPathUnits - taken, kMaxStubStemBytes);
}

bool keepsItsName(std::string_view bookName, std::string_view stubPrefix, std::size_t room)
{
    if (bookName.size() > room || std::any_of(bookName.begin(), bookName.end(), platform::isForbiddenInWindowsName))
        return false;
    if (stubPrefix.empty() && bookName.starts_with(kPrefixRoom))
        return false;
    std::size_t bytes = 0;
    for (const char c : bookName)
        bytes += utf8Size(c);
    if (bytes > kMaxStubStemBytes)
        return false;
    std::string fileName(stubPrefix);
    fileName.append(bookName).append(kStubExtension);
    return !platform::isWindowsDeviceName(fileName) && !platform::hasShortNameShape(fileName)
        && !platform::equalsIgnoringAsciiCase(fileName, kOpenerFileName)
        && !platform::equalsIgnoringAsciiCase(fileName, bookListFileName);
}

// kept text + "~" + the name's hash (+ "~" + id), the kept text as long as fits.
std::optional<std::string> markedStubStem(std::string_view bookName, std::size_t folderUnits, std::string_view bookId,
                                          bool withId)
{
    const std::size_t markerSize = kMarkerSize + (withId ? 1 + bookId.size() : 0);
    const auto room = stemRoom(folderUnits);
    if (!room || *room < markerSize)
        return std::nullopt;
    const std::string text = safeText(bookName);
    // As many characters as fit beside the marker, in units and in UTF-8 bytes.
    std::size_t kept = 0;
    std::size_t bytes = markerSize;
    while (kept < text.size() && kept + 1 + markerSize <= *room && bytes + utf8Size(text[kept]) <= kMaxStubStemBytes) {
        bytes += utf8Size(text[kept]);
        ++kept;
    }
    std::string stem = text.substr(0, kept);
    stem += '~';
    stem += platform::nameHashDigits(bookName, platform::HexCase::Upper);
    if (withId)
        stem.append("~").append(bookId);
    return stem;
}

} // namespace

std::size_t hostFolderUnits(std::string_view windowsFolder)
{
    return windowsFolder.size() + (platform::hasDrivePrefix(windowsFolder) ? 0 : 2);
}

std::optional<std::string> stubStem(std::string_view bookName, std::string_view stubPrefix, std::size_t folderUnits)
{
    const auto room = stemRoom(folderUnits);
    if (room && keepsItsName(bookName, stubPrefix, *room))
        return std::string(bookName);
    return markedStubStem(bookName, folderUnits);
}

std::optional<std::string> markedStubStem(std::string_view bookName, std::size_t folderUnits)
{
    return markedStubStem(bookName, folderUnits, {}, false);
}

std::optional<std::string> markedStubStem(std::string_view bookName, std::size_t folderUnits, std::string_view bookId)
{
    if (bookId.empty() || bookId.size() > kMaxIdDigits || !std::all_of(bookId.begin(), bookId.end(), isDigit))
        return std::nullopt;
    return markedStubStem(bookName, folderUnits, bookId, true);
}

bool isMarkedStem(std::string_view stem)
{
    return hashMarker(stem) || idMarker(stem);
}

std::vector<std::uint32_t> markerHashes(std::string_view stem)
{
    std::vector<std::uint32_t> hashes;
    for (const auto &marker : {hashMarker(stem), idMarker(stem)})
        if (marker)
            hashes.push_back(marker->hash);
    return hashes;
}

bool markedStemLeadsTo(std::string_view stem, std::string_view bookName, std::string_view bookId)
{
    const auto plain = hashMarker(stem);
    const auto withId = idMarker(stem);
    if (!plain && !withId)
        return false;
    const std::uint32_t hash = platform::nameHash(bookName);
    const bool plainHash = plain && plain->hash == hash;
    const bool idHash = withId && withId->hash == hash && withId->id == bookId;
    if (!plainHash && !idHash)
        return false;
    const std::string text = safeText(bookName);
    // A leading "K " that the opener dropped may have been the name's own.
    const auto keptLeads = [&](std::string_view kept) {
        return text.starts_with(kept) || (text.starts_with(kPrefixRoom) && text.substr(2).starts_with(kept));
    };
    return (plainHash && keptLeads(plain->kept)) || (idHash && keptLeads(withId->kept));
}

} // namespace booklist
