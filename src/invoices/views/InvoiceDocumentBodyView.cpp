// The document cards of the invoice detail.
#include "invoices/views/InvoiceDocumentBodyView.h"

#include "invoices/InvoiceDetailRules.h"
#include "invoices/InvoiceDocumentBody.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/Hairline.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Shows one invoice read-only as a column of cards: its details, a table of its positions, its
// amounts and, when there are texts, its notes. The constructor builds everything once from the
// rows and texts that InvoiceDocumentBody derives from the invoice and company. Nothing here
// updates a card later, so a changed invoice needs a new view. The helpers in the unnamed
// namespace make the single cells and marker lines that lineItemsTable() places in its grid.
// Afterwards a host may move the details and notes into a column of its own with
// takeLeadingCards().
StyledLabel* cell(const QString& text, const FontSpec& font, const QColor& color, int width, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new StyledLabel(text, font, color, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // A width of 0 leaves the label unfixed, so that the grid column decides how wide it gets.
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

// The marker of a text line or a page break between the priced rows.
QWidget* marker(const InvoiceDocumentBody::LineRow& row, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(8);
    // A kind other than a page break takes the text branch and shows row.name; a page break shows
    // its fixed word and ignores the name.
    const bool pageBreak = row.kind == InvoiceDocumentBody::LineRow::Kind::pageBreak;
    line->addWidget(new SymbolView(pageBreak ? u"doc.on.doc"_qs : u"text.alignleft"_qs, FontSpec(TextStyle::Footnote),
        DesignTokens::tertiary(), widget));
    auto* label = new StyledLabel(pageBreak ? LocalizedStrings::text(u"Seitenumbruch"_qs) : row.name,
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), widget);
    label->setWordWrap(true);
    // The stretch gives the text all the width beside the symbol, so that a long line wraps there.
    line->addWidget(label, 1);
    return widget;
}

} // namespace

// The column is installed as this widget's layout before build() runs, because build() adds its
// cards to it.
InvoiceDocumentBodyView::InvoiceDocumentBodyView(Invoice& invoice, CompanyProfile* company, QWidget* parent)
    : QWidget(parent)
    , m_invoice(invoice)
    , m_company(company)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(20);
    build();
}

// Returns the cards in the order details, notes. Removing a card from the layout leaves it a child
// of this view until the caller places it elsewhere, and detailsCard() and notesCard() still
// return it.
QList<CardContainer*> InvoiceDocumentBodyView::takeLeadingCards()
{
    QList<CardContainer*> cards;
    for (CardContainer* card : { m_details, m_notes }) {
        // The notes pointer is null for an invoice without texts, and a card already taken is no
        // longer in the column; a second call therefore returns an empty list.
        if (card && m_column->indexOf(card) >= 0) {
            m_column->removeWidget(card);
            cards.append(card);
        }
    }
    return cards;
}

// The header takes grid row 0 and each line takes two more, its rule and then its content: the
// first line uses rows 1 and 2, the second rows 3 and 4.
QWidget* InvoiceDocumentBodyView::lineItemsTable()
{
    // One grid for the header and the rows: each figure's column is as wide as its widest text at the
    // text size shown, never narrower than its usual width, so that no quantity, price or total is cut;
    // the description gives way and wraps.
    auto* table = new QWidget(this);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    // Only the description column stretches, so spare width goes there and the figures stay
    // together at the right.
    grid->setColumnStretch(0, 1);
    // These widths include the gap of 8 between columns, which is taken off again below: 80, 100
    // and 110 become minimum widths of 72, 92 and 102.
    const int figureWidths[] = { 80, 100, 110 };
    for (int column = 1; column <= 3; ++column)
        grid->setColumnMinimumWidth(column, figureWidths[column - 1] - 8);
    const auto headerFont = FontSpec(TextStyle::Subheadline, QFont::Medium);
    int rowIndex = 0;
    const QString headers[] = { LocalizedStrings::text(u"Bezeichnung"_qs), LocalizedStrings::text(u"Menge"_qs),
        LocalizedStrings::text(u"Preis"_qs), LocalizedStrings::text(u"Gesamt"_qs) };
    for (int column = 0; column < 4; ++column)
        grid->addWidget(cell(headers[column], headerFont, DesignTokens::secondary(), 0,
                            column == 0 ? Qt::AlignLeft : Qt::AlignRight, table),
            rowIndex, column);
    for (const InvoiceDocumentBody::LineRow& row : InvoiceDocumentBody::lineRows(m_invoice)) {
        auto* rule = new QWidget(table);
        auto* ruleLayout = new QVBoxLayout(rule);
        ruleLayout->setContentsMargins(0, 6, 0, 6);
        ruleLayout->addWidget(hairline(rule));
        grid->addWidget(rule, ++rowIndex, 0, 1, 4);
        // Text lines and page breaks span all four columns; the jump to the next row means that
        // their quantity, price and total are not read.
        if (row.kind != InvoiceDocumentBody::LineRow::Kind::item) {
            grid->addWidget(marker(row, table), ++rowIndex, 0, 1, 4);
            continue;
        }
        auto* name = new QWidget(table);
        auto* nameColumn = new QVBoxLayout(name);
        nameColumn->setContentsMargins(0, 0, 0, 0);
        nameColumn->setSpacing(2);
        auto* title = new StyledLabel(row.name, FontSpec(TextStyle::Body, QFont::Medium), DesignTokens::primary(), name);
        title->setWordWrap(true);
        nameColumn->addWidget(title);
        // Without a description no label is added, which would otherwise leave an empty line under
        // the title.
        if (!row.description.isEmpty()) {
            auto* description = new StyledLabel(row.description, FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), name);
            description->setWordWrap(true);
            nameColumn->addWidget(description);
        }
        // The row index moves on here, once per item. The lambda below reads it by reference, so
        // the three figures land in the same grid row as the name.
        grid->addWidget(name, ++rowIndex, 0);
        // Where even that is too wide, a figure breaks between its number and its unit or currency,
        // never within the number.
        const auto figure = [&](const QString& text, const FontSpec& font, const QColor& color, int column) {
            StyledLabel* label = cell(text, font, color, 0, Qt::AlignRight, table);
            label->setWordWrap(true);
            grid->addWidget(label, rowIndex, column);
        };
        figure(row.quantity, FontSpec(TextStyle::Body), DesignTokens::secondary(), 1);
        figure(row.price, FontSpec(TextStyle::Body), DesignTokens::secondary(), 2);
        figure(row.total, FontSpec(TextStyle::Body, QFont::DemiBold, true), DesignTokens::primary(), 3);
    }
    return table;
}

// The order of the calls on the column is the order on screen. The cards are created without a
// parent and become children of this view when the column takes them.
void InvoiceDocumentBodyView::build()
{
    m_details = new CardContainer(u"Details"_qs, u"doc.text"_qs);
    for (const InvoiceDocumentBody::InfoRow& row : InvoiceDocumentBody::detailRows(m_invoice, m_company)) {
        if (row.isDivider)
            m_details->contentLayout()->addWidget(hairline(m_details));
        else
            m_details->contentLayout()->addWidget(new ModernInfoRow(row.label, row.value, row.isMono, m_details));
    }
    m_column->addWidget(m_details);

    m_positions = new CardContainer(InvoiceDetailRules::positionsTitle(m_invoice), u"list.number"_qs);
    // The table starts as a child of this view and moves into the card when the card's layout
    // takes it.
    m_positions->contentLayout()->addWidget(lineItemsTable());
    m_column->addWidget(m_positions);

    m_totals = new CardContainer(u"Beträge"_qs, u"eurosign.circle"_qs);
    const InvoiceDocumentBody::Totals totals = InvoiceDocumentBody::totals(m_invoice, m_company);
    // Shared by the amounts and the payment rows, which are added in two calls so that the notes
    // and the paid line can stand between them.
    const auto addRows = [this](const QList<InvoiceDocumentBody::SummaryRow>& rows) {
        for (const InvoiceDocumentBody::SummaryRow& row : rows) {
            if (row.isDivider)
                m_totals->contentLayout()->addWidget(hairline(m_totals));
            else
                m_totals->contentLayout()->addWidget(
                    new SummaryRow(row.label, row.value, SummaryRowStyle { row.isSecondary, row.isTotal, false }, m_totals));
        }
    };
    addRows(totals.rows);
    for (const QString& note : totals.notes) {
        auto* label = new StyledLabel(note, FontSpec(TextStyle::Subheadline), DesignTokens::orange(), m_totals);
        label->setWordWrap(true);
        m_totals->contentLayout()->addWidget(label);
    }
    // The rule belongs to the paid line: without one, neither is added.
    if (totals.paidLine) {
        m_totals->contentLayout()->addWidget(hairline(m_totals));
        auto* paid = new QWidget(m_totals);
        auto* line = new QHBoxLayout(paid);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        const QColor green(0x34, 0xA8, 0x53);
        line->addWidget(new SymbolView(u"checkmark.seal.fill"_qs, FontSpec(TextStyle::Body), green, paid));
        // The stretch pushes the amount to the right edge.
        line->addWidget(new StyledLabel(totals.paidLine->text, FontSpec(TextStyle::Body, QFont::Medium), green, paid), 1);
        line->addWidget(new StyledLabel(totals.paidLine->amount, FontSpec(TextStyle::Body, QFont::Medium), green, paid));
        paid->setObjectName(u"paidLine"_qs);
        m_totals->contentLayout()->addWidget(paid);
    }
    addRows(totals.paymentRows);
    m_column->addWidget(m_totals);

    const QList<InvoiceDocumentBody::TextBlock> texts = InvoiceDocumentBody::texts(m_invoice, m_company);
    // Without texts the card is not created and its pointer stays null, which callers of
    // notesCard() must expect.
    if (!texts.isEmpty()) {
        m_notes = new CardContainer(u"Notizen"_qs, u"text.quote"_qs);
        for (const InvoiceDocumentBody::TextBlock& block : texts) {
            m_notes->contentLayout()->addWidget(
                new StyledLabel(block.title, FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), m_notes));
            auto* body = new StyledLabel(block.text, FontSpec(TextStyle::Body), DesignTokens::primary(), m_notes);
            body->setWordWrap(true);
            m_notes->contentLayout()->addWidget(body);
        }
        m_column->addWidget(m_notes);
    }
    // Takes up the spare height at the bottom, so that the cards stay at the top and are not
    // pulled apart.
    m_column->addStretch(1);
}
