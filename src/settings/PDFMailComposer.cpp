// Sending a generated PDF by mail through the desktop's mail program.
#include "settings/PDFMailComposer.h"

#include "store/LocalizedStrings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

namespace {

// Writes the PDF under a cleaned name into a new folder below the temporary directory and hands
// its path to xdg-email. The error codes follow the steps: 1 for no program, 2 for a failed write,
// 3 for a failed start. Success means only that the program was started, not that a mail was sent.
constexpr char errorDomain[] = "Tallwick.Mail";

QString mailProgram()
{
    // Looked up once per process, so a program installed later is noticed only after a restart.
    static const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    return program;
}

} // namespace

bool PDFMailComposer::canComposeMail()
{
    return !mailProgram().isEmpty();
}

QString PDFMailComposer::safeFileName(const QString& fileName)
{
    QString name = fileName;
    // Separators and control characters become dashes, which keeps the name a single path
    // component inside the message's folder.
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('-');
    }
    // Runs after the replacement: "../a.pdf" is "..-a.pdf" by now and ends as "-a.pdf".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Dokument");
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".pdf");
    return name;
}

Status PDFMailComposer::composeWithAttachment(const QByteArray& pdf, const QString& fileName)
{
    if (!canComposeMail())
        return Error(QString::fromLatin1(errorDomain), 1,
            LocalizedStrings::text(QStringLiteral("Auf diesem System ist kein E-Mail-Programm eingerichtet.")));
    // One folder per message, so that two documents of the same name never overwrite each other.
    const QString folder = QDir(QDir::tempPath()).filePath(attachmentFolderName() + QLatin1Char('/')
        + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString path = QDir(folder).filePath(safeFileName(fileName));
    QFile file(path);
    // The folder must exist before the file can be opened. The flush pushes buffered bytes out, so
    // that a write error shows up here and not unnoticed on closing.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.flush())
        return Error(QString::fromLatin1(errorDomain), 2,
            LocalizedStrings::format(QStringLiteral("Der Anhang konnte nicht geschrieben werden: %@"),
                { file.errorString() }));
    file.close();
    // The path travels as its own argument, so spaces in it need no quoting. The program runs on
    // independently, and the file is left in place for it to read.
    if (!QProcess::startDetached(mailProgram(), { QStringLiteral("--attach"), path }))
        return Error(QString::fromLatin1(errorDomain), 3,
            LocalizedStrings::text(QStringLiteral("Das E-Mail-Programm konnte nicht gestartet werden.")));
    return {};
}
