// The lines tab of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceLines.h"

#include "einvoice_reading/Formatters.h"
#include "einvoice_reading/views/EInvoiceAdaptiveRow.h"
#include "einvoice_reading/views/EInvoiceBadge.h"
#include "einvoice_reading/views/EInvoicePresentation.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using EInvoiceViewParts::TextOptions;
using LocalizedStrings::text;

// Gives the options a default and a short name: in this file a plain text() is the localized
// lookup, so the label builder would need its namespace each time.
StyledLabel* lineText(const QString& value, const FontSpec& font, const QColor& color, TextOptions options = {})
{
    return EInvoiceViewParts::text(value, font, color, options);
}

// A missing value is passed on as an empty optional, so centsText() alone decides how it looks.
QString amount(const EInvoiceDocument& document, const std::optional<Decimal>& value)
{
    return EInvoicePresentation::centsText(value, EInvoicePresentation::currencyCode(document));
}

QWidget* headRow(const EInvoiceDocument& document, const EInvoiceDocument::Line& line, int position)
{
    auto* head = new QWidget;
    QHBoxLayout* layout = EInvoiceViewParts::row(head, 10);
    EInvoiceBadge::Style style;
    style.font = FontSpec(TextStyle::Caption, QFont::Bold, true);
    // The fallback is the place in the list counted from 1, so the third line without an ID shows
    // 3. It applies only when the ID is absent; one that is set but empty is shown as it is.
    auto* badge = new EInvoiceBadge(line.lineID.value_or(QString::number(position)), DesignTokens::accent(), style);
    badge->setObjectName(QStringLiteral("positionBadge"));
    layout->addWidget(badge, 0, Qt::AlignTop);
    auto* names = new QWidget;
    QVBoxLayout* nameColumn = EInvoiceViewParts::column(names, 2);
    auto* name = lineText(line.item.name.value_or(text(QStringLiteral("Ohne Bezeichnung"))),
        { TextStyle::Body, QFont::DemiBold }, DesignTokens::primary(), { .selectable = true, .wraps = true });
    name->setObjectName(QStringLiteral("itemName"));
    nameColumn->addWidget(name);
    if (line.item.description)
        nameColumn->addWidget(lineText(*line.item.description, { TextStyle::Subheadline }, DesignTokens::secondary(),
            { .selectable = true, .wraps = true }));
    // The names take all the spare width and wrap in it, while badge and amount keep their own
    // size. This holds the amount at the trailing edge, level with the first line of a long name.
    layout->addWidget(names, 1, Qt::AlignTop);
    auto* total = lineText(amount(document, line.lineTotal), { TextStyle::Body, QFont::Bold, true },
        DesignTokens::primary(), { .selectable = true });
    total->setObjectName(QStringLiteral("lineAmount"));
    layout->addWidget(total, 0, Qt::AlignTop);
    return head;
}

// The caller asks for this row as soon as either quantity or price exists, so the other may be
// missing. Both are handed on as optionals and the multiplication sign is drawn in either case.
QWidget* quantityRow(const EInvoiceDocument& document, const EInvoiceDocument::Line& line)
{
    const FontSpec font(TextStyle::Subheadline, std::nullopt, true);
    const QString quantity = EInvoicePresentation::quantityText(
        EInvoicePresentation::decimalText(line.quantity), line.quantity, line.unitCode);
    auto* product = new QWidget;
    QHBoxLayout* productRow = EInvoiceViewParts::row(product, 12);
    auto* quantityText = lineText(quantity, font, DesignTokens::primary(), { .selectable = true });
    quantityText->setObjectName(QStringLiteral("quantity"));
    auto* price
        = lineText(EInvoiceLines::priceText(document, line), font, DesignTokens::primary(), { .selectable = true });
    price->setObjectName(QStringLiteral("price"));
    productRow->addWidget(quantityText);
    productRow->addWidget(lineText(text(QStringLiteral("×")), font, DesignTokens::tertiary()));
    productRow->addWidget(price);
    auto* vat = new QWidget;
    QHBoxLayout* vatRow = EInvoiceViewParts::row(vat, 0);
    if (line.vat.rate) {
        QString vatText = LocalizedStrings::fill(EInvoicePresentation::companyText(QStringLiteral("einvoice.lines.vat")),
            { EInvoicePresentation::percentText(line.vat.rate) });
        // The category is added in brackets only for a code other than S. A line with S, or with a
        // rate but no code, shows the rate text alone.
        if (line.vat.categoryCode && *line.vat.categoryCode != u"S")
            vatText += QStringLiteral(" (") + EInvoicePresentation::vatCategoryName(*line.vat.categoryCode) + u')';
        auto* vatLabel = lineText(vatText, font, DesignTokens::secondary());
        vatLabel->setObjectName(QStringLiteral("vatText"));
        vatRow->addWidget(vatLabel);
    } else {
        // The adaptive row is built from two widgets, so the empty one is still passed in. Hiding
        // it explicitly keeps it hidden when the parent is shown later, and the layouts then leave
        // it out.
        vat->hide();
    }
    auto* row = new EInvoiceAdaptiveRow(product, vat, { .wide = 12, .gap = 0, .narrow = 4 });
    row->setWideAlignment(Qt::AlignVCenter);
    row->setObjectName(QStringLiteral("quantityRow"));
    return row;
}

QWidget* allowancesAndCharges(const EInvoiceDocument& document, const EInvoiceDocument::Line& line)
{
    auto* holder = new QWidget;
    QVBoxLayout* layout = EInvoiceViewParts::column(holder, 3);
    // Allowances come before charges. The braced list holds its own copies of both for the length
    // of the loop, so the entry references stay valid.
    for (const auto& entries : { line.allowances, line.charges })
        for (const EInvoiceDocument::AllowanceCharge& entry : entries)
            layout->addWidget(EInvoiceViewParts::detailRow(
                entry.reason.value_or(text(entry.isCharge ? QStringLiteral("Zuschlag") : QStringLiteral("Nachlass"))),
                (entry.isCharge ? QStringLiteral("+ ") : QStringLiteral("\u2212 ")) + amount(document, entry.amount)));
    return holder;
}

// Called only when there is at least one row or a note, so the divider at the top always has
// something below it.
QWidget* details(const EInvoiceDocument::Line& line, const QList<EInvoiceLines::DetailRow>& rows)
{
    auto* holder = new QWidget;
    QVBoxLayout* layout = EInvoiceViewParts::column(holder, 3);
    layout->addWidget(EInvoiceViewParts::divider());
    for (const EInvoiceLines::DetailRow& row : rows)
        layout->addWidget(EInvoiceViewParts::detailRow(row.first, row.second));
    if (line.note)
        layout->addWidget(lineText(
            *line.note, { TextStyle::Caption }, DesignTokens::secondary(), { .selectable = true, .wraps = true }));
    return holder;
}

} // namespace

// The quantity the price refers to is named only when it is present and not 1. A net price of 12
// with a base of 100 becomes the price, a space and the perQuantity text filled with 100 and its
// unit; with a base of 1 or none it stays the plain price.
QString EInvoiceLines::priceText(const EInvoiceDocument& document, const EInvoiceDocument::Line& line)
{
    const QString price = EInvoicePresentation::amountText(line.price.netPrice, document.currencyCode);
    const std::optional<Decimal>& base = line.price.baseQuantity;
    if (!base || *base == Decimal(1))
        return price;
    // The base quantity's own unit wins. Without one it is taken to be counted in the unit of the
    // line.
    const QString baseText = EInvoicePresentation::quantityText(Formatters::number(*base, 0, 4), base,
        line.price.baseQuantityUnit ? line.price.baseQuantityUnit : line.unitCode);
    return price + u' ' + LocalizedStrings::format(QStringLiteral("einvoice.lines.perQuantity"), { baseText });
}

// Collects a pair of label and value for each field that is present, in a fixed order, with the
// item's attributes last. Nothing is added for absent fields, so an empty result tells lineCard()
// that it can leave the details out unless there is a note.
QList<EInvoiceLines::DetailRow> EInvoiceLines::detailRows(const EInvoiceDocument::Line& line)
{
    QList<DetailRow> rows;
    const EInvoiceDocument::Line::Item& item = line.item;
    if (item.sellerAssignedID)
        rows << DetailRow { text(QStringLiteral("Artikelnr.")), *item.sellerAssignedID };
    if (item.buyerAssignedID)
        rows << DetailRow { text(QStringLiteral("Artikelnr. (Käufer)")), *item.buyerAssignedID };
    // The label is the scheme's name where schemeName() knows one, and GTIN/EAN otherwise.
    if (item.standardID)
        rows << DetailRow {
            EInvoicePresentation::schemeName(item.standardID->schemeID).value_or(QStringLiteral("GTIN/EAN")),
            item.standardID->value
        };
    if (line.period)
        rows << DetailRow { text(QStringLiteral("Zeitraum")),
            EInvoicePresentation::dateText(line.period->start) + QStringLiteral(" \u2013 ")
                + EInvoicePresentation::dateText(line.period->end) };
    if (line.orderLineReference)
        rows << DetailRow { text(QStringLiteral("Bestellposition")), *line.orderLineReference };
    // The row depends on a name being found, not on the code being set: when countryName() returns
    // nothing, the code is not shown in its place.
    if (const std::optional<QString> country = EInvoicePresentation::countryName(item.originCountryCode))
        rows << DetailRow { text(QStringLiteral("Ursprungsland")), *country };
    if (line.accountingCost)
        rows << DetailRow { text(QStringLiteral("Buchungskonto")), *line.accountingCost };
    for (const EInvoiceDocument::Line::ItemAttribute& attribute : item.attributes)
        rows << DetailRow { attribute.name, attribute.value };
    return rows;
}

QWidget* EInvoiceLines::lineCard(const EInvoiceDocument& document, const EInvoiceDocument::Line& line, int position)
{
    auto* card = new RoundedBox(10);
    card->setObjectName(QStringLiteral("lineCard"));
    card->setFill(card->palette().color(QPalette::Base));
    card->setBorder(DesignTokens::withOpacity(DesignTokens::secondary(), 0.12));
    // The card owns the effect, and a widget can hold just one: setting another on the card
    // deletes this shadow.
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setColor(DesignTokens::shadow(13));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 1);
    card->setGraphicsEffect(shadow);
    QVBoxLayout* layout = EInvoiceViewParts::column(card, 10);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(headRow(document, line, position));
    // Each part is added only when it has content, because even an empty widget would cost the
    // column's spacing of 10.
    if (line.quantity || line.price.netPrice)
        layout->addWidget(quantityRow(document, line));
    if (!line.allowances.isEmpty() || !line.charges.isEmpty())
        layout->addWidget(allowancesAndCharges(document, line));
    // The rows are worked out once, tested and passed on. A note alone is enough for the details,
    // since it is not one of the rows.
    if (const QList<DetailRow> rows = detailRows(line); !rows.isEmpty() || line.note)
        layout->addWidget(details(line, rows));
    return card;
}

EInvoiceLines::EInvoiceLines(const EInvoiceDocument& document, QWidget* parent)
    : EInvoiceScroll(parent)
{
    setObjectName(QStringLiteral("eInvoiceLines"));
    // Without lines only the hint is built, and the return below skips the count and the total as
    // well.
    if (document.lines.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("emptyState"));
        QVBoxLayout* layout = EInvoiceViewParts::column(empty, 8);
        layout->setContentsMargins(0, 40, 0, 40);
        layout->addWidget(
            new SymbolView(QStringLiteral("list.bullet.rectangle"), { TextStyle::Title }, DesignTokens::secondary()), 0,
            Qt::AlignHCenter);
        // Small grey text on the white page: the house's secondary grey, darkened as far as it
        // takes to stay readable there.
        const QColor muted = DesignTokens::readableOn(DesignTokens::secondary(), palette().color(QPalette::Base));
        layout->addWidget(lineText(text(QStringLiteral("einvoice.lines.empty")), { TextStyle::Subheadline }, muted,
                              { .alignment = Qt::AlignHCenter }),
            0, Qt::AlignHCenter);
        // Added without a layout alignment, unlike the text above: it gets the full width to wrap
        // in and centres its lines itself.
        layout->addWidget(lineText(text(QStringLiteral("einvoice.lines.empty.hint")), { TextStyle::Caption }, muted,
            { .wraps = true, .alignment = Qt::AlignHCenter }));
        addSection(empty);
        return;
    }
    // The index counts from 0 and the position from 1, so the first card gets 1.
    for (qsizetype index = 0; index < document.lines.size(); ++index)
        addSection(lineCard(document, document.lines.at(index), int(index) + 1));
    auto* summary = new QWidget;
    summary->setObjectName(QStringLiteral("linesSummary"));
    QHBoxLayout* layout = EInvoiceViewParts::row(summary, 10);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(
        lineText(LocalizedStrings::plural(QStringLiteral("einvoice.lines.count %lld"), double(document.lines.size())),
            { TextStyle::Subheadline }, DesignTokens::secondary()));
    layout->addStretch(1);
    // This is the total stated in the document, not a sum over the cards. If the lines add up to
    // 30.00 and the document says 29.99, it shows 29.99.
    auto* total = lineText(amount(document, document.totals.lineTotal),
        { TextStyle::Subheadline, QFont::DemiBold, true }, DesignTokens::primary(), { .selectable = true });
    total->setObjectName(QStringLiteral("linesTotal"));
    layout->addWidget(total);
    addSection(summary);
}
