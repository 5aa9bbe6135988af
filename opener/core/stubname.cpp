#include "opener/core/stubname.h"

#include "booklist.h"

#include "platform/codec.h"
#include "platform/namehash.h"
#include "platform/winpath.h"

#include <algorithm>

namespace opener {
namespace {

constexpr std::string_view kPrefixRoom = "K ";
constexpr std::size_t kMarkerSize = 9; // "~" and eight hex digits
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
    return !platform::isWindowsDeviceName(fileName) && !platform::equalsIgnoringAsciiCase(fileName, kOpenerFileName)
        && !platform::equalsIgnoringAsciiCase(fileName, bookListFileName);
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
    const auto room = stemRoom(folderUnits);
    if (!room || *room < kMarkerSize)
        return std::nullopt;
    const std::string text = safeText(bookName);
    // As many characters as fit beside the marker, in units and in UTF-8 bytes.
    std::size_t kept = 0;
    std::size_t bytes = kMarkerSize;
    while (kept < text.size() && kept + 1 + kMarkerSize <= *room
           && bytes + utf8Size(text[kept]) <= kMaxStubStemBytes) {
        bytes += utf8Size(text[kept]);
        ++kept;
    }
    std::string stem = text.substr(0, kept);
    stem += '~';
    stem += platform::nameHashDigits(bookName, platform::HexCase::Upper);
    return stem;
}

bool isMarkedStem(std::string_view stem)
{
    if (stem.size() < kMarkerSize || stem[stem.size() - kMarkerSize] != '~')
        return false;
    return std::all_of(stem.end() - kMarkerSize + 1, stem.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

bool markedStemLeadsTo(std::string_view stem, std::string_view bookName)
{
    if (!isMarkedStem(stem) || !stem.ends_with(platform::nameHashDigits(bookName, platform::HexCase::Upper)))
        return false;
    const std::string_view kept = stem.substr(0, stem.size() - kMarkerSize);
    const std::string text = safeText(bookName);
    // A leading "K " that the opener dropped may have been the name's own.
    return text.starts_with(kept) || (text.starts_with(kPrefixRoom) && text.substr(2).starts_with(kept));
}

} // namespace opener
