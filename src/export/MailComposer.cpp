// New mails in the desktop's mail program.
#include "export/MailComposer.h"

#include "export/ExportFileNames.h"
#include "store/LocalizedStrings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr char errorDomain[] = "Tallwick.Mail";

std::optional<bool>& overriddenAnswer()
{
    static std::optional<bool> answer;
    return answer;
}

QString mailProgram()
{
    static const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    return program;
}

// An address handed to the mail program may not look like an option or hold more than one word.
bool isPlainAddress(const QString& address)
{
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')) || !address.contains(QLatin1Char('@')))
        return false;
    for (const QChar c : address) {
        if (c.isSpace() || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// xdg-email starts and then fails quietly when the desktop names no program for mail links: asked
// once whether it names one, so that the user hears of it instead of waiting for a mail that never opens.
bool desktopNamesMailProgram()
{
    static const bool names = [] {
        const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (query.isEmpty())
            return true;
        QProcess process;
        process.start(query, { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto") });
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(500);
            return true;
        }
        return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
    }();
    return names;
}

} // namespace

bool MailComposer::canComposeMail()
{
    if (overriddenAnswer())
        return *overriddenAnswer();
    return !mailProgram().isEmpty();
}

void MailComposer::overrideCanComposeMail(std::optional<bool> value)
{
    overriddenAnswer() = value;
}

QStringList MailComposer::arguments(const MailDraft& draft, const QStringList& attachmentPaths)
{
    QStringList arguments { QStringLiteral("--utf8") };
    if (!draft.subject.isEmpty())
        arguments << QStringLiteral("--subject") << draft.subject;
    if (!draft.body.isEmpty())
        arguments << QStringLiteral("--body") << draft.body;
    for (const QString& path : attachmentPaths)
        arguments << QStringLiteral("--attach") << path;
    for (const QString& recipient : draft.recipients) {
        const QString address = recipient.trimmed();
        if (isPlainAddress(address))
            arguments << address;
    }
    return arguments;
}

Status MailComposer::compose(const MailDraft& draft)
{
    if (!canComposeMail() || mailProgram().isEmpty() || (!overriddenAnswer() && !desktopNamesMailProgram()))
        return Error(QString::fromLatin1(errorDomain), 1,
            LocalizedStrings::text(QStringLiteral("Auf diesem System ist kein E-Mail-Programm eingerichtet.")));
    // A private folder (mode 0700) of its own per mail: two attachments of one name never meet and
    // no other user reads them. It stays for the mail program, which reads the files later.
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("tallwick-mail-XXXXXX")));
    if (!folder.isValid())
        return Error(QString::fromLatin1(errorDomain), 2,
            LocalizedStrings::format(QStringLiteral("Der Anhang konnte nicht geschrieben werden: %@"),
                { folder.errorString() }));
    folder.setAutoRemove(false);
    QStringList paths;
    for (const ExportFile& attachment : draft.attachments) {
        const QString path = ExportFileNames::unusedPath(folder.path(), attachment.fileName);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(attachment.data) != attachment.data.size() || !file.commit()) {
            QDir(folder.path()).removeRecursively();
            return Error(QString::fromLatin1(errorDomain), 2,
                LocalizedStrings::format(QStringLiteral("Der Anhang konnte nicht geschrieben werden: %@"),
                    { file.errorString() }));
        }
        paths << path;
    }
    if (!QProcess::startDetached(mailProgram(), arguments(draft, paths)))
        return Error(QString::fromLatin1(errorDomain), 3,
            LocalizedStrings::text(QStringLiteral("Das E-Mail-Programm konnte nicht gestartet werden.")));
    return {};
}
