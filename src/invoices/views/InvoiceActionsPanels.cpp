// The read-only panels of the actions column.
#include "invoices/views/InvoiceActionsPanels.h"

#include "invoices/editor_views/InvoiceActionColors.h"

#include "format/DateFormatting.h"
#include "numbering/vocabulary/DocumentKindWords.h"
#include "payments/InvoicePaymentLedger.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Builds the column's read-only panels and the layout helpers its sections share. Each panel is
// returned without a parent, so the caller must place it in a layout or otherwise take ownership.
// Texts in the two boxed panels pass through this helper, whose minimum of one pixel lets a label
// shrink and wrap instead of forcing the column wider. The sections start with sectionColumn and
// separate their rows with divider, which wraps dividerLine in an inset.
StyledLabel* wrapping(StyledLabel* label)
{
    label->setWordWrap(true);
    label->setMinimumSize(1, 1);
    return label;
}

} // namespace

namespace InvoiceActionsPanels {

QWidget* noPaymentRequired()
{
    auto* box = new RoundedBox(14);
    box->setObjectName(QStringLiteral("noPaymentRequired"));
    box->setFill(DesignTokens::withOpacity(DesignTokens::orange(), 0.08));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(14);
    row->addWidget(new SymbolView(QStringLiteral("arrow.uturn.backward.circle.fill"), { TextStyle::Title2 },
                       DesignTokens::orange()),
        0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(wrapping(new StyledLabel(
        text("Keine Zahlung erforderlich"), { TextStyle::Body, QFont::DemiBold }, DesignTokens::primary())));
    texts->addWidget(wrapping(new StyledLabel(text("Dieser Beleg verrechnet sich mit der Ursprungsrechnung."),
        { TextStyle::Subheadline }, DesignTokens::secondary())));
    // The stretch of 1 gives the texts all the width the symbol leaves over; cancelledStamp does
    // the same with its single label.
    row->addLayout(texts, 1);
    return box;
}

QWidget* cancelledStamp(std::optional<DocumentType> type)
{
    auto* box = new RoundedBox(12);
    box->setObjectName(QStringLiteral("cancelledStamp"));
    box->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.04));
    box->setBorder(DesignTokens::withOpacity(DesignTokens::secondary(), 0.10), 1);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(14);
    row->addWidget(new SymbolView(QStringLiteral("xmark.circle.fill"), { TextStyle::Title2 }, DesignTokens::secondary()),
        0, Qt::AlignVCenter);
    // The optional type is passed on as it is, so DocumentKindWords also decides the wording for a
    // document without one.
    row->addWidget(wrapping(new StyledLabel(
                       DocumentKindWords::of(type).cancelledNotice(), { TextStyle::Body, QFont::Medium }, DesignTokens::secondary())),
        1);
    return box;
}

QString paidLineText(const InvoicePaymentLedger& ledger, const Date& date)
{
    // Only a common method equal to cash selects the cash wording. For 3 April 2024 that gives
    // "Bar bezahlt am 03.04.2024"; with another result it is "Bezahlt am 03.04.2024".
    const bool cash = ledger.commonPaymentMethod() == PaymentMethod(PaymentMethod::cash);
    return text(cash ? "Bar bezahlt am" : "Bezahlt am") + QLatin1Char(' ')
        + DateFormatting::germanDate(date);
}

QWidget* paidLine(const InvoicePaymentLedger& ledger, const Date& date)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("paidLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QColor green = InvoiceActionColors::green();
    row->addWidget(new SymbolView(QStringLiteral("checkmark.seal.fill"), { TextStyle::Body }, green));
    // The label takes the stretch, which pushes the amount after it to the far edge.
    row->addWidget(new StyledLabel(paidLineText(ledger, date), { TextStyle::Body, QFont::Medium }, green), 1);
    row->addWidget(
        new StyledLabel(CurrencyStore::format(ledger.paidAmount()), { TextStyle::Body, QFont::Medium, true }, green));
    return line;
}

QVBoxLayout* sectionColumn(QWidget* section)
{
    // Passing the section to the constructor installs the layout on it, so call this once for each
    // section, before it has a layout of its own.
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QWidget* divider(int leadingInset)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    // The inset is a margin of the holder, not of the line: with 48 the line starts 48 pixels in
    // and runs to the other edge, and with 0 it spans the full width.
    row->setContentsMargins(leadingInset, 0, 0, 0);
    row->addWidget(dividerLine());
    return holder;
}

QFrame* dividerLine()
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    // Without this the Window colour set below would not be painted. The palette is a copy, so it
    // takes effect only through setPalette.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, DesignTokens::border());
    line->setPalette(palette);
    return line;
}

} // namespace InvoiceActionsPanels
