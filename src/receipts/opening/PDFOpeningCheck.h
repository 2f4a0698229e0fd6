// Whether poppler opens a received PDF, found in the helper process `tallwick-pdf-opener` under a
// memory limit and a limit of processor time before the application opens the file itself.
// Poppler's repair of some damaged files takes time quadratic in their size (seconds for 100 KB)
// and nothing stops it once begun, so a thread could only wait for it; a file the helper opened
// within its limits opens as quickly in the application. The last 512 verdicts are kept by the
// file's digest: the preview of a file the intake checked starts no helper again.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

namespace PDFOpeningCheck {

enum class Verdict : quint8 {
    // Opens without a password and has a page.
    opens = 1,
    // Poppler cannot open it, or the helper ended without an answer.
    damaged,
    // Needs a password.
    locked,
    noPages,
    // The opening took more processor time than it may, or the helper did not answer in time.
    tooSlow,
    // The opening needed more memory than the helper may allocate.
    tooMuchMemory,
    // The helper is missing from the installation or could not be started.
    notChecked,
};

struct Limits
{
    // Empty: the helper beside the application or, in a build tree, the one built.
    QString helperPath;
    // Processor time the opening may take; a sound PDF of 20 MiB opens in a small part of it.
    int processorMilliseconds = 750;
    // From the helper's start to its answer: ends a helper that waits or is starved of processor
    // time on a busy machine, long after the processor time would have ended one that works.
    int wallMilliseconds = 6000;
    // What the helper may allocate; opening takes a few times the file's size.
    qint64 memoryBytes = 256LL << 20;
};

// The largest file the helper reads; received files are smaller.
inline constexpr qint64 maximumBytes = 64LL << 20;

// The verdict for the bytes, kept by their digest unless the helper gave no verdict of its own
// (missing, or stopped by the wall clock).
Verdict check(const QByteArray& pdf, const Limits& limits = Limits());
// The poppler document of bytes the check finds to open; none otherwise.
std::unique_ptr<Poppler::Document> open(const QByteArray& pdf);

// ---- The helper's side -------------------------------------------------------------------------
// Opens the bytes with poppler in this process, without any limit.
Verdict openedHere(const QByteArray& pdf);
// Reads one PDF from the standard input and writes the verdict; the first argument is the
// processor time in milliseconds. Returns the exit status.
int runHelper(int argc, char** argv);

} // namespace PDFOpeningCheck
