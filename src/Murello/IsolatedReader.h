// Runs text extraction of a possibly hostile file in the reader helper process, under a memory limit and a
// time limit, so that a file that crashes, exhausts or stalls a decoder costs the reading and not the app.
// A thread keeps its helper for the next file, so the recognition models are loaded once and not per file; a
// helper that fails, oversteps a limit or has read many files is replaced by a fresh one, and an idle one ends.
#pragma once

#include "Murello/ExtractedText.h"
#include "Murello/MurelloContext.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace Murello {

struct ReaderLimits
{
    // The helper program; empty means the one beside the application or, in a build tree, the one built.
    QString helperPath;
    // Address space of the helper; decoding is bounded far below it, so reaching it means a hostile file.
    qint64 memoryBytes = qint64(3) << 30;
    // Wall-clock time of one extraction; the helper hands back what it has shortly before.
    std::chrono::milliseconds timeLimit { 60000 };
    // A kept helper given no file for this long ends by itself, handing back the memory of its models.
    std::chrono::milliseconds idleTime { 20000 };

    QString resolvedHelperPath() const;
};

// Nothing when the file gives no text, and also when the helper fails, is killed or cannot be started.
std::optional<ExtractedText> extractInHelper(
    const QByteArray &data, const MurelloContext &context, const ReaderLimits &limits = ReaderLimits());
// The pages completed with recognised words; unchanged pages when the helper fails.
QList<TextPage> completeInHelper(const QList<TextPage> &pages, const QByteArray &pdf, const MurelloContext &context,
    const ReaderLimits &limits = ReaderLimits());

// The program ends: readings under way in helpers end at once with nothing read, their helpers killed, and none
// begins any more (until `false` lets them, for a test that goes on). Safe on any thread.
void stopReadings(bool stopped = true);

// The helper's side: reads requests from the input until it ends, answering each on the output. Returns the
// exit status.
int runReaderHelper();

} // namespace Murello
