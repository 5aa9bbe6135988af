// Search (exact and flexible), the index of the catalogue's words that the flexible
// search ranks from, the list refresh after a search, locate-as-you-type and the thumbnail
// preview, each set against the floor of the same work.
//
//   search_bench [data.txt]
//
// Without a file a 40000-book catalogue is made up; the generated one is better:
//   gen-collection --books /tmp/b --data /tmp/data.txt --count 40000 --no-files
#include "browser/bench/benchapplication.h"
#include "browser/bench/benchtimer.h"
#include "browser/core/datafile.h"
#include "browser/core/locate.h"
#include "browser/core/rankedsearch.h"
#include "browser/core/search.h"
#include "browser/qt/booklistmodel.h"
#include "browser/qt/browserwindow.h"
#include "browser/qt/preview.h"
#include "browser/qt/thumbnail.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/qt/messages.h"
#include "platform/qt/qtext.h"
#include "platform/winpath.h"
#include "tests/support/jpegfixture.h"

#include <QLineEdit>
#include <QListView>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

namespace {

using browser::bench::medianMicroseconds;

// The generator has a fixed seed of 1, so the titles are the same on every run. Each title has 2 +
// random() % 5 words, that is 2 to 6. The titles are sorted before ids are handed out, so the file
// lists them in byte order with ids 10000 upward. Every word is ASCII, and every author is the
// plain "Author".
std::string madeUpCatalogue(int books)
{
    const char *words[] = {"Annual",  "Bible",   "Commentary", "Essays",  "Hebrew",     "Index", "Law", "Medieval",
                           "Midrash", "Studies", "Texts",      "Journal", "Literature", "Vol.2", "of",  "Talmud"};
    std::mt19937 random(1);
    std::vector<std::string> titles;
    for (int k = 0; k < books; ++k) {
        std::string title;
        for (size_t w = 0, n = 2 + random() % 5; w < n; ++w)
            title += std::string(w ? " " : "") + words[random() % 16];
        titles.push_back(title);
    }
    std::sort(titles.begin(), titles.end());
    std::string bytes = "\\tmp\\books\\\r\n";
    for (int k = 0; k < books; ++k)
        bytes += std::to_string(10000 + k) + '\t' + titles[size_t(k)] + '\t' + std::to_string(k % 97) + "\tAuthor\r\n";
    return bytes;
}

// Something like a book cover: gradients and fine detail, so the picture costs what a
// real one does to decode.
QImage coverPicture(QSize size)
{
    // Red rises across the width and green down the height. Blue is a checker of 7 by 5 pixel
    // cells, 0 or 160, to which 0..47 of seeded noise is added. The largest value is therefore 160
    // + 47 = 207, which stays within one byte.
    QImage picture(size, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random() % 48);
            line[x] = qRgb((x * 255 / size.width() + noise) % 256, (y * 255 / size.height() + noise) % 256,
                           ((x / 7 + y / 5) % 2) * 160 + noise);
        }
    }
    // The text is drawn at a pixel size of one twelfth of the height (400 / 12 = 33 for the small
    // picture), word-wrapped and centred.
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size.height() / 12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Annual Commentary Vol. 2"));
    return picture;
}

// show does nothing, so any message the window raises during the timed work is dropped and never
// shown.
class SilentMessenger final : public platform::qt::Messenger {
public:
    void show(const QString &, const QString &, platform::MessageIcon) override {}
};

// cutSearchText must yield at least one piece, since pieces[0] is read. The callers pass two
// words. The floor is one memmem scan of that first piece over every title. The exact search
// (findEntries) and the ranked one (rankedSearch) are each printed as a multiple of it.
void searchFigures(const browser::Catalogue &catalogue, const browser::SearchIndex &index, const std::string &words)
{
    const auto pieces = browser::cutSearchText(words);
    volatile size_t sink = 0;
    const double floor = medianMicroseconds(51, [&] {
        size_t hits = 0;
        for (int k = 0; k < catalogue.entryCount(); ++k) {
            const std::string_view title = catalogue.title(k);
            hits += memmem(title.data(), title.size(), pieces[0].data(), pieces[0].size()) != nullptr;
        }
        sink = sink + hits;
    });
    size_t found = 0;
    const double search = medianMicroseconds(
        51, [&] { found = browser::findEntries(catalogue, words, browser::SearchField::Titles).size(); });
    std::printf("search \"%s\" in titles, %zu found:\n", platform::win1255ToUtf8(words).c_str(), found);
    std::printf("  floor, one memmem pass of the first word: %8.0f us\n", floor);
    std::printf("  two-word search:                          %8.0f us  (%.2fx the floor, goal 2x)\n", search,
                search / floor);
    size_t foundFlexible = 0;
    const double flexible = medianMicroseconds(
        51, [&] { foundFlexible = browser::rankedSearch(index, words, browser::SearchField::Titles).size(); });
    const std::string label = "  flexible two-word search, " + std::to_string(foundFlexible) + " found:";
    std::printf("%-44s%8.0f us  (%.2fx the floor, goal 2x)\n", label.c_str(), flexible, flexible / floor);
}

// Splits on single blanks and drops the empty runs between repeated blanks. For "a  b": start 0 to
// end 1 gives "a"; start 2 to end 2 gives nothing; start 3 to end 4 gives "b". find returns npos
// at the end, which is clamped to the size, so the last word is kept too.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start)
            words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// True only for a word of at least minimum bytes in which every byte is 0xE0 or above. An empty
// word passes only when minimum is 0.
bool hebrewWord(std::string_view word, size_t minimum)
{
    return word.size() >= minimum
        && std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
}

// The ranked flexible search: the index against the catalogue's load and text, each kind
// of query against one memmem pass of its first word over the titles.
void rankedFigures(const std::string &path, const browser::Catalogue &catalogue)
{
    // Both the load and the build construct a fresh object each run. The index's build time is
    // printed as a multiple of the load, and its size as a multiple of the data file's size.
    const double load = medianMicroseconds(11, [&] { browser::DataFile again(path); });
    const double build = medianMicroseconds(11, [&] { browser::SearchIndex again(catalogue); });
    const browser::SearchIndex index(catalogue);
    const auto textBytes = std::filesystem::file_size(path);
    std::printf("ranked search: the index of %d titles and authors:\n", catalogue.entryCount());
    std::printf("  catalogue load (read, cut, other names):  %8.0f us\n", load);
    std::printf("  build the index:                          %8.0f us  (%.2fx the load, goal 2x)\n", build,
                build / load);
    std::printf("  index (%d distinct words):             %8zu bytes  (%.2fx data.txt, goal 4x)\n", index.wordCount(),
                index.bytes(), double(index.bytes()) / double(textBytes));

    // Queries made from the catalogue itself, so that each finds what it means.
    const int middle = catalogue.entryCount() / 2;
    std::string twoWords, acronym, typo, titleAndAuthor, sevenPieces;
    // The scan starts at the middle entry and stops once the two-word, acronym and typo queries
    // are all found. Because their tests match, the two-word and acronym queries come from the
    // same first pair of qualifying words.
    for (int k = middle; k < catalogue.entryCount() && (twoWords.empty() || acronym.empty() || typo.empty()); ++k) {
        const auto words = wordsOf(catalogue.title(k));
        for (size_t w = 0; w + 1 < words.size(); ++w) {
            if (twoWords.empty() && hebrewWord(words[w], 2) && hebrewWord(words[w + 1], 2))
                twoWords = words[w] + ' ' + words[w + 1];
            // The acronym is the first byte of each of the two words joined by a '"'; for first
            // bytes X and Y it is X"Y.
            if (acronym.empty() && hebrewWord(words[w], 2) && hebrewWord(words[w + 1], 2))
                acronym = words[w].substr(0, 1) + '"' + words[w + 1].substr(0, 1);
        }
        for (const std::string &word : words)
            if (typo.empty() && hebrewWord(word, 5)) {
                // Only words of at least five bytes are used, so index 2 always exists.
                typo = word;
                typo[2] = typo[2] == '\xE3' ? '\xF8' : '\xE3'; // one letter replaced: ד, or ר for ד
            }
    }
    // Pairs the first title word with the last author word, each at least three bytes all at or
    // above 0xE0. In the made-up catalogue every word and author is ASCII, so this query and the
    // two above stay empty and are skipped below; they need a data.txt with such words.
    for (int k = middle; k < catalogue.entryCount() && titleAndAuthor.empty(); ++k) {
        const auto title = wordsOf(catalogue.title(k)), author = wordsOf(catalogue.author(k));
        if (!title.empty() && !author.empty() && hebrewWord(title[0], 3) && hebrewWord(author.back(), 3))
            titleAndAuthor = title[0] + ' ' + author.back();
    }
    // This longest title is chosen by word count, and the strict > keeps the first one on ties.
    // Its first seven words, or fewer if it has fewer, make the seven-pieces query.
    int longest = 0;
    for (int k = 0; k < catalogue.entryCount(); ++k)
        if (wordsOf(catalogue.title(k)).size() > wordsOf(catalogue.title(longest)).size())
            longest = k;
    const auto longWords = wordsOf(catalogue.title(longest));
    for (size_t w = 0; w < longWords.size() && w < 7; ++w)
        sevenPieces += (w ? " " : "") + longWords[w];

    // goal is the ratio to the floor that is printed beside each result.
    struct Query {
        const char *kind;
        std::string text;
        double goal;
    };
    const Query queries[] = {
        {"two-word title", twoWords, 4},         {"acronym", acronym, 4},          {"typo", typo, 10},
        {"title and author", titleAndAuthor, 4}, {"seven pieces", sevenPieces, 4},
    };
    for (const Query &q : queries) {
        // An empty query means the catalogue had no words of the kind it needs.
        if (q.text.empty())
            continue;
        // The query is non-empty here and the acronym has no blank, so wordsOf yields at least one
        // word.
        const std::string first = wordsOf(q.text).front();
        volatile size_t sink = 0;
        const double floor = medianMicroseconds(31, [&] {
            size_t hits = 0;
            for (int k = 0; k < catalogue.entryCount(); ++k) {
                const std::string_view title = catalogue.title(k);
                hits += memmem(title.data(), title.size(), first.data(), first.size()) != nullptr;
            }
            sink = sink + hits;
        });
        size_t found = 0;
        const double ranked = medianMicroseconds(
            31, [&] { found = browser::rankedSearch(index, q.text, browser::SearchField::Titles).size(); });
        std::printf("  %-17s \"%s\", %zu found:\n", q.kind, platform::win1255ToUtf8(q.text).c_str(), found);
        std::printf("    floor, one memmem pass of the first word: %8.0f us\n", floor);
        std::printf("    ranked search:                            %8.0f us  (%.2fx the floor, goal %.0fx)\n", ranked,
                    ranked / floor, q.goal);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    const browser::bench::BenchApplication application(argv);
    const auto work = std::filesystem::temp_directory_path() / "kelidor-search-bench";
    // The working folder holds the made-up data file, the preview's books and its catalogue. It is
    // removed at the end.
    std::filesystem::create_directories(work);

    std::string path;
    if (argc > 1) {
        path = argv[1];
    } else {
        path = (work / "data.txt").string();
        platform::writeFileAtomically(path, madeUpCatalogue(40000));
    }
    browser::DataFile data(path);
    const browser::Catalogue &catalogue = data.catalogue();
    std::printf("catalogue: %s, %d entries\n\n", path.c_str(), catalogue.entryCount());
    rankedFigures(path, catalogue);
    // This index is built once here and shared by both calls to searchFigures.
    const browser::SearchIndex index(catalogue);

    // Two words of a title from the middle, and the last two words of the longest title.
    const auto middleWords = wordsOf(catalogue.title(catalogue.entryCount() / 2));
    // A search needs two words; with fewer the middle-title figures are skipped.
    if (middleWords.size() >= 2)
        searchFigures(catalogue, index, middleWords[0] + ' ' + middleWords[1]);
    // Here "longest" means the most bytes, unlike in rankedFigures where it meant the most words.
    // Its last two words are searched in reverse order.
    int longest = 0;
    for (int k = 0; k < catalogue.entryCount(); ++k)
        if (catalogue.title(k).size() > catalogue.title(longest).size())
            longest = k;
    const std::string longTitle(catalogue.title(longest));
    const auto longWords = wordsOf(longTitle);
    if (longWords.size() >= 2)
        searchFigures(catalogue, index, longWords[longWords.size() - 1] + ' ' + longWords[longWords.size() - 2]);

    // The whole search in the window: search, list refill, first row current, its preview.
    {
        SilentMessenger messenger;
        // The window gets the silent messenger and default values for its other services.
        browser::qt::BrowserWindow window(data, browser::qt::BrowserWindowServices{messenger, {}});
        window.show();
        // The window's search box is found by its object name "Edit2".
        auto *searchBox = window.findChild<QLineEdit *>(QStringLiteral("Edit2"));
        // A search for a single blank finds every entry, the same query used for the list below.
        searchBox->setText(platform::qt::toQString(" "));
        const double all = medianMicroseconds(31, [&] { window.search(); });
        // If the middle title had no words, "a" is searched instead.
        searchBox->setText(platform::qt::toQString(middleWords.empty() ? std::string("a") : middleWords[0]));
        const double one = medianMicroseconds(31, [&] { window.search(); });
        std::printf("search in the window (search, refill, first row current, preview):\n");
        std::printf("  every entry found (\" \"):                  %8.0f us\n", all);
        // After the last timed search the model holds that search's hits, so rowCount is the
        // number of entries found.
        std::printf("  one word (%d found):                       %8.0f us\n", window.listModel().rowCount(), one);
    }

    // The list after a search that found every entry: one model reset, the first row
    // current, the rows laid out and the visible ones painted.
    {
        const auto everything = browser::findEntries(catalogue, " ", browser::SearchField::Titles);
        std::vector<std::int32_t> rows;
        browser::qt::BookListModel model(catalogue, rows);
        QListView list;
        list.setUniformItemSizes(true);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The list is the delegate's parent, so the list owns and deletes it.
        list.setItemDelegate(new browser::qt::BookRowDelegate(&list));
        list.setLayoutDirection(Qt::RightToLeft);
        list.resize(737, 393);
        list.setModel(&model);
        list.show();
        QCoreApplication::processEvents(); // exposed, so that a repaint paints
        rows = everything;
        // One untimed refill first, so the timed runs start from a list that is already filled.
        model.refill();
        // Making the first row current lays the rows out (the list scrolls to it).
        const double reset = medianMicroseconds(31, [&] {
            // rows is set again on each run, so every run refills from the same full result.
            rows = everything;
            model.refill();
            list.selectionModel()->setCurrentIndex(model.index(0), QItemSelectionModel::NoUpdate);
        });
        const double painted = medianMicroseconds(31, [&] {
            rows = everything;
            // The only difference from the run above is the synchronous repaint, so the two
            // results differ by the painting of the visible rows.
            model.refill();
            list.selectionModel()->setCurrentIndex(model.index(0), QItemSelectionModel::NoUpdate);
            list.viewport()->repaint();
        });
        std::printf("\nlist refresh, %zu results:\n", everything.size());
        std::printf("  model reset + first row current (laid out): %8.0f us  (goal 5000 us)\n", reset);
        std::printf("  the same + visible rows painted:            %8.0f us\n", painted);
    }

    // locateTitle on every prefix of the longest title.
    {
        // Each timing runs 2000 locates and takes the median of 5; dividing by 2000 gives
        // microseconds per call. Every prefix of the longest title, from one byte to all of it, is
        // measured.
        const int repeats = 2000;
        std::vector<double> perPrefix;
        volatile int sink = 0;
        for (size_t length = 1; length <= longTitle.size(); ++length) {
            const std::string_view prefix(longTitle.data(), length);
            perPrefix.push_back(medianMicroseconds(5,
                                                   [&] {
                                                       // The result goes into the volatile sink, with 0
                                                       // when nothing is found, so the calls cannot be
                                                       // optimised away.
                                                       for (int i = 0; i < repeats; ++i)
                                                           sink = sink
                                                               + browser::locateTitle(catalogue, prefix).value_or(0);
                                                   })
                                / repeats);
        }
        std::printf("\nlocate on every prefix of \"%s\" (%zu prefixes):\n", platform::win1255ToUtf8(longTitle).c_str(),
                    perPrefix.size());
        std::printf("  mean %.3f us, worst %.3f us per prefix  (goal 10 us)\n",
                    std::accumulate(perPrefix.begin(), perPrefix.end(), 0.0) / double(perPrefix.size()),
                    *std::max_element(perPrefix.begin(), perPrefix.end()));
    }

    // The preview on a thumbnail's size and on a large picture, against libjpeg decoding
    // the whole picture at its own size, and against libjpeg decoding every scan at the
    // preview's scale (a progressive picture's preview decodes only the scans it shows).
    {
        // The preview area is 327 by 425. Each picture is timed against a full-size decode, a full
        // decode then stretch, and a decode of every scan at the preview's scale.
        const QSize area(327, 425);
        struct Picture {
            const char *name = nullptr;
            QSize size;
            testsupport::JpegKind kind{};
        };
        const Picture pictures[] = {
            {"300 x 400 baseline", {300, 400}, testsupport::JpegKind::Baseline},
            {"3000 x 4000 baseline", {3000, 4000}, testsupport::JpegKind::Baseline},
            {"3000 x 4000 progressive", {3000, 4000}, testsupport::JpegKind::Progressive},
        };
        // A window over a two-book catalogue, so that the preview on a click runs whole: path, read,
        // decode, stretch and paint.
        const std::string books = (work / "books").string();
        std::filesystem::create_directories(work / "books" / "s" / "thumbs");
        // The folder line is the books folder in Windows form with a trailing backslash, followed
        // by one book with id 1 and subfolder s. That matches the thumbnail written at
        // books/s/thumbs/1.jpg.
        platform::writeFileAtomically((work / "data.txt.preview").string(),
                                      platform::toWindowsPath(books) + "\\\r\n1\tone\ts\ta\r\n");
        browser::DataFile previewData((work / "data.txt.preview").string());
        SilentMessenger messenger;
        browser::qt::BrowserWindow window(previewData, browser::qt::BrowserWindowServices{messenger, {}});
        window.show();
        const std::string thumbnail = (work / "books" / "s" / "thumbs" / "1.jpg").string();
        std::printf("\npreview in a %d x %d area:\n", area.width(), area.height());
        for (const Picture &picture : pictures) {
            // The same thumbnail file is overwritten for each picture, so the window's preview
            // reads whichever picture was written last.
            platform::writeFileAtomically(thumbnail,
                                          testsupport::encodeJpeg(coverPicture(picture.size), picture.kind, 90));
            // Large pictures get 11 runs instead of 101 to keep the benchmark short.
            const int runs = picture.size.width() > 1000 ? 11 : 101;
            // Called without an area, readJpegFile decodes the whole picture at its own size,
            // which is the baseline for the ratios below.
            const double fullDecode = medianMicroseconds(runs, [&] { browser::qt::readJpegFile(thumbnail); });
            const double fullAndStretch = medianMicroseconds(runs, [&] {
                QImage preview;
                browser::qt::drawStretched(preview, browser::qt::readJpegFile(thumbnail).image, area);
            });
            const double showPreview = medianMicroseconds(runs, [&] { window.presenter().showPreview(); });
            // The size readJpegFile gives when asked for the area shows the scale it chose. If a
            // 3000-pixel-wide picture came back 375 wide, the eighths would be 375 * 8 / 3000 = 1.
            // The integer division drops any remainder.
            const auto scaled = browser::qt::readJpegFile(thumbnail, area).image.size();
            // The scale the preview chose, in eighths.
            const int eighths = scaled.width() * 8 / picture.size.width();
            // decodeEveryScan decodes all scans at that scale, to set against the preview, which
            // decodes only the scans it shows.
            const double everyScan = medianMicroseconds(
                runs, [&] { testsupport::decodeEveryScan(platform::readWholeFile(thumbnail), eighths); });
            std::printf("  %s (%zu bytes):\n", picture.name, std::filesystem::file_size(thumbnail));
            std::printf("    libjpeg full-size decode:           %8.0f us\n", fullDecode);
            std::printf("    full-size decode, then stretched:   %8.0f us\n", fullAndStretch);
            std::printf("    libjpeg %d/8 decode of every scan:   %8.0f us  (%.2fx the full-size decode)\n", eighths,
                        everyScan, everyScan / fullDecode);
            std::printf("    preview on click (decoded at %4d x %4d):%8.0f us  (%.2fx the full-size decode)\n",
                        scaled.width(), scaled.height(), showPreview, showPreview / fullDecode);
        }
    }
    // Removes the working folder, including the made-up data.txt, the preview's books and its
    // catalogue.
    std::filesystem::remove_all(work);
    return 0;
}
