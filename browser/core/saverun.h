#pragma once
// Saving copies of books: each book's PDF copied, byte for byte, to the name made from
// its title. The copies are made one after another; the first failure stops the run and
// the copies made before it stay.
//
// Each copy opens its source before touching the target, streams the bytes (a book is
// never held in memory) into a temporary file beside the target, and renames it to the
// target's name only when the whole book is written. So a failed copy leaves neither a
// half-written book nor an empty file under the title's name, and a file already
// there is replaced only by a complete copy. A cancelled run stops between two copies
// for the same reason: every file is whole or was never made.
#include "browser/core/browsersystem.h"

#include <string>
#include <vector>

namespace browser {

// One book to save; both paths in Windows form.
struct SaveCopy {
    std::string source;
    std::string target;
};

struct SaveResult {
    int saved = 0;          // copies completed, in the order given
    int total = 0;          // copies the run was given
    bool cancelled = false; // stopped on request before the last copy
    // Empty when all were saved; else what failed, naming the file, and, when there were
    // several books, that the run stopped and how many were not saved (UTF-8).
    std::string error;
};

// "השמירה נעצרה: 3 ספרים מתוך 5 לא נשמרו." ("ספר אחד מתוך 5 לא נשמר." for one).
std::string stoppedText(int left, int total);

// What a run tells and asks while it runs; called on the run's own thread.
class SaveObserver {
public:
    virtual ~SaveObserver() = default;
    // After each whole copy. A failure is told by the run's result.
    virtual void copied(int done, int total) = 0;
    // Asked before each copy: true stops the run there.
    virtual bool cancelRequested() const = 0;
};

class SaveRun {
public:
    // The copies go through system, which must outlive the run.
    SaveRun(std::vector<SaveCopy> copies, BrowserSystem &system);

    // Makes the copies; may run on any thread. Without an observer the run tells nothing
    // and goes to its end.
    SaveResult run(SaveObserver *observer = nullptr);
    int total() const { return static_cast<int>(m_copies.size()); }

private:
    std::vector<SaveCopy> m_copies;
    BrowserSystem &m_system;
};

} // namespace browser
