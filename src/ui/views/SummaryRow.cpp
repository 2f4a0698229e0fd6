// A caption and an amount on one line.
#include "ui/views/SummaryRow.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include <QHBoxLayout>

// Keeps the amount in m_figure and leaves it to showFigure whether the label carries it or the
// withheld text. The constructor, both setters, the callback for changed marks and showEvent all
// end there, so an amount set while withheld is kept and appears once nothing withholds it.
SummaryRow::SummaryRow(const QString& titleKey, const QString& value, Style style, QWidget* parent)
    : QWidget(parent)
    , m_figure(value)
{
    const TextStyle text = style.total ? TextStyle::Title3 : TextStyle::Body;
    // The total wins over semibold: with both set the row is bold, not demi-bold.
    const std::optional<QFont::Weight> weight = style.total ? std::optional<QFont::Weight>(QFont::Bold)
        : style.semibold                                   ? std::optional<QFont::Weight>(QFont::DemiBold)
                                                           : std::nullopt;
    const QColor color = style.secondary ? DesignTokens::secondary() : DesignTokens::primary();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_title = new StyledLabel(LocalizedStrings::text(titleKey), { text, weight }, color);
    m_value = new StyledLabel(value, { text, weight, true }, color);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Adding the labels to the layout makes the row their parent, so they are freed with it.
    row->addWidget(m_title);
    row->addStretch(1);
    row->addWidget(m_value);
    TypedInputCheck::onMarksChanged(this, [this] { showFigure(); });
    showFigure();
}

void SummaryRow::setValue(const QString& value)
{
    m_figure = value;
    showFigure();
}

void SummaryRow::setWithheld(bool withheld)
{
    m_withheld = withheld;
    showFigure();
}

void SummaryRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A row made while its form already holds an unreadable box learns of it once it is placed.
    showFigure();
}

void SummaryRow::showFigure()
{
    // Either reason is enough, so setWithheld(false) alone does not bring the amount back while
    // the form still holds an unreadable box.
    const bool withheld = m_withheld || TypedInputCheck::formHoldsUnreadable(this);
    const QString shown = withheld ? TypedInputCheck::withheldFigure() : m_figure;
    if (m_value->text() != shown)
        m_value->setText(shown);
}
