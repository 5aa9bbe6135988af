// How long the opener takes from its start to the moment it starts xdg-open, with a
// 40000-book list, side by side with a baseline that only reads the same file and
// starts the same stand-in:  sh -c 'cat LIST >/dev/null; exec STANDIN PATH'.
//
//   opener_bench [runs]        (default 200 runs of each, interleaved)
#include "booklist/booklist.h"
#include "booklist/collection.h"

#include "platform/codec.h"
#include "tools/collection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

long long monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Gives an empty string while the file is missing or empty, which timeToStandIn takes as "not yet
// recorded".
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program with the environment and waits for it; the stand-in's record gives
// the moment xdg-open started. Returns that moment less the moment of the start.
long long timeToStandIn(const std::vector<std::string> &command, const std::vector<std::string> &environment,
                        const fs::path &record)
{
    fs::remove(record);
    std::vector<char *> argv;
    for (const auto &part : command)
        argv.push_back(const_cast<char *>(part.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const auto &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    // The start is taken before fork, so the cost of forking and exec is part of both the baseline
    // and the opener's time.
    const long long start = monotonicNow();
    const pid_t child = fork();
    if (child == 0) {
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve fails. _exit skips the parent's copied stdio buffers and exit
        // handlers, and the missing record then ends the bench.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::string line;
    // waitpid covers only the direct child. The loop allows up to 5000 × 200 µs, about one second,
    // for the record to appear.
    for (int i = 0; i < 5000 && (line = readFile(record)).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (line.empty()) {
        std::fprintf(stderr, "no record from %s\n", command[0].c_str());
        std::exit(1);
    }
    // atoll reads the leading moment and stops at the space before the argument.
    return std::atoll(line.c_str()) - start;
}

struct Figures {
    double median, mean, p10, p90;
};

Figures summarize(std::vector<long long> samples)
{
    // samples is taken by value, so sorting leaves the caller's vector unchanged.
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (auto sample : samples)
        sum += static_cast<double>(sample);
    // The index is truncated from fraction × (n − 1) and the result is given in milliseconds. With
    // 200 samples, p90 is index 179 (179.1 truncated) and the median is index 99.
    const auto at = [&](double fraction) {
        return static_cast<double>(samples[static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1))])
            / 1e6;
    };
    return {at(0.5), sum / static_cast<double>(samples.size()) / 1e6, at(0.1), at(0.9)};
}

void print(const char *what, const Figures &figures)
{
    std::printf("%-40s median %7.2f ms   mean %7.2f ms   p10 %7.2f ms   p90 %7.2f ms\n", what, figures.median,
                figures.mean, figures.p10, figures.p90);
}

} // namespace

int main(int argc, char **argv)
{
    // At least one run, since summarize indexes into the samples and divides by their count.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const fs::path root = fs::temp_directory_path() / ("kelidor-opener-bench-" + std::to_string(getpid()));
    const fs::path kit = root / "kit", books = root / "media" / "PDFS", bin = root / "bin";
    const fs::path record = root / "record";
    fs::create_directories(kit);
    fs::create_directories(bin);
    fs::create_directories(root / "wine" / "dosdevices");
    fs::create_directories(books);
    fs::create_directory_symlink(root / "media", root / "wine" / "dosdevices" / "g:");
    fs::copy_file(BOOK_PROGRAM, kit / "K הפעלה.exe");
    fs::copy_file(TESSUM_PROGRAM, kit / "tessum.exe");
    fs::copy_file(STANDIN_PROGRAM, bin / "xdg-open");

    // A generated collection's list: realistic Hebrew titles as book names, sorted.
    const auto listLines = tools::bookListLines(tools::generatedBooks(40000, 1255), "G:\\PDFS\\");
    std::string list;
    std::vector<std::string> names;
    std::vector<std::string> bookLines;
    // Every line goes into the file, but the first one is not taken as a book, so it is left out
    // of names and bookLines.
    for (const auto &line : listLines) {
        list += line + "\r\n";
        if (&line != &listLines.front()) {
            names.emplace_back(booklist::bookNameOf(line));
            bookLines.push_back(line);
        }
    }
    // The opener hands xdg-open only a file that is there: the books the runs open get one.
    const auto placeBook = [&](size_t index) {
        const booklist::BookLine book = booklist::splitBookLine(bookLines[index]);
        std::string relative = booklist::bookPdfPath("", book.subfolder, book.id);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const fs::path pdf = books / platform::win1255ToUtf8(relative);
        fs::create_directories(pdf.parent_path());
        std::ofstream(pdf, std::ios::binary) << "%PDF-1.4\n";
    };
    const fs::path listPath = kit / "K נתונים.txt";
    std::ofstream(listPath, std::ios::binary) << list;

    const std::vector<std::string> environment = {"PATH=" + bin.string() + ":/usr/bin:/bin", "HOME=" + root.string(),
                                                  "WINEPREFIX=" + (root / "wine").string(),
                                                  "KELIDOR_STANDIN_RECORD=" + record.string(), "LANG=C.UTF-8"};

    // One stub, for the whole road from the host library's start of a stub.
    const auto &stubBook = names[names.size() / 3];
    placeBook(names.size() / 3);
    for (int run = 0; run < runs; ++run)
        placeBook((static_cast<size_t>(run) * 7919) % names.size());
    const fs::path stubCopy = kit / ("K " + platform::win1255ToUtf8(stubBook) + ".exe");
    fs::copy_file(TESSUM_PROGRAM, stubCopy);

    std::vector<long long> baseline, opener, stubToViewer;
    std::string lastOpened;
    for (int run = 0; run < runs; ++run) {
        // A stride of 7919 modulo the count spreads the books over the list. Run 1 opens index
        // 7919, run 2 index 15838, and run 6 index 47514 mod 40000 = 7514.
        const auto &name = names[(static_cast<size_t>(run) * 7919) % names.size()];
        const fs::path stub = kit / ("K " + platform::win1255ToUtf8(name) + ".exe");
        const std::string pdf = (books / std::to_string(run)).string() + ".pdf";
        baseline.push_back(timeToStandIn(
            {"/bin/sh", "-c",
             "cat '" + listPath.string() + "' >/dev/null; exec '" + (bin / "xdg-open").string() + "' '" + pdf + "'"},
            environment, record));
        // The opener is given the stub's path as its argument, as a stub would give it.
        opener.push_back(timeToStandIn({(kit / "K הפעלה.exe").string(), stub.string()}, environment, record));
        // The record holds the moment, a space and the opened path; only the path is printed.
        lastOpened = readFile(record);
        stubToViewer.push_back(timeToStandIn({stubCopy.string()}, environment, record));
    }

    std::printf("book list: %zu books, %zu bytes; %d runs of each, interleaved\n", names.size(), list.size(), runs);
    std::printf("last opened: %s", lastOpened.substr(lastOpened.find(' ') + 1).c_str());
    const Figures base = summarize(baseline), own = summarize(opener);
    print("baseline (sh, cat, exec stand-in)", base);
    print("book (start to xdg-open)", own);
    // Compares the medians of the opener and the baseline against the goal printed beside them.
    std::printf("ratio of medians: %.2f (goal: at most 2)\n", own.median / base.median);
    print("tessum + book (stub start to xdg-open)", summarize(stubToViewer));
    std::printf("sizes: book %ju bytes, tessum %ju bytes (stripped)\n",
                static_cast<std::uintmax_t>(fs::file_size(BOOK_PROGRAM)),
                static_cast<std::uintmax_t>(fs::file_size(TESSUM_PROGRAM)));
    fs::remove_all(root);
    return 0;
}
