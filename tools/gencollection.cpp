// gen-collection: writes a collection of books (PDFs and thumbnails), its catalogue
// data.txt and its book list, either the bundled sample or a generated one of any size.
#include "collection.h"
#include "cover.h"
#include "jpegencode.h"
#include "options.h"
#include "pdfpage.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/linefile.h"
#include "platform/winpath.h"

#include <QGuiApplication>
#include <QHashSeed>

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Prefix for every message main writes to standard error.
constexpr const char *kProgram = "gen-collection";

// A Windows-form relative path ("17\04") as a native one ("17/04").
std::string nativeRelative(const std::string &windowsForm)
{
    // Subfolders are kept in Windows-1255 with backslashes. Converting to UTF-8 first leaves the
    // ASCII backslashes in place for the swap.
    std::string native = platform::win1255ToUtf8(windowsForm);
    for (char &c : native)
        if (c == '\\')
            c = '/';
    return native;
}

std::string parentFolder(const std::string &nativePath)
{
    // Making the path absolute first means a bare file name such as "data.txt" yields the current
    // directory rather than an empty parent for forceDirectories.
    return fs::absolute(fs::path(nativePath)).parent_path().string();
}

// Used only for the --list output, for example "327x425 baseline greyscale".
std::string thumbDescription(const tools::ThumbSpec &thumb)
{
    switch (thumb.state) {
    case tools::ThumbState::Missing:
        return "none";
    case tools::ThumbState::Corrupt:
        return "corrupt";
    case tools::ThumbState::Present:
        break;
    }
    std::string text = std::to_string(thumb.width) + 'x' + std::to_string(thumb.height);
    text += thumb.progressive ? " progressive" : " baseline";
    if (thumb.greyscale)
        text += " greyscale";
    return text;
}

// The thumbs folder is created before any write, so both files of a book land in existing folders.
// Every book gets a PDF. A Missing thumbnail writes no JPEG. A Corrupt one is encoded in full and
// then cut. Building the cover from the id and the run's seed makes a rerun write the same
// picture.
void writeBookFiles(const std::vector<tools::Book> &books, const std::string &booksFolder, std::uint64_t seed)
{
    for (const tools::Book &book : books) {
        const std::string folder = booksFolder + '/' + nativeRelative(book.subfolder);
        const std::string stem = std::to_string(book.id);
        platform::forceDirectories(folder + "/thumbs");
        platform::writeFileAtomically(folder + '/' + stem + ".pdf", tools::renderBookPdf(book));

        const tools::ThumbSpec &thumb = book.thumb;
        if (thumb.state == tools::ThumbState::Missing)
            continue;
        const tools::Cover cover(book.id, thumb.width, thumb.height, seed);
        std::string jpeg = tools::encodeCoverJpeg(cover, {thumb.progressive, thumb.greyscale});
        if (thumb.state == tools::ThumbState::Corrupt)
            jpeg = tools::cutInsideHeaders(jpeg);
        platform::writeFileAtomically(folder + "/thumbs/" + stem + ".jpg", jpeg);
    }
}

int run(const tools::Options &options)
{
    // A given --count, even 0, selects generated books; only an absent count falls back to the
    // sample.
    const std::vector<tools::Book> books =
        options.count ? tools::generatedBooks(*options.count, options.seed) : tools::sampleBooks(options.seed);

    std::string booksFolder;
    // An empty folder stays empty. parseOptions allows that only with --no-files and a folder
    // text, so the empty value is not used for files.
    if (!options.booksFolder.empty())
        booksFolder = fs::absolute(fs::path(options.booksFolder)).lexically_normal().string();
    // Trailing slashes are removed so paths joined with '/' do not double them, while a lone "/"
    // root is kept by the size > 1 test.
    while (booksFolder.size() > 1 && booksFolder.back() == '/')
        booksFolder.pop_back();

    if (options.writeBookFiles) {
        // The PDF writer needs a GUI application for its fonts, never a display.
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        // The PDF writer emits its fonts in hash order; a fixed seed keeps the bytes the same.
        QHashSeed::setDeterministicGlobalSeed();
        // QGuiApplication takes argc by reference and a mutable char**. Both live on this stack
        // frame until after writeBookFiles, as does the application itself.
        int argc = 1;
        char name[] = "gen-collection";
        char *argv[] = {name, nullptr};
        const QGuiApplication application(argc, argv);
        platform::forceDirectories(booksFolder);
        writeBookFiles(books, booksFolder, options.seed);
    }

    std::string catalogueFolder;
    if (options.booksFolderText) {
        catalogueFolder = platform::utf8ToWin1255(*options.booksFolderText);
    } else {
        catalogueFolder = platform::toWindowsPath(booksFolder);
        if (catalogueFolder.empty() || catalogueFolder.back() != '\\')
            catalogueFolder += '\\';
    }
    // The catalogue's folder is created first, so --data may point into a folder that does not
    // exist yet.
    platform::forceDirectories(parentFolder(options.dataFile));
    platform::writeLineFile(options.dataFile, {tools::catalogueLines(books, catalogueFolder), {}});

    if (options.bookListFile) {
        const std::string listFolder = options.bookListFolderText ? platform::utf8ToWin1255(*options.bookListFolderText)
                                                                  : std::string(tools::kShippedBookListFolder);
        platform::forceDirectories(parentFolder(*options.bookListFile));
        platform::writeLineFile(*options.bookListFile, {tools::bookListLines(books, listFolder), {}});
    }

    // Titles and subfolders are converted to UTF-8 for the terminal; the files on disk keep the
    // code page bytes.
    if (options.listBooks)
        for (const tools::Book &book : books)
            std::cout << book.id << '\t' << platform::win1255ToUtf8(book.subfolder) << '\t'
                      << thumbDescription(book.thumb) << '\t' << platform::win1255ToUtf8(book.title) << '\n';
    return 0;
}

} // namespace

// Exit code 0 means success or help, 2 means the command line was rejected (with usage), and 1
// means run threw.
int main(int argc, char **argv)
{
    const tools::ParsedOptions parsed = tools::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        // No options and no error is how parseOptions reports --help.
        if (parsed.error.empty()) {
            std::cout << tools::usageText();
            return 0;
        }
        std::cerr << kProgram << ": " << parsed.error << "\n\n" << tools::usageText();
        return 2;
    }
    try {
        return run(*parsed.options);
    } catch (const std::exception &error) {
        std::cerr << kProgram << ": " << error.what() << '\n';
        return 1;
    }
}
