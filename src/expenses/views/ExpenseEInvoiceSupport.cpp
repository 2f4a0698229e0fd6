// The interim e-invoice reading and overview of the original views.
#include "expenses/views/ExpenseEInvoiceSupport.h"

#include "einvoice_reading/CIIMapper.h"
#include "einvoice_reading/UBLMapper.h"
#include "einvoice_reading/XMLTree.h"
#include "expenses/ExpenseAmountFormatter.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/StyledLabel.h"

#include <poppler-qt6.h>

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// The names under which hybrid PDFs carry their XML.
bool isEInvoiceAttachmentName(const QString& name)
{
    const QString lower = name.toLower();
    return lower == QLatin1String("factur-x.xml") || lower == QLatin1String("zugferd-invoice.xml")
        || lower == QLatin1String("xrechnung.xml");
}

std::optional<QByteArray> embeddedXML(const QByteArray& pdf)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked())
        return std::nullopt;
    for (Poppler::EmbeddedFile* file : document->embeddedFiles())
        if (file && isEInvoiceAttachmentName(file->name()))
            return file->data();
    return std::nullopt;
}

ExpenseEInvoiceSupport::Reading readXML(const QByteArray& bytes, const std::optional<QString>& fileName)
{
    XMLTree::Result parsed = XMLTree::parse(bytes);
    auto* root = std::get_if<std::unique_ptr<XMLTreeNode>>(&parsed);
    if (!root || !*root)
        return nullptr;
    auto document = std::make_shared<EInvoiceDocument>();
    if (UBLMapper::isUBLRoot(**root))
        *document = UBLMapper::map(**root);
    else if ((*root)->name() == u"CrossIndustryInvoice" || (*root)->name() == u"CrossIndustryDocument")
        *document = CIIMapper::map(**root);
    else
        return nullptr;
    document->sourceFileName = fileName;
    return document;
}

QString dayText(const EInvoiceDocument::Day& day)
{
    return day ? day->toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString amountText(const EInvoiceDocument::Amount& amount, const EInvoiceDocument::Text& currency)
{
    bool ok = false;
    const double value = amount ? amount->toString().toDouble(&ok) : 0;
    if (!ok)
        return {};
    return ExpenseAmountFormatter::format(currency.value_or(QStringLiteral("EUR")), value);
}

QWidget* overview(const EInvoiceDocument& reading, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("eInvoiceReadableView"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    column->addWidget(new StyledLabel(text("Übersicht"), FontSpec(TextStyle::Headline), DesignTokens::primary()));
    auto* summary = new StyledLabel(reading.formatSummary(), FontSpec(TextStyle::Caption), DesignTokens::secondary());
    column->addWidget(summary);
    const auto add = [column](const char* label, const QString& value, bool mono = false) {
        if (!value.isEmpty())
            column->addWidget(new ModernInfoRow(QString::fromUtf8(label), value, mono));
    };
    add("Rechnungsnummer", reading.number.value_or(QString()), true);
    add("Rechnungsdatum", dayText(reading.issueDate));
    add("Verkäufer", reading.seller.name.value_or(QString()));
    add("Käufer", reading.buyer.name.value_or(QString()));
    add("Netto", amountText(reading.totals.netTotal, reading.currencyCode), true);
    add("Brutto", amountText(reading.totals.grossTotal, reading.currencyCode), true);
    add("Fällig am", dayText(reading.dueDate));
    auto* note = new StyledLabel(
        text("expense.einvoice.readablePending"), FontSpec(TextStyle::Caption), DesignTokens::secondary());
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

ExpenseEInvoiceSupport ExpenseEInvoiceSupport::standard()
{
    ExpenseEInvoiceSupport support;
    support.read = [](const QByteArray& bytes, const std::optional<QString>& fileName) -> Reading {
        if (bytes.startsWith("%PDF")) {
            const std::optional<QByteArray> xml = embeddedXML(bytes);
            return xml ? readXML(*xml, fileName) : nullptr;
        }
        return readXML(bytes, fileName);
    };
    support.readableView = overview;
    return support;
}
