// Save panel, print dialog and mail hand-over of exported documents.
#include "export/views/ExportService.h"

#include "export/ExportFileNames.h"
#include "export/MailComposer.h"
#include "store/LocalizedStrings.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/HouseAlert.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

ExportService::SavePanel& savePanelOverride()
{
    static ExportService::SavePanel panel;
    return panel;
}

std::function<void(const ExportService::PrintJob&)>& printerOverride()
{
    static std::function<void(const ExportService::PrintJob&)> printer;
    return printer;
}

using LocalizedStrings::text;

// Opens the message without blocking: the caller goes on while the box is still on screen, and the
// box deletes itself when closed. Without a parent it blocks the whole application, since there is
// no window to attach to.
void showAlert(QWidget* parent, const QString& title, const QString& message)
{
    auto* box = new HouseAlert(QMessageBox::Warning, title, message, QMessageBox::Ok, parent ? parent->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

std::function<void(const MailDraft&)>& mailOverride()
{
    static std::function<void(const MailDraft&)> mailer;
    return mailer;
}

// A returned text means failure and nullopt means success, a convention writeFiles and copyFile
// share. QSaveFile collects the data in a temporary file and replaces the target only on commit,
// so a failure leaves an existing file as it was.
std::optional<QString> writeOne(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // The order matters: commit runs only after every byte was accepted. A short write ends the
    // chain, and the uncommitted file is discarded when it goes out of scope.
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return std::nullopt;
    return LocalizedStrings::format(QStringLiteral("Die Datei „%@“ konnte nicht gespeichert werden: %@"),
        { QDir::toNativeSeparators(path), file.errorString() });
}

void printPDF(const QByteArray& pdf, QPrinter& printer, QWidget* parent)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    // A password-protected PDF does load, but stays locked and gives no pages to render, so it is
    // turned away like unreadable data.
    if (!document || document->isLocked()) {
        showAlert(parent, text("Drucken fehlgeschlagen"), text("Das Dokument ist kein lesbares PDF."));
        return;
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    QPainter painter;
    if (!painter.begin(&printer)) {
        showAlert(parent, text("Drucken fehlgeschlagen"), text("Der Drucker konnte nicht angesprochen werden."));
        return;
    }
    // The printer counts pages from 1 and reports 0 when no range was chosen, while Poppler counts
    // from 0. With 5 pages and the range 2 to 9, first is 1 and last is min(9, 5) - 1 = 4, so
    // pages 2 to 5 print; without a range it runs from 0 to 4.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), document->numPages()) - 1 : document->numPages() - 1;
    // Pages go to the printer as images of its resolution, at most 300 dpi.
    const double dpi = std::min(300, printer.resolution());
    for (int index = first; index <= last; ++index) {
        // Beginning the painter has already opened the first sheet; a new one here for the first
        // page would put a blank sheet in front.
        if (index > first)
            printer.newPage();
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        if (!page)
            continue;
        const QImage image = page->renderToImage(dpi, dpi);
        const QRectF target = painter.viewport();
        // Fills the sheet as far as the proportions allow, from the top left. An image of 1000 x
        // 1400 on a viewport of 2000 x 3000 becomes 2000 x 2800 and leaves 200 free at the bottom.
        const QSizeF fitted = QSizeF(image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(target.topLeft(), fitted), image);
    }
    painter.end();
}

} // namespace

// Writes the main file to exactly the path given, then the extras into the same folder. The first
// failure ends the run and is returned; files written before it stay on disk.
std::optional<QString> ExportService::writeFiles(const QString& path, const ExportFile& file, const QList<ExportFile>& extras)
{
    if (const std::optional<QString> failure = writeOne(path, file.data))
        return failure;
    const QString folder = QFileInfo(path).absolutePath();
    for (const ExportFile& extra : extras) {
        // The user chose only the main file's path, so an extra's path is looked up here, right
        // before its write, when the earlier files are already on disk.
        if (const std::optional<QString> failure = writeOne(ExportFileNames::unusedPath(folder, extra.fileName), extra.data))
            return failure;
    }
    return std::nullopt;
}

void ExportService::save(const ExportFile& file, const QList<ExportFile>& extras, QWidget* parent,
    std::function<void(bool)> done)
{
    const QString name = ExportFileNames::sanitized(file.fileName);
    // Runs after save has returned when the real dialog is used, so it owns copies of the files
    // and of the callback. The QPointer turns null if the parent is destroyed meanwhile, and the
    // alert then opens without one.
    const auto write = [file, extras, parent = QPointer<QWidget>(parent), done](const QString& path) {
        const std::optional<QString> failure = writeFiles(path, file, extras);
        if (failure)
            showAlert(parent, text("Export fehlgeschlagen"), *failure);
        if (done)
            done(!failure);
    };
    if (savePanelOverride()) {
        ExportFile named = file;
        named.fileName = name;
        const std::optional<QString> path = savePanelOverride()(named, parent);
        if (path)
            write(*path);
        else if (done)
            done(false);
        return;
    }
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, text("Exportieren"), QString(),
        ExportContentTypes::fileFilter(file.contentType));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QString suffix = ExportContentTypes::suffix(file.contentType);
    // Each kind of export keeps its own folder: PDFs go elsewhere than DATEV batches.
    FileDialogPlacement::place(*dialog, suffix.isEmpty() ? QStringLiteral("export") : QStringLiteral("export.") + suffix,
        name);
    if (!suffix.isEmpty())
        dialog->setDefaultSuffix(suffix);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Accepting leads to the write and its result, dismissing to `done(false)` below, so one
    // closing of the dialog reports once.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, write);
    if (done)
        QObject::connect(dialog, &QDialog::rejected, dialog, [done] { done(false); });
    dialog->open();
}

// Copies into a hidden neighbour first: for "Export.zip" that is ".Export.zip.part". Lying in the
// target's folder, it can take the target's place by a plain rename.
std::optional<QString> ExportService::copyFile(const QString& sourcePath, const QString& path)
{
    const QFileInfo target(path);
    const QString partial = target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".part"));
    // QFile::copy refuses to overwrite, so a partial file left by an interrupted copy would make
    // this one fail.
    QFile::remove(partial);
    QFile source(sourcePath);
    // The old file stays until the new one is complete: a failed copy loses nothing.
    if (source.copy(partial) && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) == 0)
        return std::nullopt;
    // A failed copy leaves its error on `source`; after a good copy and a failed rename only errno
    // knows the reason. It is read before the removal below, which may change errno.
    const QString reason = source.error() != QFileDevice::NoError ? source.errorString() : QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(partial);
    return LocalizedStrings::format(QStringLiteral("Die Datei „%@“ konnte nicht gespeichert werden: %@"),
        { QDir::toNativeSeparators(path), reason });
}

// The source is read only once a path has been chosen, so it must stay in place until `done` is
// called. It is copied, not moved.
void ExportService::saveFile(const QString& sourcePath, const QString& fileFilter, QWidget* parent,
    std::function<void(bool)> done)
{
    const QString name = ExportFileNames::sanitized(QFileInfo(sourcePath).fileName());
    const auto copy = [sourcePath, parent = QPointer<QWidget>(parent), done](const QString& path) {
        const std::optional<QString> failure = copyFile(sourcePath, path);
        if (failure)
            showAlert(parent, text("Export fehlgeschlagen"), *failure);
        if (done)
            done(!failure);
    };
    if (savePanelOverride()) {
        ExportFile named;
        named.fileName = name;
        const std::optional<QString> path = savePanelOverride()(named, parent);
        if (path)
            copy(*path);
        else if (done)
            done(false);
        return;
    }
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, text("Exportieren"), QString(), fileFilter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QString suffix = QFileInfo(name).suffix();
    FileDialogPlacement::place(*dialog, QStringLiteral("export.") + suffix, name);
    if (!suffix.isEmpty())
        dialog->setDefaultSuffix(suffix);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, copy);
    if (done)
        QObject::connect(dialog, &QDialog::rejected, dialog, [done] { done(false); });
    dialog->open();
}

void ExportService::print(const QByteArray& pdf, const QString& jobTitle, QWidget* parent)
{
    if (printerOverride()) {
        printerOverride()({ pdf, jobTitle });
        return;
    }
    // The dialog only borrows the printer and is still open when print returns. The accepted
    // handler shares ownership, which keeps the printer alive as long as the dialog.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobTitle);
    // Lets the viewport in printPDF cover the whole sheet, so the printer's margins are not added
    // to those in the PDF.
    printer->setFullPage(true);
    auto* dialog = new QPrintDialog(printer.get(), parent ? parent->window() : nullptr);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, dialog, [printer, pdf, parent = QPointer<QWidget>(parent)] {
        printPDF(pdf, *printer, parent);
    });
    dialog->open();
}

bool ExportService::canComposeMail()
{
    return MailComposer::canComposeMail();
}

void ExportService::mail(const MailDraft& draft, QWidget* parent)
{
    if (mailOverride()) {
        mailOverride()(draft);
        return;
    }
    const Status status = MailComposer::compose(draft);
    if (status)
        return;
    auto* box = new HouseAlert(QMessageBox::Warning, text("E-Mail konnte nicht erstellt werden"),
        status.error().description(), QMessageBox::NoButton, parent ? parent->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Without a mail program the user still gets the document: saved, it can be sent by hand.
    if (!draft.attachments.isEmpty()) {
        box->setInformativeText(text("mail.unavailable.saveInstead"));
        QPushButton* saveInstead = box->addButton(text("Datei sichern …"), QMessageBox::AcceptRole);
        // The first attachment takes the path the user picks and the others are saved beside it as
        // extras, so one dialog serves them all.
        QObject::connect(saveInstead, &QAbstractButton::clicked, box,
            [attachments = draft.attachments, parent = QPointer<QWidget>(parent)] {
                ExportService::save(attachments.first(), attachments.mid(1), parent);
            });
    }
    box->addButton(draft.attachments.isEmpty() ? QMessageBox::Ok : QMessageBox::Cancel);
    box->open();
}

// Passing an empty function brings the real dialog back.
void ExportService::overrideSavePanel(SavePanel panel)
{
    savePanelOverride() = std::move(panel);
}

void ExportService::overridePrinter(std::function<void(const PrintJob&)> printer)
{
    printerOverride() = std::move(printer);
}

void ExportService::overrideMail(std::function<void(const MailDraft&)> mailer)
{
    mailOverride() = std::move(mailer);
}
