// A step of the setup program, run from its temporary folder and never installed: writes
// the sample collection's data files with their first line naming where the setup puts the
// sample on this machine. NSIS writes no Windows-1255, and the data files are
// Windows-1255 text; this writes them with the programs' own codec and line-file rules.
//
//   samplelists.exe <books folder> <template> <output> [<template> <output> ...]
//
// Every template is a data file whose first line is replaced by the books folder with a
// backslash after it (the folder is given without one: a backslash before the closing
// quote would escape it). Exit code 0: written; 2: the folder's name cannot be written in
// Windows-1255 (the setup then tries another folder); 1: a file could not be read or
// written; 3: wrong arguments.
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/linefile.h"

#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>

namespace {

std::u16string text(const wchar_t *argument)
{
    const std::wstring_view view(argument);
    return std::u16string(view.begin(), view.end());
}

// The arguments as UTF-16, the program's own name left out.
std::vector<std::u16string> arguments()
{
    int count = 0;
    wchar_t **list = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::u16string> result;
    for (int i = 1; list && i < count; ++i)
        result.push_back(text(list[i]));
    if (list)
        LocalFree(list);
    return result;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::vector<std::u16string> given = arguments();
    if (given.size() < 3 || given.size() % 2 == 0 || given[0].empty())
        return 3;
    std::u16string folder = given[0];
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.pop_back();
    folder += u'\\';
    // Lossless only when every character has its byte: then the way back gives it again.
    const std::string booksFolder = platform::utf16ToWin1255(folder);
    if (platform::win1255ToUtf16(booksFolder) != folder)
        return 2;
    try {
        for (size_t i = 1; i + 1 < given.size(); i += 2) {
            platform::LineText list = platform::readLineFile(platform::utf16ToUtf8(given[i]));
            if (list.lines.empty())
                list.lines.emplace_back();
            list.lines.front() = booksFolder;
            platform::writeLineFile(platform::utf16ToUtf8(given[i + 1]), list);
        }
    } catch (const platform::FileError &) {
        return 1;
    }
    return 0;
}
