// The sheet that shows one generated PDF with its actions.
#include "settings/views/PDFPreviewSheet.h"

#include "settings/PDFMailComposer.h"
#include "settings/views/DocumentPDFPreview.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"

#include <poppler-qt6.h>

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

std::optional<bool>& mailOverride()
{
    static std::optional<bool> value;
    return value;
}

} // namespace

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
    m_preview->setPdfData(m_item.data);
    if (m_item.showsActionBar())
        layout->addWidget(buildActionBar());
    if (m_item.printJob()) {
        auto* shortcut = new QShortcut(QKeySequence::Print, this);
        connect(shortcut, &QShortcut::activated, this, &PDFPreviewSheet::print);
    }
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
    m_toolbarClose->setAutoDefault(false);
    m_toolbarClose->setVisible(!m_item.showsActionBar());
    connect(m_toolbarClose, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(m_toolbarClose);
    row->addWidget(m_title, 1);
    // Keeps the title centred against the button on the left.
    auto* balance = new QWidget(header);
    balance->setFixedWidth(m_toolbarClose->isVisibleTo(header) ? m_toolbarClose->sizeHint().width() : 0);
    row->addWidget(balance);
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
    row->addStretch(1);
    m_close = new ModernActionButton(QStringLiteral("Schließen"), QString(), Style::Secondary, m_actionBar);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    row->addWidget(m_close);
    return m_actionBar;
}

PDFPreviewSheet* PDFPreviewSheet::present(PDFPreviewItem item, QWidget* parent, std::function<void()> onClose)
{
    auto* sheet = new PDFPreviewSheet(std::move(item), std::move(onClose), parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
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
    item.email = email ? std::move(email) : attachmentMail(pdf, fileName, parent);
    return present(std::move(item), parent);
}

std::function<void()> PDFPreviewSheet::attachmentMail(const QByteArray& pdf, const QString& fileName, QWidget* parent)
{
    QPointer<QWidget> guard(parent);
    return [pdf, fileName, guard] {
        const Status sent = PDFMailComposer::composeWithAttachment(pdf, fileName);
        if (sent.ok())
            return;
        auto* alert = new QMessageBox(QMessageBox::Warning, text("Mail konnte nicht erstellt werden"),
            sent.error().description(), QMessageBox::Ok, guard.data());
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
    };
}

bool PDFPreviewSheet::canComposeMail()
{
    return mailOverride().value_or(PDFMailComposer::canComposeMail());
}

void PDFPreviewSheet::overrideCanComposeMail(std::optional<bool> value)
{
    mailOverride() = value;
}

void PDFPreviewSheet::exportFile()
{
    if (!m_item.showsExport())
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto* dialog = new QFileDialog(this, text("PDF exportieren"), QDir(folder).filePath(*m_item.fileName),
        text("PDF-Dokumente (*.pdf)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { writeFile(path); });
    dialog->open();
}

bool PDFPreviewSheet::writeFile(const QString& path)
{
    if (!m_item.data)
        return false;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(*m_item.data) == m_item.data->size() && file.commit())
        return true;
    showAlert(text("Export fehlgeschlagen"),
        LocalizedStrings::format(QStringLiteral("Die Datei „%@“ konnte nicht gespeichert werden: %@"),
            { QDir::toNativeSeparators(path), file.errorString() }));
    return false;
}

void PDFPreviewSheet::print()
{
    const std::optional<PDFPreviewItem::PrintJob> job = m_item.printJob();
    if (!job)
        return;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(job->title);
    printer->setFullPage(true);
    auto* dialog = new QPrintDialog(printer.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, printer, data = job->data] {
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
        if (!document || document->isLocked()) {
            showAlert(text("Drucken fehlgeschlagen"), text("Das Dokument ist kein lesbares PDF."));
            return;
        }
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        QPainter painter;
        if (!painter.begin(printer.get())) {
            showAlert(text("Drucken fehlgeschlagen"), text("Der Drucker konnte nicht angesprochen werden."));
            return;
        }
        const int first = printer->fromPage() > 0 ? printer->fromPage() - 1 : 0;
        const int last = printer->toPage() > 0 ? std::min(printer->toPage(), document->numPages()) - 1
                                               : document->numPages() - 1;
        // Pages go to the printer as images of its resolution, at most 300 dpi.
        const double dpi = std::min(300, printer->resolution());
        for (int index = first; index <= last; ++index) {
            if (index > first)
                printer->newPage();
            const std::unique_ptr<Poppler::Page> page = document->page(index);
            if (!page)
                continue;
            const QImage image = page->renderToImage(dpi, dpi);
            const QRectF target = painter.viewport();
            const QSizeF fitted = QSizeF(image.size()).scaled(target.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(target.topLeft(), fitted), image);
        }
        painter.end();
    });
    dialog->open();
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
    const QString folder = QDir(QDir::tempPath()).filePath(
        QStringLiteral("OpenedDocuments/") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString path = QDir(folder).filePath(PDFMailComposer::safeFileName(*m_item.openFileName));
    QSaveFile file(path);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()
        || !file.commit()) {
        showAlert(text("Öffnen fehlgeschlagen"), file.errorString());
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showAlert(text("Öffnen fehlgeschlagen"), text("Für PDF-Dateien ist kein Programm eingerichtet."));
}

void PDFPreviewSheet::showAlert(const QString& title, const QString& message)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Ok, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

void PDFPreviewSheet::done(int result)
{
    QDialog::done(result);
    if (m_onClose) {
        // Runs once, even if the sheet is closed again while the caller reacts.
        const std::function<void()> onClose = std::move(m_onClose);
        m_onClose = {};
        onClose();
    }
}
