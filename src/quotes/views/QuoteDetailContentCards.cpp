// The content cards of the quote detail.
#include "quotes/views/QuoteDetailContentCards.h"

#include "quotes/views/FollowUpSheetParts.h"

#include "model/Quote.h"
#include "quotes/QuoteDetailContent.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Builds the cards that show a quote's client, details, notes, positions and totals. The client
// card reads the quote directly; the others take prepared rows and blocks from QuoteDetailContent
// and only choose fonts, colours, widths and order. In the positions card the heading and the item
// rows share the same column widths and margins, which is what makes them line up as a table.
// Cards are made without a parent, so the caller has to place them, and nothing here listens to
// the quote: after a change they must be built again.
StyledLabel* quoteContentCell(
    const QString& value, const FontSpec& font, const QColor& color, int width, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new StyledLabel(value, font, color, parent);
    // Callers pass only the horizontal side; the vertical centring is added for every cell.
    label->setAlignment(alignment | Qt::AlignVCenter);
    // A width of 0 leaves the label free to stretch, as the name heading needs; the number columns
    // pass a fixed width.
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

// The marker of a text line or a page break between the priced rows.
QWidget* quoteContentMarker(const QuoteDetailContent::LineRow& row, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(4, 4, 4, 4);
    line->setSpacing(8);
    // Every kind other than a page break is drawn as a text line, so a new kind of row would show
    // up here with its name.
    const bool pageBreak = row.kind == QuoteDetailContent::LineRow::Kind::pageBreak;
    line->addWidget(new SymbolView(pageBreak ? QStringLiteral("doc.on.doc") : QStringLiteral("text.alignleft"),
        FontSpec(TextStyle::Footnote), DesignTokens::tertiary(), widget));
    // A page break has its own caption and ignores the row's name.
    auto* label = new StyledLabel(pageBreak ? text("Seitenumbruch") : row.name, FontSpec(TextStyle::Subheadline),
        DesignTokens::secondary(), widget);
    label->setWordWrap(true);
    line->addWidget(label, 1);
    return widget;
}

QWidget* quoteContentItemRow(const QuoteDetailContent::LineRow& row, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    // The object name lets a search or a style sheet tell ordered rows from unordered ones.
    widget->setObjectName(row.notOrdered ? QStringLiteral("unorderedLine") : QStringLiteral("orderedLine"));
    auto* line = new QHBoxLayout(widget);
    // The side margins and the zero spacing must match the heading in positions, otherwise the
    // columns shift against their titles.
    line->setContentsMargins(4, 4, 4, 4);
    line->setSpacing(0);
    auto* name = new QWidget(widget);
    auto* nameColumn = new QVBoxLayout(name);
    // With no spacing between the columns, this right margin is what keeps a long name away from
    // the quantity.
    nameColumn->setContentsMargins(0, 0, 8, 0);
    nameColumn->setSpacing(3);
    auto* title = new StyledLabel(row.name, FontSpec(TextStyle::Body, QFont::Medium), DesignTokens::primary(), name);
    title->setWordWrap(true);
    nameColumn->addWidget(title);
    if (row.notOrdered)
        nameColumn->addWidget(
            new StyledLabel(text("nicht beauftragt"), FontSpec(TextStyle::Caption, QFont::DemiBold), DesignTokens::orange(), name));
    if (!row.description.isEmpty()) {
        auto* description = new StyledLabel(row.description, FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), name);
        description->setWordWrap(true);
        nameColumn->addWidget(description);
    }
    // The name takes what the fixed columns leave. In a table 600 wide, 8 go to the margins and 80
    // + 100 + 110 to the numbers, so 302 remain for it.
    line->addWidget(name, 1);
    line->addWidget(quoteContentCell(row.quantity, FontSpec(TextStyle::Body), DesignTokens::secondary(), 80, Qt::AlignRight, widget));
    line->addWidget(quoteContentCell(row.price, FontSpec(TextStyle::Body), DesignTokens::secondary(), 100, Qt::AlignRight, widget));
    line->addWidget(quoteContentCell(row.total, FontSpec(TextStyle::Body, QFont::DemiBold, true), DesignTokens::primary(), 110,
        Qt::AlignRight, widget));
    // The effect sits on the row widget and so dims name, note and amounts together. The widget
    // takes ownership of it.
    if (row.notOrdered) {
        auto* dimmed = new QGraphicsOpacityEffect(widget);
        dimmed->setOpacity(QuoteDetailContentCards::unorderedOpacity);
        widget->setGraphicsEffect(dimmed);
    }
    return widget;
}

} // namespace

CardContainer* QuoteDetailContentCards::client(const Quote& quote)
{
    auto* card = new CardContainer(QStringLiteral("Kunde"), QStringLiteral("person.fill"));
    card->setObjectName(QStringLiteral("clientCard"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(8);
    // Name, address and VAT ID come from the snapshots kept in the quote, not from a client
    // record.
    auto* name = new StyledLabel(quote.clientNameSnapshot(), FontSpec(TextStyle::Title3, QFont::DemiBold), DesignTokens::primary(), card);
    name->setWordWrap(true);
    column->addWidget(name);
    // Trimming serves the test only: an address of blanks or line breaks gets no label, any other
    // is shown just as stored.
    if (!quote.clientAddressSnapshot().trimmed().isEmpty()) {
        auto* address = new StyledLabel(quote.clientAddressSnapshot(), FontSpec(TextStyle::Body), DesignTokens::secondary(), card);
        address->setWordWrap(true);
        column->addWidget(address);
    }
    // An absent and an empty VAT ID are treated alike, and the divider goes with the row, so none
    // is left hanging at the end of the card.
    if (const QString vatID = quote.clientVATIDSnapshot().value_or(QString()); !vatID.isEmpty()) {
        column->addWidget(FollowUpSheetParts::divider());
        // The label follows the country of the company, not that of the client.
        column->addWidget(new ModernInfoRow(CurrencyStore::companyCountry().vatIDLabel(), vatID, false, card));
    }
    return card;
}

CardContainer* QuoteDetailContentCards::details(const Quote& quote, const CompanyProfile* company)
{
    auto* card = new CardContainer(QStringLiteral("Details"), QStringLiteral("doc.text"));
    card->setObjectName(QStringLiteral("detailsCard"));
    card->contentLayout()->setSpacing(10);
    // The order, the dividers and the choice of rows are settled in detailRows; a divider entry
    // carries no label or value that is used here.
    for (const QuoteDetailContent::InfoRow& row : QuoteDetailContent::detailRows(quote, company)) {
        if (row.isDivider)
            card->contentLayout()->addWidget(FollowUpSheetParts::divider());
        else
            card->contentLayout()->addWidget(new ModernInfoRow(row.label, row.value, row.isMono, card));
    }
    return card;
}

CardContainer* QuoteDetailContentCards::notes(const Quote& quote, const CompanyProfile* company)
{
    const QList<QuoteDetailContent::TextBlock> blocks = QuoteDetailContent::texts(quote, company);
    // Returns null instead of an empty card, so the caller has to check before placing it. The
    // other cards are always made.
    if (blocks.isEmpty())
        return nullptr;
    auto* card = new CardContainer(QStringLiteral("Notizen"), QStringLiteral("text.quote"));
    card->setObjectName(QStringLiteral("notesCard"));
    card->contentLayout()->setSpacing(4);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        // Extra room goes before each block but the first, which sets the blocks apart while a
        // title stays close to its own text.
        if (i > 0)
            card->contentLayout()->addSpacing(8);
        card->contentLayout()->addWidget(
            new StyledLabel(blocks[i].title, FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), card));
        auto* body = new StyledLabel(blocks[i].text, FontSpec(TextStyle::Body), DesignTokens::primary(), card);
        body->setObjectName(QStringLiteral("noteText"));
        body->setWordWrap(true);
        card->contentLayout()->addWidget(body);
    }
    return card;
}

// A quote without rows still gets the card with its heading line.
CardContainer* QuoteDetailContentCards::positions(const Quote& quote)
{
    // The count is passed as a number of its own because it also picks the singular or plural
    // form.
    auto* card = new CardContainer(
        LocalizedStrings::plural(QStringLiteral("Positionen (%lld)"), double(QuoteDetailContent::positionCount(quote))),
        QStringLiteral("list.number"));
    card->setObjectName(QStringLiteral("positionsCard"));
    auto* table = new QWidget(card);
    auto* column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const FontSpec headerFont(TextStyle::Subheadline, QFont::Medium);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 4, 10);
    header->setSpacing(0);
    // Width 0 together with stretch 1 mirrors the name column of the item rows; the three widths
    // after it must stay equal to theirs.
    header->addWidget(quoteContentCell(text("Bezeichnung"), headerFont, DesignTokens::secondary(), 0, Qt::AlignLeft, table), 1);
    header->addWidget(quoteContentCell(text("Menge"), headerFont, DesignTokens::secondary(), 80, Qt::AlignRight, table));
    header->addWidget(quoteContentCell(text("Preis"), headerFont, DesignTokens::secondary(), 100, Qt::AlignRight, table));
    header->addWidget(quoteContentCell(text("Gesamt"), headerFont, DesignTokens::secondary(), 110, Qt::AlignRight, table));
    column->addLayout(header);
    for (const QuoteDetailContent::LineRow& row : QuoteDetailContent::lineRows(quote)) {
        // Each row brings the divider above it, so the first one separates the heading from the
        // rows and none follows the last.
        column->addWidget(FollowUpSheetParts::divider());
        column->addSpacing(6);
        // Only items fill the four columns; text lines and page breaks run across the whole width.
        column->addWidget(row.kind == QuoteDetailContent::LineRow::Kind::item ? quoteContentItemRow(row, table)
                                                                             : quoteContentMarker(row, table));
        column->addSpacing(6);
    }
    card->contentLayout()->addWidget(table);
    return card;
}

CardContainer* QuoteDetailContentCards::totals(const Quote& quote, const CompanyProfile* company)
{
    auto* card = new CardContainer(QStringLiteral("Beträge"), QStringLiteral("eurosign.circle"));
    card->setObjectName(QStringLiteral("totalsCard"));
    card->contentLayout()->setSpacing(10);
    // Kept in a variable because the rows and the notes below come from the same calculation.
    const QuoteDetailContent::Totals totals = QuoteDetailContent::totals(quote, company);
    for (const QuoteDetailContent::SummaryRow& row : totals.rows) {
        // Whether a row is secondary or the total is decided with the amounts; it is only passed
        // on to the style here.
        if (row.isDivider)
            card->contentLayout()->addWidget(FollowUpSheetParts::divider());
        else
            card->contentLayout()->addWidget(
                new SummaryRow(row.label, row.value, SummaryRowStyle { row.isSecondary, row.isTotal, false }, card));
    }
    // The notes follow the last amount, one label each, and wrap because they can be whole
    // sentences. Without notes the card ends with the amounts.
    for (const QString& note : totals.notes) {
        auto* label = new StyledLabel(note, FontSpec(TextStyle::Subheadline), DesignTokens::orange(), card);
        label->setObjectName(QStringLiteral("legalNote"));
        label->setWordWrap(true);
        label->setContentsMargins(0, 4, 0, 0);
        card->contentLayout()->addWidget(label);
    }
    return card;
}
