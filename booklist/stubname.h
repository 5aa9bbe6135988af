#pragma once
// The name part of a per-book stub's file name, and how the opener finds the book of a
// marked one.
//
// A stub is named prefix ("K " or nothing) + stem + ".exe" in the target folder, and
// the opener takes the book name back from that file name. The stem is the book name
// itself whenever that name makes a stub that Windows and Linux both keep as it is and
// that the opener reads back as the same name. Any other name gets a marked stem: the
// name with every byte Windows refuses turned into "_", cut to the room there is, and
// "~" with eight hex digits of a hash of the whole name:
//
//   "בראשית"                 -> "בראשית"                 (unchanged)
//   130 Hebrew letters       -> the first 120 letters + "~" + 8 hex digits
//   "abc:zz"                 -> "abc_zz~" + 8 hex digits   (":" names a stream)
//   "NUL", no prefix         -> "NUL~" + 8 hex digits      (a device)
//   "הפעלה" with "K "        -> "הפעלה~" + 8 hex digits    (would be the opener itself)
//   "K___~IYW", no prefix     -> "K___~IYW~" + 8 hex digits (may be another file's short name)
//
// Where another book of the list would take a marked stem as its own (the hashes of
// their names are alike), the marker carries the book's id too:
//
//   "a|b", id 3              -> "a_b~294C7DD6~3"           ("a_b0Bdsky" has that hash too)
//
// A name is marked when:
//   - it holds a byte Windows refuses in a file name (< > : " / \ | ? *, 0x00-0x1F):
//     "\" and "/" would lead into folders, ":" into a stream of another file;
//   - the stub's file name would be a device (NUL.exe, com1.exe: no prefix only);
//   - the stub's file name would be the opener's or the book list's, in any letter case;
//   - the stub's file name has the shape of an 8.3 short name (K___~IYW.exe: no prefix
//     only), which Windows may already give to another file of the folder;
//   - without the prefix, it begins with "K " (the opener would drop those two bytes);
//   - it is too long: a Linux file name holds 255 bytes of UTF-8, and a host on Windows
//     starts no program whose whole path is longer than 259 characters (UTF-16 units).
// A trailing dot or blank needs nothing: the stub's name ends in ".exe", so Windows
// keeps it.
//
// The room for the prefix is kept with or without the prefix, so the stem is the same
// either way. The opener finds the book of a marked stem by the hash and the kept text,
// wherever the stub was cut (opener/findbook.h). Names are Windows-1255 bytes: one byte
// is one UTF-16 unit on Windows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace booklist {

// The opener and the book list, as installed beside the stubs.
inline constexpr std::string_view kOpenerFileName = "K \xE4\xF4\xF2\xEC\xE4.exe"; // "K הפעלה.exe"
inline constexpr std::string_view kStubExtension = ".exe";

// The most UTF-8 bytes a stem may take: a Linux file name holds 255, less "K " and ".exe".
inline constexpr std::size_t kMaxStubStemBytes = 255 - 2 - 4;
// The most UTF-16 units of a stub's whole path that a host on Windows can start.
inline constexpr std::size_t kMaxStubPathUnits = 259;

// How many UTF-16 units a Windows-form folder (ending with "\") takes on the host: one
// per byte, and two more when it names no drive (the host sees it on a drive, Z: under
// Wine).
std::size_t hostFolderUnits(std::string_view windowsFolder);

// The stem of a book's stub in a folder of folderUnits units; nothing when even the
// shortest marked stem does not fit there.
std::optional<std::string> stubStem(std::string_view bookName, std::string_view stubPrefix, std::size_t folderUnits);

// The marked stem of a book whatever its name (for a name whose plain stub is taken by
// another book); nothing when it does not fit.
std::optional<std::string> markedStubStem(std::string_view bookName, std::size_t folderUnits);
// The same with the book's id in the marker; nothing when the id cannot stand in a stem
// (it must be 1 to 10 ASCII digits) or the stem does not fit.
std::optional<std::string> markedStubStem(std::string_view bookName, std::size_t folderUnits, std::string_view bookId);

// Whether a stem ends with a marker: "~" and eight hex digits (0-9, A-F), then perhaps
// "~" and the digits of an id.
bool isMarkedStem(std::string_view stem);

// The name hashes a marked stem may stand for: one for each way it reads as a marker
// ("~AAAAAAAA~12345678" reads both ways); none when it is not marked.
std::vector<std::uint32_t> markerHashes(std::string_view stem);

// Whether a marked stem, as the opener reads it from a stub's file name (one leading "K "
// already dropped), stands for the book of that name and id (the id counts only for a
// marker that carries one).
bool markedStemLeadsTo(std::string_view stem, std::string_view bookName, std::string_view bookId = {});

} // namespace booklist
