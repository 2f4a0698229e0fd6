// The file, photo and open dialogs of receipts, and the capture menu.
#include "receipts/views/ReceiptImportSources.h"

#include "receipts/ReceiptFileLoader.h"
#include "receipts/intake/ReceiptPhotoImport.h"
#include "receipts/views/ReceiptIntakeHost.h"
#include "store/LocalizedStrings.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/SheetDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

namespace ReceiptImportSources {

namespace {

// The keys hold umlauts and an ellipsis as UTF-8 bytes, hence the explicit conversion before the
// lookup.
QString sourceText(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

QString imageFilter()
{
    return sourceText("Bilder") + QStringLiteral(" (*.jpg *.jpeg *.JPG *.JPEG *.png *.PNG *.heic *.HEIC *.heif *.webp *.gif *.bmp *.tif *.tiff)");
}

// Runs the load off the interface thread and hands its result back on it.
void loadForSingle(const ReceiptImportTarget::Single& single, std::function<ReceiptFileLoader::LoadResult()> load)
{
    // Runs on the caller's thread before the work is queued, so the editor can show its busy state
    // at once; the matching false comes with the result.
    if (single.isLoading)
        single.isLoading(true);
    // The application object receives the result, not the dialog, because the dialog deletes
    // itself on closing and may be gone before the load ends. The target's callbacks travel along
    // as copies.
    auto* receiver = QCoreApplication::instance();
    QThreadPool::globalInstance()->start([single, load = std::move(load), receiver] {
        ReceiptFileLoader::LoadResult result = load();
        QMetaObject::invokeMethod(receiver, [single, result = std::move(result)] {
            if (single.isLoading)
                single.isLoading(false);
            if (!single.onResult)
                return;
            // One outcome is reported: the first file wins over a failure, so one file and one
            // failure give the file. When both lists are empty, onResult isn't called and just the
            // busy state ends.
            if (!result.files.isEmpty())
                single.onResult(result.files.first());
            else if (!result.failures.isEmpty())
                single.onResult(result.failures.first());
        }, Qt::QueuedConnection);
    });
}

// Shows the dialog as a sheet on the window, or, when there is none or it already shows a sheet or
// modal dialog, as a dialog of its own that blocks the whole application (open() would make any
// dialog window-modal).
void present(QFileDialog* dialog, QWidget* window)
{
    const bool asSheet = window && window->isVisible() && !SheetDialog::hasSheet(window);
    if (asSheet) {
        // The flags are passed on because setParent without them would clear the window type and
        // embed the dialog as a plain child widget.
        dialog->setParent(window, dialog->windowFlags());
        dialog->setWindowModality(Qt::WindowModal);
        dialog->open();
    } else {
        dialog->setParent(nullptr, dialog->windowFlags());
        // Modality has to be set before show(), since a change on a visible window takes no
        // effect.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
    }
}

} // namespace

// A value outside the three cases falls through the switch and gives a null string.
QString rawValue(ReceiptImportSource source)
{
    switch (source) {
    case ReceiptImportSource::files: return QStringLiteral("files");
    case ReceiptImportSource::photos: return QStringLiteral("photos");
    case ReceiptImportSource::scanner: return QStringLiteral("scanner");
    }
    return {};
}

// Compares against rawValue, so both directions share one spelling. The match is exact: "photos"
// is found, "Photos" gives none. A new source must be added to this list as well as to the switch.
std::optional<ReceiptImportSource> fromRawValue(const QString& raw)
{
    for (const ReceiptImportSource source : { ReceiptImportSource::files, ReceiptImportSource::photos, ReceiptImportSource::scanner }) {
        if (rawValue(source) == raw)
            return source;
    }
    return std::nullopt;
}

// Both dialogs of open() end here after a pick. The target decides between the inbox and one
// editor, the source between plain files and photos, which gives four paths through the method.
void chosen(ReceiptImportSource source, const QStringList& given, const ReceiptImportTarget& target, ReceiptInbox& inbox,
    const ReceiptFileLoader::Reading& reading)
{
    if (given.isEmpty() || source == ReceiptImportSource::scanner)
        return;
    const bool single = std::holds_alternative<ReceiptImportTarget::Single>(target.target);
    // The limit for a single target holds for files and photos alike; photos for the inbox have
    // their own limit, and files for the inbox have none, so 12 chosen files stay 12. mid() copes
    // with a limit above the number of paths. What lies beyond a limit is dropped without a
    // report.
    const QStringList paths = given.mid(0, single ? ReceiptPhotoImport::singleLimit
                                                  : (source == ReceiptImportSource::photos ? ReceiptPhotoImport::inboxLimit : given.size()));
    // std::get throws when the variant holds the other alternative, so the inbox part is read only
    // after the single case is ruled out.
    const std::optional<QUuid> receiver
        = single ? std::nullopt : std::get<ReceiptImportTarget::Inbox>(target.target).receiver;
    if (source == ReceiptImportSource::files) {
        if (!single) {
            // The inbox gets the paths alone and reads them by its own setting, which
            // ReceiptIntakeHost::refreshIdentity supplies; the `reading` argument plays no part on
            // this path.
            inbox.receivePaths(paths, ReceiptOrigin::fileImporter, receiver);
            return;
        }
        loadForSingle(std::get<ReceiptImportTarget::Single>(target.target),
            [paths, reading] { return ReceiptFileLoader::load(paths, reading); });
        return;
    }
    // Photos: named for the moment of the pick, read one after the other.
    const QDateTime moment = QDateTime::currentDateTime();
    // Everything is captured by value, since the load runs on a pool thread after this method has
    // returned. The moment is taken once, so the whole pick shares it.
    auto load = [paths, moment, reading] { return ReceiptPhotoImport::load(paths, moment, reading); };
    if (single) {
        loadForSingle(std::get<ReceiptImportTarget::Single>(target.target), std::move(load));
        return;
    }
    inbox.receive(
        [load](std::function<void(ReceiptFileLoader::LoadResult)> finish) {
            // finish is called on the pool thread, not on the interface thread; whoever supplies
            // it has to allow for that.
            QThreadPool::globalInstance()->start([load, finish] { finish(load()); });
        },
        ReceiptOrigin::photos, receiver);
}

// The dialog runs without blocking: this returns while it is still open, and the pick arrives
// later through filesSelected. The returned pointer is valid only until the dialog closes.
QFileDialog* open(ReceiptImportSource source, QWidget* anchor, ReceiptImportTarget target, ReceiptInbox& inbox)
{
    if (source == ReceiptImportSource::scanner)
        return nullptr;
    auto* dialog = new QFileDialog;
    dialog->setObjectName(source == ReceiptImportSource::photos ? QStringLiteral("photoDialog") : QStringLiteral("fileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(std::holds_alternative<ReceiptImportTarget::Single>(target.target) ? QFileDialog::ExistingFile
                                                                                          : QFileDialog::ExistingFiles);
    if (source == ReceiptImportSource::photos) {
        // The pictures folder stands in for the photo library: images only.
        dialog->setWindowTitle(sourceText("Foto wählen …"));
        FileDialogPlacement::place(*dialog, QStringLiteral("receipt.photo"), QString(),
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        dialog->setNameFilter(imageFilter());
    } else {
        dialog->setWindowTitle(sourceText("Datei wählen …"));
        FileDialogPlacement::place(*dialog, QStringLiteral("receipt.file"));
        dialog->setNameFilter(ReceiptFileLoader::fileDialogFilter());
    }
    // The dialog may outlive the inbox, so the connection holds a guarded pointer and a pick after
    // the inbox's end does nothing.
    QPointer<ReceiptInbox> to(&inbox);
    const auto* single = std::get_if<ReceiptImportTarget::Single>(&target.target);
    // Settled when the dialog opens, not when files are picked: a change of company while the
    // dialog is open doesn't alter how this pick is read. A single target's own reading goes
    // before that of the anchor's window.
    const ReceiptFileLoader::Reading reading
        = single && single->reading ? *single->reading : ReceiptIntakeHost::reading(anchor);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [source, target, to, reading](const QStringList& paths) {
        if (to)
            chosen(source, paths, target, *to, reading);
    });
    // A null anchor is allowed; present() then shows an application-modal dialog.
    present(dialog, anchor ? anchor->window() : nullptr);
    return dialog;
}

QFileDialog* presentOpenPanel(ReceiptInbox& inbox)
{
    // The active window, unless that is itself a dialog or panel.
    QWidget* key = QApplication::activeWindow();
    // The cast gives null for a null pointer too, so no active window and an active dialog both
    // lead to the application-modal form.
    if (qobject_cast<QDialog*>(key))
        key = nullptr;
    auto* dialog = new QFileDialog;
    dialog->setObjectName(QStringLiteral("receiptOpenPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setWindowTitle(sourceText("receipt.openPanel.message"));
    dialog->setLabelText(QFileDialog::Accept, sourceText("Importieren"));
    dialog->setNameFilter(ReceiptFileLoader::fileDialogFilter());
    // Shares its placement key with the file dialog of open().
    FileDialogPlacement::place(*dialog, QStringLiteral("receipt.file"));
    QPointer<ReceiptInbox> to(&inbox);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [to](const QStringList& paths) {
        if (to && !paths.isEmpty())
            to->receivePaths(paths, ReceiptOrigin::fileImporter);
    });
    present(dialog, key);
    return dialog;
}

} // namespace ReceiptImportSources
