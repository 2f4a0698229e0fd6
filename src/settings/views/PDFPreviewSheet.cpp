// The sheet that shows one generated PDF with its actions.
#include "settings/views/PDFPreviewSheet.h"

#include "settings/views/DocumentPDFPreview.h"

#include "export/ExportFileNames.h"
#include "export/views/ExportService.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"

#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

// The item and the callback are taken over first, because the header and the action bar are built
// from the item's answers. The action members start as null and are filled just for what the item
// offers, so later code has to test them. The close buttons and Escape run through reject() into
// done(), where the callback is called.
PDFPreviewSheet::PDFPreviewSheet(PDFPreviewItem item, std::function<void()> onClose, QWidget* parent)
    : QDialog(parent)
    , m_item(std::move(item))
    , m_onClose(std::move(onClose))
    , m_preview(new DocumentPDFPreview(this))
{
    setWindowTitle(m_item.displayTitle());
    setMinimumSize(minimumSheetSize);
    resize(760, 900);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(m_preview, 1);
    if (m_item.showsActionBar())
        layout->addWidget(buildActionBar());
    // The shortcut depends on the print job and not on the action bar, so an item with a job but
    // without a bar can still be printed from the keyboard.
    if (m_item.printJob()) {
        m_printShortcut = new QShortcut(QKeySequence::Print, this);
        connect(m_printShortcut, &QShortcut::activated, this, &PDFPreviewSheet::print);
    }
    // Bytes the preview cannot read would be handed on as a PDF: the actions wait for the opening.
    enableActions(false);
    // Connected before the data is handed over, so a preview that reports its result during
    // setPdfData is still heard. The disabling has to come earlier too, or it would overwrite such
    // a report.
    connect(m_preview, &DocumentPDFPreview::openingFinished, this, &PDFPreviewSheet::enableActions);
    m_preview->setPdfData(m_item.data);
}

void PDFPreviewSheet::enableActions(bool readable)
{
    // Actions the item did not ask for are null here and are skipped. The two close buttons are
    // left out of the list, so a document that cannot be read can still be closed.
    for (QWidget* action : { static_cast<QWidget*>(m_open), static_cast<QWidget*>(m_export),
             static_cast<QWidget*>(m_mail), static_cast<QWidget*>(m_print) })
        if (action)
            action->setEnabled(readable);
    // The shortcut calls print() without going through the button, so it has to be switched along
    // with it.
    if (m_printShortcut)
        m_printShortcut->setEnabled(readable);
}

QWidget* PDFPreviewSheet::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    m_title = new QLabel(m_item.displayTitle(), header);
    QFont font = m_title->font();
    font.setBold(true);
    m_title->setFont(font);
    m_title->setAlignment(Qt::AlignCenter);
    // Without the action bar the toolbar carries the only way out, in the cancellation place.
    m_toolbarClose = new QPushButton(text("Schließen"), header);
    // A push button in a QDialog is auto-default unless told otherwise, and pressing Enter in the
    // sheet could then close it.
    m_toolbarClose->setAutoDefault(false);
    m_toolbarClose->setCursor(Qt::PointingHandCursor);
    m_toolbarClose->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    m_toolbarClose->setVisible(!m_item.showsActionBar());
    connect(m_toolbarClose, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(m_toolbarClose);
    row->addWidget(m_title, 1);
    // Keeps the title centred against the button on the left.
    auto* balance = new QWidget(header);
    // isVisibleTo asks whether the button would show together with its header; isVisible would be
    // false here, as the sheet is not on screen yet. A button 90 wide gets a counterweight of 90,
    // a hidden one a counterweight of 0.
    balance->setFixedWidth(m_toolbarClose->isVisibleTo(header) ? m_toolbarClose->sizeHint().width() : 0);
    row->addWidget(balance);
    // The outer container lets the divider run the full width, outside the 12-point margins of the
    // row.
    auto* container = new QWidget(this);
    auto* column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    auto* divider = new QFrame(container);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    column->addWidget(divider);
    return container;
}

QWidget* PDFPreviewSheet::buildActionBar()
{
    m_actionBar = new QWidget(this);
    auto* column = new QVBoxLayout(m_actionBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* divider = new QFrame(m_actionBar);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    column->addWidget(divider);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(8);
    column->addLayout(row);

    using Style = ModernActionButton::ActionStyle;
    if (m_item.showsOpen()) {
        m_open = new ModernActionButton(QStringLiteral("Öffnen"), QStringLiteral("arrow.up.forward.app"),
            Style::Secondary, m_actionBar);
        m_open->setToolTip(text("Im Standardprogramm für PDF-Dateien öffnen"));
        connect(m_open, &QAbstractButton::clicked, this, &PDFPreviewSheet::openExternally);
        row->addWidget(m_open);
    }
    if (m_item.showsExport()) {
        m_export = new ModernActionButton(QStringLiteral("PDF exportieren"), QStringLiteral("square.and.arrow.up"),
            Style::Secondary, m_actionBar);
        connect(m_export, &QAbstractButton::clicked, this, &PDFPreviewSheet::exportFile);
        row->addWidget(m_export);
    }
    if (m_item.showsMail(canComposeMail())) {
        m_mail = new ModernActionButton(
            QStringLiteral("Per Mail senden"), QStringLiteral("envelope"), Style::Secondary, m_actionBar);
        // The function is looked up and tested at the click, since calling an empty std::function
        // throws.
        connect(m_mail, &QAbstractButton::clicked, this, [this] {
            if (m_item.email)
                m_item.email();
        });
        row->addWidget(m_mail);
    }
    if (m_item.printJob()) {
        m_print = new ModernActionButton(
            QStringLiteral("Drucken …"), QStringLiteral("printer"), Style::Secondary, m_actionBar);
        m_print->setToolTip(QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText));
        connect(m_print, &QAbstractButton::clicked, this, &PDFPreviewSheet::print);
        row->addWidget(m_print);
    }
    // The stretch keeps the close button at the right edge, however many actions stand on the
    // left.
    row->addStretch(1);
    m_close = new ModernActionButton(QStringLiteral("Schließen"), QString(), Style::Secondary, m_actionBar);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    row->addWidget(m_close);
    return m_actionBar;
}

PDFPreviewSheet* PDFPreviewSheet::present(PDFPreviewItem item, QWidget* parent, std::function<void()> onClose)
{
    auto* sheet = new PDFPreviewSheet(std::move(item), std::move(onClose), parent);
    // The sheet frees itself after closing, so the returned pointer must not be used beyond that;
    // a caller that keeps it can hold it in a QPointer.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // open() returns at once, so the caller goes on while the sheet is shown and learns of the
    // closing through onClose.
    sheet->open();
    return sheet;
}

PDFPreviewSheet* PDFPreviewSheet::presentDocument(const QByteArray& pdf, const QString& title,
    const QString& fileName, QWidget* parent, std::function<void()> email)
{
    PDFPreviewItem item;
    item.data = pdf;
    item.title = title;
    item.fileName = fileName;
    // The caller's own mail action wins; otherwise the PDF and its name are bound into a default
    // one. Whether a mail button appears is still decided in buildActionBar.
    item.email = email ? std::move(email) : attachmentMail(pdf, fileName, parent);
    return present(std::move(item), parent);
}

std::function<void()> PDFPreviewSheet::attachmentMail(const QByteArray& pdf, const QString& fileName, QWidget* parent)
{
    // The draft is built now and copied into the returned function, so the action does not depend
    // on how long the arguments live. The parent is held by a QPointer: if it is gone by the time
    // of the click, null is passed on and not a dangling address.
    MailDraft draft;
    draft.attachments = { ExportFile::pdf(pdf, fileName) };
    return [draft, guard = QPointer<QWidget>(parent)] { ExportService::mail(draft, guard); };
}

bool PDFPreviewSheet::canComposeMail()
{
    return ExportService::canComposeMail();
}

void PDFPreviewSheet::exportFile()
{
    // Both optionals are dereferenced below, but just the data is tested here: showsExport() has
    // to imply that the item has a file name.
    if (!m_item.showsExport() || !m_item.data)
        return;
    ExportService::save(ExportFile::pdf(*m_item.data, *m_item.fileName), {}, this);
}

bool PDFPreviewSheet::writeFile(const QString& path)
{
    if (!m_item.data)
        return false;
    // The result holds the error text on failure and is empty on success, hence the negation in
    // the return value. A missing file name is passed on as an empty string.
    const std::optional<QString> failure
        = ExportService::writeFiles(path, ExportFile::pdf(*m_item.data, m_item.fileName.value_or(QString())), {});
    if (failure)
        showAlert(text("Export fehlgeschlagen"), *failure);
    return !failure;
}

void PDFPreviewSheet::print()
{
    if (const std::optional<PDFPreviewItem::PrintJob> job = m_item.printJob())
        ExportService::print(job->data, job->title, this);
}

void PDFPreviewSheet::openExternally()
{
    if (!m_item.openFileName)
        return;
    const std::optional<QByteArray> bytes = m_item.bytesToOpen();
    if (!bytes) {
        showAlert(text("Öffnen fehlgeschlagen"), text("Das Dokument ist nicht verfügbar."));
        return;
    }
    // A new UUID for each call gives each opened copy its own folder. Two documents of the same
    // name, or one opened twice, therefore do not overwrite each other while another program has
    // the first one open.
    const QString folder = QDir(QDir::tempPath()).filePath(
        QStringLiteral("OpenedDocuments/") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString path = QDir(folder).filePath(ExportFileNames::sanitized(*m_item.openFileName));
    QSaveFile file(path);
    // The conditions run from left to right: the folder must exist before the file is opened, and
    // QSaveFile puts the file under its final name in commit(). A short write, say 4096 of 5000
    // bytes, ends here and leaves no partial file at the path.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()
        || !file.commit()) {
        showAlert(text("Öffnen fehlgeschlagen"), file.errorString());
        return;
    }
    // The file stays on disk afterwards, because the other program reads it after this call has
    // returned.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showAlert(text("Öffnen fehlgeschlagen"), text("Für PDF-Dateien ist kein Programm eingerichtet."));
}

void PDFPreviewSheet::showAlert(const QString& title, const QString& message)
{
    // The alert does not block: open() returns at once, so it has to live on the heap and delete
    // itself when closed.
    auto* alert = new HouseAlert(QMessageBox::Warning, title, message, QMessageBox::Ok, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

void PDFPreviewSheet::done(int result)
{
    // The base class goes first, so the sheet is already hidden when the callback runs. With
    // WA_DeleteOnClose the deletion is left to the event loop, so the members can still be used
    // after this line.
    QDialog::done(result);
    if (m_onClose) {
        // Runs once, even if the sheet is closed again while the caller reacts.
        const std::function<void()> onClose = std::move(m_onClose);
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly;
        // otherwise the test above could succeed a second time.
        m_onClose = {};
        onClose();
    }
}
