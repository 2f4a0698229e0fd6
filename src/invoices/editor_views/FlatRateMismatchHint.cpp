// The flat-rate mismatch warning of the positions.
#include "invoices/editor_views/FlatRateMismatchHint.h"

#include "format/DateFormatting.h"
#include "format/NumericDateStyle.h"
#include "invoices/editor_views/SymbolCaption.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/VATRate.h"
#include "ui/views/DesignTokens.h"

#include <QPushButton>
#include <QVBoxLayout>

// Builds a warning line with one button below it. The constructor takes the text from the static
// message(), which needs no widget and can be called on its own, and hands `adjust` on to the
// button. The date is not kept, so the text stays that of the date given at construction.
FlatRateMismatchHint::FlatRateMismatchHint(const Date& date, std::function<void()> adjust, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    m_caption = new SymbolCaption(QStringLiteral("exclamationmark.triangle"), DesignTokens::orange(), message(date),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    column->addWidget(m_caption);
    m_button = SymbolCaption::makeActionButton(QStringLiteral("flatRate.de24.adjust"), std::move(adjust), this);
    column->addWidget(m_button, 0, Qt::AlignLeft);
}

QString FlatRateMismatchHint::message(const Date& date)
{
    const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
    // The rates are looked up for the given date, so the warning names those of that day, in the
    // order general, forestry, beverages.
    const AgriculturalFlatRates::Rates rates = AgriculturalFlatRates::rates(date);
    const QString ratesText = QStringList { VATRate::percentLabel(rates.general, language),
        VATRate::percentLabel(rates.forestry, language), VATRate::percentLabel(rates.beverages, language) }
                                  .join(QStringLiteral(", "));
    const QString dateText = DateFormatting::localDate(date);
    // The arguments follow the order of the key's two placeholders, the date before the joined
    // rates.
    return LocalizedStrings::format(QStringLiteral("flatRate.de24.mismatch %@ %@"), { dateText, ratesText });
}
