// The attachments tab of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceAttachments.h"

#include "einvoice_reading/Formatters.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "export/views/ExportService.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

// Turns a document's attachments and embedded files into cards of rows, one card for each list
// that is not empty. Both row() overloads reduce their source to the same Row, so rowView() can
// draw either kind and lets the fields that are set decide which labels and buttons appear. The
// file for a save is prepared by exportFile() while the row is built, and a click passes it to
// ExportService.
EInvoiceAttachments::Row EInvoiceAttachments::row(const EInvoiceDocument::Attachment& attachment)
{
    Row row;
    // The first value present wins: without a file name, a document ID of "A-7" becomes the title,
    // and the localized word stands in when both are missing. A file name that is present but
    // empty still counts and gives an empty title.
    row.name = attachment.fileName.value_or(attachment.documentID.value_or(text(QStringLiteral("Dokument"))));
    if (attachment.description)
        row.facts << *attachment.description;
    if (attachment.mimeCode)
        row.facts << *attachment.mimeCode;
    if (attachment.data)
        row.facts << Formatters::byteCount(attachment.data->size());
    row.link = attachment.externalURL;
    row.icon = QStringLiteral("doc");
    row.data = attachment.data;
    return row;
}

EInvoiceAttachments::Row EInvoiceAttachments::row(const EInvoiceDocument::EmbeddedFile& file)
{
    Row row;
    row.name = file.name;
    if (file.description)
        row.facts << *file.description;
    if (file.mimeType)
        row.facts << *file.mimeType;
    // An embedded file always carries its bytes, so its size is always listed and its row always
    // gets a save button. Its link stays unset.
    row.facts << Formatters::byteCount(file.data.size());
    row.icon = QStringLiteral("doc.zipper");
    row.data = file.data;
    return row;
}

ExportFile EInvoiceAttachments::exportFile(const QString& name, const QByteArray& data)
{
    // The type follows the extension alone, never the bytes: a name without one is generic data.
    const QString suffix = QFileInfo(name).suffix();
    QString mimeType = QStringLiteral("application/octet-stream");
    if (!suffix.isEmpty()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        // An extension the database does not know yields its default type, so the generic type set
        // above stays. For example, "invoice.xml" gives an XML type, while "scan" never reaches
        // this lookup.
        if (type.isValid() && !type.isDefault())
            mimeType = type.name();
    }
    // The name came from the sender: the save panel proposes it made safe for one folder.
    return ExportFile::attachment(data, name, mimeType);
}

QWidget* EInvoiceAttachments::rowView(const Row& row)
{
    // Created without a parent: the caller must put the returned widget into a layout, which then
    // takes ownership.
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("attachmentRow"));
    QHBoxLayout* layout = EInvoiceViewParts::row(view, 10);
    layout->addWidget(new SymbolView(row.icon, { TextStyle::Subheadline }, DesignTokens::accent()), 0, Qt::AlignTop);
    auto* texts = new QWidget;
    QVBoxLayout* column = EInvoiceViewParts::column(texts, 2);
    auto* name = EInvoiceViewParts::text(row.name, { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary(),
        { .selectable = true, .wraps = true });
    name->setObjectName(QStringLiteral("attachmentName"));
    column->addWidget(name);
    if (!row.facts.isEmpty()) {
        auto* facts = EInvoiceViewParts::text(row.facts.join(QStringLiteral(" \u00B7 ")), { TextStyle::Caption },
            DesignTokens::secondary(), { .wraps = true });
        facts->setObjectName(QStringLiteral("attachmentFacts"));
        column->addWidget(facts);
    }
    // The link is shown as selectable text to copy; no click on it is handled here.
    if (row.link) {
        auto* link = EInvoiceViewParts::text(*row.link, { TextStyle::Caption, std::nullopt, false, true },
            DesignTokens::secondary(), { .selectable = true, .wraps = true });
        link->setObjectName(QStringLiteral("attachmentLink"));
        column->addWidget(link);
    }
    // The texts take all the spare width through their stretch of 1, while the icon and the button
    // keep their own, so a long name wraps instead of pushing the button out.
    layout->addWidget(texts, 1, Qt::AlignTop);
    // This tests whether data is present, not whether it has any length: an attachment of zero
    // bytes still gets a button.
    if (row.data) {
        auto* save = new QToolButton;
        save->setObjectName(QStringLiteral("saveAttachment"));
        save->setAutoRaise(true);
        save->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        save->setText(text(QStringLiteral("Sichern")));
        save->setIcon(SymbolIcon::icon(QStringLiteral("square.and.arrow.down"), DesignTokens::accent()));
        AppScaledFontModifier::apply(save, { TextStyle::Caption, QFont::Medium });
        // The export file is built now and captured by value, because `row` refers to an entry of
        // a list local to the constructor, which is gone by the time of a click. With `this` as
        // context, the connection ends with the view.
        connect(save, &QToolButton::clicked, this,
            [this, file = exportFile(row.name, *row.data)] { ExportService::save(file, {}, this); });
        layout->addWidget(save, 0, Qt::AlignTop);
    }
    return view;
}

EInvoiceAttachments::EInvoiceAttachments(const EInvoiceDocument& document, QWidget* parent)
    : EInvoiceScroll(parent)
{
    setObjectName(QStringLiteral("eInvoiceAttachments"));
    const auto addCard = [this](const QString& title, const QString& icon, const QList<Row>& rows) {
        auto* card = new CardContainer(title, icon);
        // The title key also serves as the object name, as in "card.einvoice.attachments.invoice",
        // so changing the key changes the name the card is found by.
        card->setObjectName(QStringLiteral("card.") + title);
        card->contentLayout()->setSpacing(10);
        for (const Row& row : rows)
            card->contentLayout()->addWidget(rowView(row));
        addSection(card);
    };
    if (!document.attachments.isEmpty()) {
        QList<Row> rows;
        for (const EInvoiceDocument::Attachment& attachment : document.attachments)
            rows << row(attachment);
        addCard(QStringLiteral("einvoice.attachments.invoice"), QStringLiteral("paperclip"), rows);
    }
    if (!document.extraEmbeddedFiles.isEmpty()) {
        QList<Row> rows;
        for (const EInvoiceDocument::EmbeddedFile& file : document.extraEmbeddedFiles)
            rows << row(file);
        addCard(QStringLiteral("einvoice.attachments.pdf"), QStringLiteral("doc.zipper"), rows);
    }
}
