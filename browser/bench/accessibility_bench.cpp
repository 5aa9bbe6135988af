// What a screen reader waits for, with 40000 books: the time the book list's accessible
// interface takes to answer its row count and its current row, and the time a refill of
// the list takes, each for the list as it is (a one-column table) and for the plain list
// view it was, on Qt's offscreen platform.
//
//   accessibility_bench [books]     (default 40000)
#include "browser/bench/benchapplication.h"
#include "browser/bench/benchtimer.h"
#include "browser/core/datafile.h"
#include "browser/qt/booklistmodel.h"
#include "platform/files.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QListView>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

using browser::bench::medianMicroseconds;

std::string madeUpCatalogue(int books)
{
    std::string bytes = "\\tmp\\books\\\r\n";
    for (int k = 0; k < books; ++k)
        bytes += std::to_string(100000 + k) + "\t\xF1\xF4\xF8 " + std::to_string(k) + "\ts\t\xEE\xF9\xE4 "
            + std::to_string(k % 97) + "\r\n";
    return bytes;
}

double millisecondsOnce(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
    double refill = 0;      // us, median
    double firstAnswer = 0; // ms, the first question after the list got its rows
    double answer = 0;      // us, median of the questions asked again
    int rows = 0;
    QString current;
};

// The list's rows refilled and asked for by a screen reader: how many rows, which one is
// current and what it says.
Figures measure(QAbstractItemView &list, browser::qt::BookListModel &model, std::vector<std::int32_t> &rows, int books)
{
    Figures figures;
    list.setModel(&model);
    list.resize(669, 383);
    list.show();
    QCoreApplication::processEvents();
    figures.refill = medianMicroseconds(15, [&] {
        rows.resize(static_cast<size_t>(books));
        std::iota(rows.begin(), rows.end(), 0);
        model.refill();
        list.selectionModel()->setCurrentIndex(model.index(5, 0), QItemSelectionModel::NoUpdate);
        QCoreApplication::processEvents();
    });
    list.setFocus();
    auto ask = [&] {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&list);
        QAccessibleTableInterface *table = face->tableInterface();
        figures.rows = table ? table->rowCount() : face->childCount();
        QAccessibleInterface *current = face->focusChild();
        figures.current = current ? current->text(QAccessible::Name) : QString();
    };
    figures.firstAnswer = millisecondsOnce(ask);
    figures.answer = medianMicroseconds(15, ask);
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    const browser::bench::BenchApplication application(argv);
    const int books = argc > 1 ? std::stoi(argv[1]) : 40000;
    const std::string path = (std::filesystem::temp_directory_path() / "kelidor-accessibility-bench.txt").string();
    platform::writeFileAtomically(path, madeUpCatalogue(books));
    browser::DataFile data(path);

    std::vector<std::int32_t> tableRows, listRows;
    browser::qt::BookListModel tableModel(data.catalogue(), tableRows);
    browser::qt::BookListModel listModel(data.catalogue(), listRows);
    browser::qt::BookListView table;
    QListView list; // the list view the book list was before
    list.setUniformItemSizes(true);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);

    const Figures now = measure(table, tableModel, tableRows, books);
    const Figures before = measure(list, listModel, listRows, books);

    std::printf("books: %d\n", books);
    std::printf("screen reader asks the row count and the current row (goal under 50 ms):\n");
    std::printf("  table, first question:  %10.2f ms  (%d rows, current \"%s\")\n", now.firstAnswer, now.rows,
                now.current.toUtf8().constData());
    std::printf("  table, asked again:     %10.0f us\n", now.answer);
    std::printf("  list view, first:       %10.2f ms  (%d rows, current \"%s\")\n", before.firstAnswer, before.rows,
                before.current.toUtf8().constData());
    std::printf("  list view, asked again: %10.0f us\n", before.answer);
    std::printf("refill of all rows, current row set (goal: no slower):\n");
    std::printf("  table:                  %10.0f us\n", now.refill);
    std::printf("  list view (before):     %10.0f us\n", before.refill);
    return 0;
}
