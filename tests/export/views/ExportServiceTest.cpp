// The save panel's hand-over: the sanitised name offered, the file and its extras written beside
// it without replacing anything, and the print job's title.
#include "export/views/ExportService.h"

#include "export/MailComposer.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Reads a whole file back so the tests can compare what reached the disk. A file that cannot be
// opened gives an empty array, just like an empty file, so a comparison proves that the file
// exists only when the expected bytes are not empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ExportServiceSave, WritesTheFileAndItsExtrasWithoutReplacingAny)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An older file of the extra's name stays as it is.
    QFile older(QDir(folder.path()).filePath(u"Stundenzettel.csv"_qs));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("alt");
    older.close();

    QString offered;
    // The hook answers in place of the dialog: it gets the file as it would be offered and returns
    // the chosen path. The answer comes at once, so the result can be checked right after the call
    // to save.
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        offered = file.fileName;
        return QDir(folder.path()).filePath(file.fileName);
    });
    // The optional keeps a callback that never ran apart from one that reported false.
    std::optional<bool> written;
    // The slashes in the requested name would act as folder separators in a path; by the time the
    // panel sees the name, RE/2025/7.pdf has become RE-2025-7.pdf.
    ExportService::save(ExportFile::pdf("%PDF-1.7", u"RE/2025/7.pdf"_qs),
        { ExportFile::attachment("a;b", u"Stundenzettel.csv"_qs, u"text/csv"_qs) }, nullptr,
        [&](bool ok) { written = ok; });
    // The hook refers to local variables, so it has to be removed before they go out of scope.
    ExportService::overrideSavePanel({});

    EXPECT_EQ(offered, u"RE-2025-7.pdf"_qs);
    EXPECT_EQ(written, true);
    EXPECT_EQ(contents(QDir(folder.path()).filePath(u"RE-2025-7.pdf"_qs)), QByteArray("%PDF-1.7"));
    EXPECT_EQ(contents(older.fileName()), QByteArray("alt"));
    // The extra lands in the folder of the chosen file. Its own name is taken there, so the number
    // goes in before the extension.
    EXPECT_EQ(contents(QDir(folder.path()).filePath(u"Stundenzettel (2).csv"_qs)), QByteArray("a;b"));
}

TEST(ExportServiceSave, CancelWritesNothingAndAFailureIsReported)
{
    std::optional<bool> written;
    // An empty optional stands for a cancelled panel, which save passes on to its callback as
    // false.
    ExportService::overrideSavePanel([](const ExportFile&, QWidget*) { return std::optional<QString>(); });
    ExportService::save(ExportFile::pdf("%PDF", u"RE-1.pdf"_qs), {}, nullptr, [&](bool ok) { written = ok; });
    EXPECT_EQ(written, false);

    // No folder can be created under /proc, so this write fails whatever rights the test runs
    // with. The returned text is the message for the user and names the full path.
    const std::optional<QString> failure
        = ExportService::writeFiles(u"/proc/kein-ordner/RE-1.pdf"_qs, ExportFile::pdf("%PDF", u"RE-1.pdf"_qs), {});
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith(u"Die Datei „/proc/kein-ordner/RE-1.pdf“ konnte nicht gespeichert werden"_qs))
        << qPrintable(*failure);
    ExportService::overrideSavePanel({});
}

TEST(ExportServiceSave, ThePanelIsWindowModalWithTheSanitisedName)
{
    QWidget window;
    window.show();
    // No hook is set here, so a real dialog opens. The call has to return while the dialog is
    // still open, otherwise the lookup below would not be reached.
    ExportService::save(ExportFile::xml("<x/>", u"RE-1-xrechnung.xml"_qs), {}, &window);
    QFileDialog* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The dialog reports absolute paths, so only the end of the path is compared.
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(u"/RE-1-xrechnung.xml"_qs));
    EXPECT_EQ(dialog->nameFilters(), QStringList { u"XML-Dateien (*.xml)"_qs });
    dialog->reject();
}

TEST(ExportServicePrint, TheJobCarriesItsTitle)
{
    std::optional<ExportService::PrintJob> job;
    // The hook takes the job instead of a printer. The job is copied because the reference is only
    // good during the call.
    ExportService::overridePrinter([&](const ExportService::PrintJob& printed) { job = printed; });
    ExportService::print("%PDF-1.7", u"RE-2025-0042"_qs, nullptr);
    ExportService::overridePrinter({});
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->title, u"RE-2025-0042"_qs);
    EXPECT_EQ(job->pdf, QByteArray("%PDF-1.7"));
}

// Without a mail program the user hears why in German and can save the attachment instead; the
// offered file is the draft's own attachment.
TEST(ExportServiceMail, WithoutAMailProgramTheFileIsOfferedForSaving)
{
    QWidget window;
    window.show();
    QString offered;
    // Returning no path cancels the save, so this test sees which file was offered but writes
    // nothing.
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        offered = file.fileName;
        return std::nullopt;
    });
    // Forces the answer so that the outcome does not depend on the mail setup of the machine
    // running the test.
    MailComposer::overrideCanComposeMail(false);
    MailDraft draft;
    draft.subject = u"Rechnung RE-7"_qs;
    draft.attachments = { ExportFile::pdf("%PDF-1.7", u"RE-7.pdf"_qs) };
    ExportService::mail(draft, &window);
    MailComposer::overrideCanComposeMail(std::nullopt);

    QMessageBox* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->informativeText().startsWith(u"Auf diesem System ist kein E-Mail-Programm eingerichtet.\n\n"_qs));
    EXPECT_FALSE(box->informativeText().isEmpty());
    QAbstractButton* saveInstead = nullptr;
    // The button is found by its visible label, so a changed wording ends the test at the
    // assertion below.
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == u"Datei sichern …"_qs)
            saveInstead = button;
    }
    ASSERT_NE(saveInstead, nullptr);
    // The click runs the button's handler straight away and that opens the panel, so the save hook
    // must still be in place here and is removed only afterwards.
    saveInstead->click();
    EXPECT_EQ(offered, u"RE-7.pdf"_qs);
    ExportService::overrideSavePanel({});
}

TEST(ExportServiceSaveFile, ReplacesAnExistingFileKeepsTheSourceAndCancelTouchesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    // The source sits in a subfolder so that the listing of the outer folder further down, which
    // does not descend, shows the target and nothing else.
    QDir().mkpath(dir.filePath(u"work"_qs));
    const QString source = dir.filePath(u"work/Quorvel-Sicherung 2024-03-05 14.07.twbackup"_qs);
    QFile written(source);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(QByteArray(100000, 'n'));
    written.close();
    const QString target = dir.filePath(u"Sicherung.twbackup"_qs);
    QFile older(target);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("alt");
    older.close();

    QString offered;
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        offered = file.fileName;
        return target;
    });
    std::optional<bool> saved;
    ExportService::saveFile(source, u"Quorvel-Sicherungen (*.twbackup)"_qs, nullptr, [&](bool ok) { saved = ok; });
    // The name offered is the last part of the source path, without its folders.
    EXPECT_EQ(offered, u"Quorvel-Sicherung 2024-03-05 14.07.twbackup"_qs);
    EXPECT_EQ(saved, true);
    // The old three bytes are gone and the full length has arrived: unlike the extras of save, a
    // chosen target is replaced.
    EXPECT_EQ(contents(target), QByteArray(100000, 'n'));
    EXPECT_TRUE(QFile::exists(source));
    // Hidden files are listed too, so a temporary file with a leading dot would also be noticed.
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), QStringList { u"Sicherung.twbackup"_qs }) << "no partial file left";

    ExportService::overrideSavePanel([](const ExportFile&, QWidget*) { return std::optional<QString>(); });
    // Cleared so that the value of the previous step cannot stand in for a callback that did not
    // run.
    saved.reset();
    ExportService::saveFile(dir.filePath(u"other"_qs), u"*"_qs, nullptr, [&](bool ok) { saved = ok; });
    EXPECT_EQ(saved, false);
    EXPECT_EQ(contents(target), QByteArray(100000, 'n'));

    // A copy into a folder that does not exist fails and leaves the old file as it was.
    ExportService::overrideSavePanel([&](const ExportFile&, QWidget*) { return std::optional<QString>(dir.filePath(u"fehlt/x.twbackup"_qs)); });
    saved.reset();
    ExportService::saveFile(source, u"*"_qs, nullptr, [&](bool ok) { saved = ok; });
    ExportService::overrideSavePanel({});
    EXPECT_EQ(saved, false);
    EXPECT_TRUE(QFile::exists(source));
    // The calls above had no parent window, so whatever the failed copy may have shown is a
    // top-level window. Closing them keeps them out of later tests in the same process.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
}
