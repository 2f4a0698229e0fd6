// The attachment preview sheet.
#include "invoices/views/AttachmentPreviewSheet.h"

#include "invoices/views/AttachmentRow.h"
#include "receipts/ExpenseOriginalRendering.h"
#include "receipts/FileTypes.h"
#include "settings/views/PDFPagesView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

using LocalizedStrings::text;

} // namespace

// Shows an attachment in a dialog whose central stack switches between a progress bar, the
// document pages and a message for when there is no preview. The document is prepared on a worker
// thread, and the finished handler puts either the pages or the message in place. Saving, renaming
// and removing sit in the bar below; renaming and removing appear only if their callbacks were
// given, and each closes the sheet after calling back. The sheet works on its own copy of the
// attachment and leaves changes to the owner.
AttachmentPreviewSheet::AttachmentPreviewSheet(const InvoiceAttachment& attachment,
    std::function<void(const QString&)> onRename, std::function<void()> onRemove, QWidget* parent)
    : QDialog(parent)
    , m_attachment(attachment)
    , m_onRename(std::move(onRename))
    , m_onRemove(std::move(onRemove))
{
    setWindowTitle(attachment.name);
    setMinimumSize(640, 600);
    resize(760, 820);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new StyledLabel(attachment.name, FontSpec(TextStyle::Headline), DesignTokens::primary(), this);
    title->setContentsMargins(20, 12, 20, 12);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    m_area = new QStackedWidget(this);
    layout->addWidget(m_area, 1);
    m_noPreview = new QWidget(m_area);
    auto* empty = new QVBoxLayout(m_noPreview);
    empty->addStretch(1);
    empty->addWidget(new SymbolView(AttachmentRow::kindIcon(attachment.mimeCode), FontSpec(TextStyle::LargeTitle),
                         DesignTokens::secondary(), m_noPreview),
        0, Qt::AlignHCenter);
    empty->addWidget(new StyledLabel(text("Keine Vorschau"), FontSpec(TextStyle::Title3, QFont::DemiBold),
                         DesignTokens::primary(), m_noPreview),
        0, Qt::AlignHCenter);
    auto* description = new StyledLabel(text("attachment.noPreview"), FontSpec(TextStyle::Subheadline),
        DesignTokens::secondary(), m_noPreview);
    // Kept because a failed load replaces this text with a different message on the same page.
    m_noPreviewText = description;
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    empty->addWidget(description);
    empty->addStretch(1);
    m_area->addWidget(m_noPreview);
    m_progress = new QWidget(m_area);
    auto* progress = new QVBoxLayout(m_progress);
    auto* bar = new QProgressBar(m_progress);
    // An empty range makes the bar a busy indicator, as there is no measure of progress to show.
    bar->setRange(0, 0);
    bar->setMaximumWidth(160);
    progress->addWidget(bar, 0, Qt::AlignCenter);
    m_area->addWidget(m_progress);

    if (!attachment.isPreviewable()) {
        m_area->setCurrentWidget(m_noPreview);
    } else {
        // Opened beside the interface: the bytes came from outside, and the opener helper checks a PDF
        // before poppler opens it. Data that cannot be opened says so instead of loading for ever;
        // saving and closing still work.
        m_area->setCurrentWidget(m_progress);
        // The watcher is a child of the sheet. If the sheet is destroyed during loading, the
        // watcher goes too and the handler below does not run.
        auto* loading = new QFutureWatcher<std::shared_ptr<Poppler::Document>>(this);
        m_loading = loading;
        // Connected before setFuture(), so that even a load that ends at once is noticed. The
        // handler runs in the sheet's thread, where widgets may be created.
        connect(loading, &QFutureWatcherBase::finished, this, [this, loading] {
            // The watcher is still sending its signal here, so it is deleted later, which also
            // leaves its result readable below. m_loading is cleared first, so isLoading() is
            // already false when the page changes.
            loading->deleteLater();
            m_loading = nullptr;
            if (const std::shared_ptr<Poppler::Document> document = loading->result()) {
                m_pages = new PDFPagesView(m_area);
                m_pages->setDocument(document);
                m_area->addWidget(m_pages);
                m_area->setCurrentWidget(m_pages);
            } else {
                m_noPreviewText->setText(text("attachment.cannotOpen"));
                m_area->setCurrentWidget(m_noPreview);
            }
        });
        // The worker gets its own copy of the attachment and calls a static function, so it does
        // not touch the sheet and may outlast it.
        loading->setFuture(QtConcurrent::run([attachment] { return previewDocument(attachment); }));
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    layout->addWidget(line);
    auto* barLayout = new QHBoxLayout;
    barLayout->setContentsMargins(20, 14, 20, 14);
    barLayout->setSpacing(8);
    m_save = new QPushButton(text("Sichern …"), this);
    connect(m_save, &QPushButton::clicked, this, &AttachmentPreviewSheet::saveCopy);
    barLayout->addWidget(m_save);
    // Without the callback the button is not made and its pointer stays null, which is why the
    // loops below test each button.
    if (m_onRename) {
        m_rename = new QPushButton(text("Umbenennen …"), this);
        connect(m_rename, &QPushButton::clicked, this, &AttachmentPreviewSheet::beginRename);
        barLayout->addWidget(m_rename);
    }
    if (m_onRemove) {
        m_remove = new QPushButton(text("Entfernen"), this);
        connect(m_remove, &QPushButton::clicked, this, [this] {
            // The owner is told before the sheet closes; accept() then ends the dialog, since the
            // attachment it shows is no longer attached.
            m_onRemove();
            accept();
        });
        barLayout->addWidget(m_remove);
    }
    barLayout->addStretch(1);
    m_done = new QPushButton(text("Fertig"), this);
    m_done->setDefault(true);
    m_done->setAutoDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    barLayout->addWidget(m_done);
    // Buttons in a QDialog are auto-default unless told otherwise, so one of these could take over
    // the Enter key when focused. Switched off, Enter stays with "Fertig".
    for (QPushButton* button : { m_save, m_rename, m_remove })
        if (button)
            button->setAutoDefault(false);
    // The house styles by role: removing is destructive, "Fertig" the default action.
    using Style = ModernActionButton::ActionStyle;
    for (auto [button, style] : { std::pair { m_save, Style::Secondary }, std::pair { m_rename, Style::Secondary },
             std::pair { m_remove, Style::Destructive }, std::pair { m_done, Style::Primary } })
        if (button) {
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(ModernActionButton::pushButtonStyleSheet(style));
        }
    layout->addLayout(barLayout);
}

AttachmentPreviewSheet::~AttachmentPreviewSheet() = default;

// open() returns at once instead of waiting for the user. The returned pointer is valid only until
// the sheet has closed, as it then deletes itself.
AttachmentPreviewSheet* AttachmentPreviewSheet::present(const InvoiceAttachment& attachment,
    std::function<void(const QString&)> onRename, std::function<void()> onRemove, QWidget* parent)
{
    auto* sheet = new AttachmentPreviewSheet(attachment, std::move(onRename), std::move(onRemove), parent);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

// Called on a worker thread by the constructor, so it must not touch widgets. A null result stands
// for no preview.
std::shared_ptr<Poppler::Document> AttachmentPreviewSheet::previewDocument(const InvoiceAttachment& attachment)
{
    if (!attachment.isPreviewable())
        return nullptr;
    // A MIME code without a known file type is not refused here; the renderer gets the bytes
    // without a type identifier.
    const std::optional<FileType> type = FileTypes::fromMIMEType(attachment.mimeCode);
    return ExpenseOriginalRendering::pdfDocument(
        attachment.data, type ? std::optional<QString>(type->identifier) : std::nullopt);
}

QString AttachmentPreviewSheet::proposedFileName(const InvoiceAttachment& attachment)
{
    QString base = InvoiceAttachment::sanitizedName(attachment.name);
    const std::optional<InvoiceAttachment::Kind> kind = attachment.kind();
    // A recognised kind decides the extension; otherwise the attachment's own is used. Base "Plan"
    // with "pdf" gives "Plan.pdf", and with an empty extension it stays "Plan" without a trailing
    // dot.
    const QString extension = kind ? kind->fileExtension() : attachment.fileExtension();
    return extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
}

// Returns while the dialog is still open; the writing happens once a file is selected, and
// cancelling writes nothing. The result of writeCopy() can be dropped there because a failure
// raises its own alert.
void AttachmentPreviewSheet::saveCopy()
{
    auto* dialog = new QFileDialog(this, text("Sichern …"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    FileDialogPlacement::place(*dialog, QStringLiteral("attachment.copy"), proposedFileName(m_attachment));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { writeCopy(path); });
    dialog->open();
}

bool AttachmentPreviewSheet::writeCopy(const QString& path)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit(). If opening,
    // writing or committing fails, a file already at the path keeps its old content.
    QSaveFile file(path);
    // Comparing the count of written bytes with the data size also catches an incomplete write;
    // commit() is then not reached.
    if (file.open(QIODevice::WriteOnly) && file.write(m_attachment.data) == m_attachment.data.size() && file.commit())
        return true;
    auto* alert = new HouseAlert(QMessageBox::Warning, text("Sichern fehlgeschlagen"),
        LocalizedStrings::format(QStringLiteral("Die Datei „%@“ konnte nicht geschrieben werden."), { path }),
        QMessageBox::Ok, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
    return false;
}

// Does nothing without a rename callback, matching the button that is then not there. Each call
// makes a new prompt, which deletes itself when closed.
void AttachmentPreviewSheet::beginRename()
{
    if (!m_onRename)
        return;
    m_renameDialog = new QInputDialog(this);
    m_renameDialog->setAttribute(Qt::WA_DeleteOnClose);
    HouseAlert::headPrompt(*m_renameDialog, text("Anhang umbenennen"), text("attachment.rename.message"));
    m_renameDialog->setTextValue(m_attachment.name);
    m_renameDialog->setOkButtonText(text("Umbenennen"));
    m_renameDialog->setCancelButtonText(text("Abbrechen"));
    m_renameDialog->setStyleSheet(HouseAlert::promptStyleSheet());
    // Sent when the prompt is confirmed, not when it is cancelled. The name is handed over as
    // typed, so checking it is up to the callback. The sheet's title and m_attachment still hold
    // the old name, and the sheet closes instead of updating them.
    connect(m_renameDialog, &QInputDialog::textValueSelected, this, [this](const QString& name) {
        m_onRename(name);
        accept();
    });
    m_renameDialog->open();
}

// m_pages stays null until a document has loaded. During loading this and showsNoPreview() are
// both false, so neither is the opposite of the other.
bool AttachmentPreviewSheet::showsPreview() const
{
    return m_pages && m_area->currentWidget() == m_pages;
}

// True for files that cannot be previewed as well as for a failed load, since both use the same
// page with different texts.
bool AttachmentPreviewSheet::showsNoPreview() const
{
    return m_area->currentWidget() == m_noPreview;
}
