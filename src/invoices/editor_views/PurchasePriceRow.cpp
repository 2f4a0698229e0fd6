// The purchase-price row of a position's edit form.
#include "invoices/editor_views/PurchasePriceRow.h"

#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

// Edits the purchase price of one line and shows the resulting margin beside it. The row works on
// its own copy of the line: typing changes the copy, refreshes the margin and sends the whole copy
// out through lineChanged, while setLine replaces the copy from outside. The margin is worked out
// by static methods from a line alone, so it can be had without a row.
PurchasePriceRow::PurchasePriceRow(
    const LineItemFormData& line, bool focusesOnAppear, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
    , m_line(line)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_price = new ModernCurrencyField(QStringLiteral("Einkaufspreis je Einheit (intern)"), line.purchasePrice,
        { .allowsNegative = false, .isOptional = true, .focusesOnAppear = focusesOnAppear }, this);
    row->addWidget(m_price, 1, Qt::AlignBottom);

    auto* marginColumn = new QVBoxLayout;
    marginColumn->setSpacing(4);
    marginColumn->setContentsMargins(0, 0, 0, 7);
    auto* caption = new StyledLabel(
        LocalizedStrings::text(QStringLiteral("Marge")), FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    caption->setAlignment(Qt::AlignRight);
    marginColumn->addWidget(caption);
    m_margin = new StyledLabel(marginText(line), FontSpec(TextStyle::Subheadline, std::nullopt, true),
        DesignTokens::secondary(), this);
    m_margin->setAlignment(Qt::AlignRight);
    marginColumn->addWidget(m_margin);
    row->addLayout(marginColumn);

    m_remove = new SymbolButton(QStringLiteral("xmark.circle.fill"), FontSpec(TextStyle::Body), this);
    m_remove->setColors(DesignTokens::tertiary(), DesignTokens::tertiary());
    m_remove->setAccessibleName(LocalizedStrings::text(QStringLiteral("Einkaufspreis entfernen")));
    m_remove->setToolTip(m_remove->accessibleName());
    auto* removeBox = new QVBoxLayout;
    removeBox->setContentsMargins(0, 0, 0, 8);
    removeBox->addStretch();
    removeBox->addWidget(m_remove);
    row->addLayout(removeBox);

    // The row changes nothing itself here: its line keeps the purchase price and no lineChanged is
    // sent, so removing the price is up to onRemove.
    connect(m_remove, &SymbolButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove)
            onRemove();
    });
    connect(m_price, &ModernCurrencyField::valueChanged, this, [this](std::optional<double> value) {
        // Stops a value that the line already holds, such as one that setLine has just put into
        // the field, from going out as a change.
        if (value == m_line.purchasePrice)
            return;
        m_line.purchasePrice = value;
        m_margin->setText(marginText(m_line));
        Q_EMIT lineChanged(m_line);
    });
}

void PurchasePriceRow::setLine(const LineItemFormData& line)
{
    // The copy is replaced before the field is touched. In the other order, a valueChanged from
    // setValue would be compared with the old price and sent back as an edit.
    m_line = line;
    if (m_price->value() != line.purchasePrice)
        m_price->setValue(line.purchasePrice);
    m_margin->setText(marginText(line));
}

std::optional<double> PurchasePriceRow::margin(const LineItemFormData& line)
{
    if (!line.purchasePrice || line.holdsRefusedText())
        return std::nullopt;
    const double total = line.discountedTotal();
    // The discount lowers the total only; the cost is the full purchase price times the quantity.
    const double cost = *line.purchasePrice * line.quantity;
    // Comparing magnitudes makes credit lines work like sales: a total of 100 with a cost of 60
    // leaves 40, and −100 with −60 gives −40 after the next line. A total of 50 with a cost of 60
    // gives 0, not a loss.
    const double magnitude = std::max(0.0, std::fabs(total) - std::fabs(cost));
    // The check for a magnitude above 0 keeps a negative total without margin from returning −0.0.
    return total < 0 && magnitude > 0 ? -magnitude : magnitude;
}

QString PurchasePriceRow::marginText(const LineItemFormData& line)
{
    const std::optional<double> value = margin(line);
    return value ? CurrencyStore::format(*value) : QStringLiteral("–");
}
