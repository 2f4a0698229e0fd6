// The VAT menu of one position.
#include "invoices/editor_views/VATRateMenu.h"

#include "ui/views/MenuPickerBox.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/TaxRegion.h"
#include "tax/VATRate.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Shows the VAT treatment of one line on a button and offers the alternatives in a menu built anew
// at each click. A choice goes through apply(), which sets rate and category together on a copy of
// the line; the copy is then stored, shown and emitted as lineChanged. The static functions turn
// rates, entries and lines into texts, and those same texts are measured to give the button a
// minimum width that does not jump when the rate changes. Changes made through setLine() or
// setEntries() emit nothing.
QString exemptText()
{
    return LocalizedStrings::text(QStringLiteral("vat.exempt.short"));
}

} // namespace

VATRateMenu::VATRateMenu(const LineItemFormData& line, QList<VATChoice> entries, QWidget* parent)
    : QWidget(parent)
    , m_line(line)
    , m_entries(std::move(entries))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new StyledLabel(
        VATRate::screenTaxWord(), FontSpec(TextStyle::Caption), DesignTokens::secondary()));
    m_button = new QPushButton(this);
    m_button->setCursor(Qt::PointingHandCursor);
    AppScaledFontModifier::apply(m_button, FontSpec(TextStyle::Subheadline));
    const QColor secondary = DesignTokens::secondary();
    m_button->setStyleSheet(QStringLiteral("QPushButton { padding: 7px 12px; border-radius: 8px; text-align: left;"
                                           " background: %1; border: 1px solid %2; color: %3; }")
                                .arg(DesignTokens::withOpacity(secondary, 0.06).name(QColor::HexArgb),
                                    DesignTokens::withOpacity(secondary, 0.12).name(QColor::HexArgb),
                                    DesignTokens::primary().name(QColor::HexArgb)));
    column->addWidget(m_button, 0, Qt::AlignLeft);
    connect(m_button, &QPushButton::clicked, this, [this] {
        // Made for this one opening, so its entries and checkmark follow the line and entries of
        // the moment.
        QMenu menu(this);
        populateMenu(menu);
        MenuPickerBox::execAtChoice(menu, m_button->mapToGlobal(QPoint(0, m_button->height())));
    });
    // The text size changes the font after the button was made.
    m_button->installEventFilter(this);
    // Must come before possibleTexts(), which reads the button's text to include the line's own
    // rate in the measuring.
    setLine(line);
    widenFor(possibleTexts(), false);
}

void VATRateMenu::setLine(const LineItemFormData& line)
{
    m_line = line;
    m_button->setText(label(line));
    // Every other text it may show was measured with the entries and the font.
    widenFor({ m_button->text() }, false);
}

// The button's text depends on the line alone and stays; only the width may grow for the new
// entries.
void VATRateMenu::setEntries(const QList<VATChoice>& entries)
{
    m_entries = entries;
    widenFor(possibleTexts(), false);
}

bool VATRateMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Measuring afresh drops the old minimum, so the button can also shrink after a change to a
    // smaller font.
    if (watched == m_button && event->type() == QEvent::FontChange)
        widenFor(possibleTexts(), true);
    return QWidget::eventFilter(watched, event);
}

QStringList VATRateMenu::possibleTexts() const
{
    // The current text is included because a line may carry a rate found in no entry or preset.
    // Duplicates in the list do no harm, as only the widest text counts.
    QStringList texts { exemptText(), m_button->text() };
    for (const VATChoice& entry : std::as_const(m_entries))
        texts << entryText(entry);
    for (const TaxRegion region : TaxRegion::allCases()) {
        for (const VATRate& preset : region.presetRates(DocumentLanguage::interfaceLanguage()))
            texts << rateText(preset.rate);
    }
    for (const double rate : AgriculturalFlatRates::knownRates())
        texts << rateText(rate);
    return texts;
}

void VATRateMenu::widenFor(const QStringList& texts, bool afresh)
{
    // As wide as the widest text it may come to show: the choices of the menu, every rate of the
    // countries' presets and of the flat-rate scheme, and the line's own. A rate changed from the
    // menu or by the flat-rate adjustment then moves nothing beside the button; an odd rate that is
    // wider still widens it once, and it keeps that width.
    QStyleOptionButton option;
    option.initFrom(m_button);
    // Starting from the present minimum means that the width can only grow; starting from 0
    // forgets it.
    int widest = afresh ? 0 : m_button->minimumWidth();
    for (const QString& text : texts) {
        option.text = text;
        const QSize content = m_button->fontMetrics().size(Qt::TextShowMnemonic, text);
        option.rect.setSize(content);
        // The style adds the padding and border of the button to the bare text size; the text
        // width alone would be too narrow.
        widest = std::max(
            widest, m_button->style()->sizeFromContents(QStyle::CT_PushButton, &option, content, m_button).width());
    }
    m_button->setMinimumWidth(widest);
}

void VATRateMenu::populateMenu(QMenu& menu)
{
    for (const VATChoice& entry : m_entries) {
        QAction* action = menu.addAction(entryText(entry));
        if (isCurrent(entry, m_line))
            action->setIcon(SymbolIcon::icon(QStringLiteral("checkmark"), DesignTokens::primary()));
        // The current entry is marked by its icon and the "current" property, not by Qt's check
        // state.
        action->setCheckable(false);
        action->setProperty("current", isCurrent(entry, m_line));
        // The entry is captured by value, so the action keeps its own choice even if m_entries is
        // replaced.
        connect(action, &QAction::triggered, this, [this, entry] { choose(entry); });
    }
}

void VATRateMenu::choose(const VATChoice& entry)
{
    LineItemFormData line = m_line;
    apply(entry, line);
    // Button and m_line are updated before the signal, so a handler that answers with setLine()
    // and an adjusted line has the last word.
    setLine(line);
    Q_EMIT lineChanged(line);
}

QList<VATChoice> VATRateMenu::lockedZeroRateEntries()
{
    // Both entries have rate 0 and differ in the category that apply() writes: "Z" for the first,
    // "E" for the second.
    return { VATChoice { 0, false }, VATChoice::exempt() };
}

QString VATRateMenu::rateText(double rate)
{
    const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
    for (TaxRegion region : TaxRegion::allCases()) {
        for (const VATRate& preset : region.presetRates(language)) {
            // With a preset of 19, a rate of 19.0004 is 0.0004 away and is shown with the preset's
            // label; 19.5 matches no such preset and is labelled as it is.
            if (std::fabs(preset.rate - rate) < 0.001)
                return VATRate::screenLabel(preset.rate);
        }
    }
    return VATRate::screenLabel(rate);
}

QString VATRateMenu::entryText(const VATChoice& entry)
{
    return entry.isExempt ? exemptText() : rateText(entry.rate);
}

QString VATRateMenu::label(const LineItemFormData& line)
{
    // The category is asked first, because an exempt line also has a rate, which would otherwise
    // be shown as a percentage.
    if (line.vatCategoryRaw == QStringLiteral("E"))
        return exemptText();
    return rateText(line.vatRate);
}

bool VATRateMenu::isCurrent(const VATChoice& entry, const LineItemFormData& line)
{
    // Such a line has not been settled as zero-rated or exempt, so neither entry is marked. With
    // category "Z" the taxable 0 % entry is current, with "E" the exempt one.
    if (line.isStandard() && line.vatRate == 0 && !line.vatCategoryRaw)
        return false;
    if (line.vatCategoryRaw == QStringLiteral("E"))
        return entry.isExempt && entry.rate == 0;
    return !entry.isExempt && entry.rate == line.vatRate;
}

// The category is written in each case, so nothing is left over from the previous treatment: an
// exempt line set to 7 % ends with rate 7 and no category.
void VATRateMenu::apply(const VATChoice& entry, LineItemFormData& line)
{
    line.vatRate = entry.rate;
    if (entry.isExempt)
        line.vatCategoryRaw = QStringLiteral("E");
    else if (entry.rate == 0)
        line.vatCategoryRaw = QStringLiteral("Z");
    else
        line.vatCategoryRaw = std::nullopt;
}
