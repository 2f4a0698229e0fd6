// Small hostile inputs, one or two per reader of outside bytes (backup entity files, the ZIP reader,
// the CSV import's file step, the intents' D-Bus arguments), each with the reading that must refuse
// it. The table test checks every refusal; the hostile-input benchmark measures what each costs.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace HostileInputs {

struct Case
{
    QString reader;
    QString what;
    // The size of the hostile file or argument as it arrives.
    qint64 bytes = 0;
    // Reads the input as the application does and returns the text the user is shown.
    std::function<QString()> refuse;
    // A part of that text that names the real cause.
    QString says;
    // What the reading needs beforehand and is not part of its cost (a bus to call over).
    std::function<void()> prepare = [] {};
};

// The cases; their files are written into `folder`, which must outlive them. Needs a running
// QCoreApplication; the D-Bus case starts a bus daemon of its own.
QList<Case> cases(const QString& folder);

// A ZIP archive of stored or deflated entries written by hand, an entry's content given as a head,
// a piece repeated and a tail, so that entries far larger than memory cost little to write.
struct GeneratedEntry
{
    QByteArray name;
    QByteArray head;
    QByteArray piece;
    qint64 repeats = 0;
    QByteArray tail;
};
QByteArray zipArchive(const QList<GeneratedEntry>& entries);

} // namespace HostileInputs
