// Export file names, content types and the mail hand-over to a stand-in xdg-email.
#include "export/ExportFile.h"
#include "export/ExportFileNames.h"
#include "export/MailComposer.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every case pins the whole cleaned name, so the order of the steps shows. In "../../x.pdf" the
// separators turn into hyphens first, giving "..-..-x.pdf", and then the leading dots go, which
// leaves "-..-x.pdf" with its inner dots.
TEST(ExportFileNames, SeparatorsBecomeHyphensAndControlsAndLeadingDotsGo)
{
    // "Dokument" fills in when no stem is left: ".pdf" keeps its extension and becomes
    // "Dokument.pdf", while ".hidden.xml" still has a stem and only loses its dot. In "  .
    // Bericht.pdf" blanks and dots alternate, so both have to be stripped until neither leads the
    // name.
    const QList<std::pair<QString, QString>> cases {
        { u"RE-2025-001.pdf"_qs, u"RE-2025-001.pdf"_qs },
        { u"A/B:C\\D.pdf"_qs, u"A-B-C-D.pdf"_qs },
        { u""_qs, u"Dokument"_qs },
        { u" \t "_qs, u"Dokument"_qs },
        { u".pdf"_qs, u"Dokument.pdf"_qs },
        { u"..Rechnung 7.pdf"_qs, u"Rechnung 7.pdf"_qs },
        { u".hidden.xml"_qs, u"hidden.xml"_qs },
        { u"Zeile\nZwei\t.pdf"_qs, u"ZeileZwei.pdf"_qs },
        { u"Wert\u0085\u009f.csv"_qs, u"Wert.csv"_qs },
        { u"Müller & Söhne (Angebot) #3, ½*?.pdf"_qs, u"Müller & Söhne (Angebot) #3, ½*?.pdf"_qs },
        { u"  . Bericht.pdf \n"_qs, u"Bericht.pdf"_qs },
        { u".."_qs, u"Dokument"_qs },
        { u"../../x.pdf"_qs, u"-..-x.pdf"_qs },
    };
    for (const auto& [input, expected] : cases) {
        const QString name = ExportFileNames::sanitized(input);
        EXPECT_EQ(name, expected) << qPrintable(input);
        // Whatever comes in, the result is one name inside the chosen folder.
        EXPECT_FALSE(name.contains(u'/') || name == u"."_qs || name == u".."_qs) << qPrintable(name);
    }
    // A name longer than a file system takes is shortened in the middle, keeping its extension.
    const QString longName = ExportFileNames::sanitized(QString(300, u'ä') + u".pdf"_qs);
    // The limit counts UTF-8 bytes, not characters: 300 "ä" take 600 bytes and ".pdf" four more.
    // Cutting to 255 characters would still leave about 500 bytes.
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(u".pdf"_qs));
}

TEST(ExportFileNames, AnExistingFileIsNeverTakenAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Nothing lies in the folder yet, so the wished name comes back unchanged.
    const QString first = ExportFileNames::unusedPath(folder.path(), u"Anhang.tar.gz"_qs);
    EXPECT_EQ(QFileInfo(first).fileName(), u"Anhang.tar.gz"_qs);
    // Opening for writing creates the empty file, which makes the name taken for the next call.
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = ExportFileNames::unusedPath(folder.path(), u"Anhang.tar.gz"_qs);
    // The number starts at 2 and goes before the last extension only, hence "Anhang.tar (2).gz".
    EXPECT_EQ(QFileInfo(second).fileName(), u"Anhang.tar (2).gz"_qs);
    QFile(second).open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(ExportFileNames::unusedPath(folder.path(), u"Anhang.tar.gz"_qs)).fileName(), u"Anhang.tar (3).gz"_qs);
    // A name that carries a path must not lead out of the folder, so the result is compared by its
    // directory and not by its name.
    EXPECT_EQ(QFileInfo(ExportFileNames::unusedPath(folder.path(), u"../Anhang.tar.gz"_qs)).absolutePath(),
        QFileInfo(first).absolutePath());
}

TEST(ExportFile, AttachmentContentTypeFollowsItsMIMEType)
{
    // Matching ignores case and whatever follows the semicolon. An unlisted type such as zip, or
    // no type at all, falls back to data instead of failing.
    const QList<std::pair<QString, ExportContentType>> cases {
        { u"application/pdf"_qs, ExportContentType::pdf },
        { u"IMAGE/JPEG"_qs, ExportContentType::jpeg },
        { u"image/png"_qs, ExportContentType::png },
        { u"text/csv; charset=utf-8"_qs, ExportContentType::commaSeparatedText },
        { u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_qs, ExportContentType::spreadsheetML },
        { u"application/vnd.oasis.opendocument.spreadsheet"_qs, ExportContentType::openDocumentSpreadsheet },
        { u"application/zip"_qs, ExportContentType::data },
        { QString(), ExportContentType::data },
    };
    for (const auto& [mime, type] : cases) {
        const ExportFile file = ExportFile::attachment("x", u"a"_qs, mime);
        EXPECT_EQ(file.contentType, type) << qPrintable(mime);
        // The MIME type itself is kept exactly as given, including upper case and the charset
        // parameter.
        EXPECT_EQ(file.mimeType, mime);
    }
    EXPECT_EQ(ExportFile::pdf("%PDF", u"RE-1.pdf"_qs).mimeType, u"application/pdf"_qs);
    EXPECT_EQ(ExportFile::xml("<x/>", u"RE-1-zugferd.xml"_qs).contentType, ExportContentType::xml);
}

TEST(MailComposer, ArgumentsArePassedOneByOneAndOptionLikeAddressesDropped)
{
    MailDraft draft;
    // Two of the five addresses survive. The first is trimmed; the others fall out for looking
    // like an option, for an inner blank and for a missing "@".
    draft.recipients = { u" kunde@example.de "_qs, u"--attach=/etc/passwd"_qs, u"zwei woerter@example.de"_qs, u"kein-at"_qs,
        u"buchhaltung@example.de"_qs };
    // The shell characters must arrive unchanged within a single argument, with neither quoting
    // nor splitting.
    draft.subject = u"Rechnung RE-1; rm -rf ~"_qs;
    draft.body = u"Guten Tag,\n\nanbei die Rechnung."_qs;
    // Options come first and recipients last, and each file gets an "--attach" of its own.
    EXPECT_EQ(MailComposer::arguments(draft, { u"/tmp/a/RE-1.pdf"_qs, u"/tmp/a/Liste.csv"_qs }),
        (QStringList { u"--utf8"_qs, u"--subject"_qs, u"Rechnung RE-1; rm -rf ~"_qs, u"--body"_qs,
            u"Guten Tag,\n\nanbei die Rechnung."_qs, u"--attach"_qs, u"/tmp/a/RE-1.pdf"_qs, u"--attach"_qs,
            u"/tmp/a/Liste.csv"_qs, u"kunde@example.de"_qs, u"buchhaltung@example.de"_qs }));
}

TEST(MailComposer, TheMailProgramReceivesEveryAttachment)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString log = QDir(folder.path()).filePath(u"mail.log"_qs);
    qputenv("TALLWICK_MAIL_LOG", log.toUtf8());
    ASSERT_TRUE(MailComposer::canComposeMail()) << "the stand-in xdg-email is on the PATH";

    MailDraft draft;
    draft.recipients = { u"kunde@example.de"_qs };
    draft.subject = u"Rechnung RE-7"_qs;
    // Two attachments of one name are both kept.
    draft.attachments = { ExportFile::pdf("%PDF-1.7 eins", u"RE-7.pdf"_qs), ExportFile::pdf("%PDF-1.7 zwei", u"RE-7.pdf"_qs) };
    const Status status = MailComposer::compose(draft);
    ASSERT_TRUE(status.ok()) << qPrintable(status.error().description());
    // The mail program runs as a separate process, so its log may appear only after compose has
    // returned.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(log); }));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QStringList attached;
    // The bound i + 1 keeps the look-ahead inside the list even if "--attach" were the last
    // argument.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == u"--attach"_qs)
            attached.append(arguments[i + 1]);
    }
    // Fatal on a wrong count, because the lines below index both entries.
    ASSERT_EQ(attached.size(), 2);
    EXPECT_EQ(QFileInfo(attached[0]).fileName(), u"RE-7.pdf"_qs);
    EXPECT_EQ(QFileInfo(attached[1]).fileName(), u"RE-7 (2).pdf"_qs);
    EXPECT_EQ(QFileInfo(attached[0]).absolutePath(), QFileInfo(attached[1]).absolutePath());
    QFile first(attached[0]);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("%PDF-1.7 eins"));
    // The folder is private to the user.
    EXPECT_EQ(QFileInfo(QFileInfo(attached[0]).absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
        QFile::Permissions());
    EXPECT_EQ(arguments.last(), u"kunde@example.de"_qs);
    // The attachments still exist after compose has returned, so the test deletes their folder
    // itself.
    QDir(QFileInfo(attached[0]).absolutePath()).removeRecursively();
}

TEST(MailComposer, WithoutMailProgramTheFailureIsGerman)
{
    MailComposer::overrideCanComposeMail(false);
    const Status status = MailComposer::compose({});
    // Reset before the assertions: a failing ASSERT leaves the test at once, and the override
    // would then stay in force for later tests.
    MailComposer::overrideCanComposeMail(std::nullopt);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().description(), u"Auf diesem System ist kein E-Mail-Programm eingerichtet."_qs);
}
