// The input box the amount, discount and percent fields share.
#include "ui/views/AmountBox.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/FocusRing.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/UnitLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

// Puts a frameless line edit and its unit label into one painted rounded box. The edit holds the
// text and the focus; the box draws the frame from its focus, invalid and warning states. An event
// filter on the edit reports focus changes, on which the box repaints and emits focusChanged.
AmountBox::AmountBox(const QString& placeholder, std::function<QString()> unit, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    row->setSpacing(4);
    setProperty(FocusRing::hostProperty, true);
    m_edit = new QLineEdit;
    m_edit->setFrame(false);
    // The edit must not paint a background of its own, or it would cover the fill of the box.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->setPlaceholderText(placeholder);
    AppScaledFontModifier::apply(m_edit, { TextStyle::Subheadline, std::nullopt, true });
    // Focus events go to the edit rather than to the box, so the box has to watch them there.
    m_edit->installEventFilter(this);
    m_unit = new UnitLabel(std::move(unit));
    row->addWidget(m_edit, 1);
    row->addWidget(m_unit);
    // Calling setFocus on the box puts the cursor into the edit.
    setFocusProxy(m_edit);
}

bool AmountBox::isFocused() const
{
    return m_edit->hasFocus();
}

QColor AmountBox::fillColor() const
{
    return DesignTokens::withOpacity(isFocused() ? DesignTokens::accent() : DesignTokens::secondary(), 0.04);
}

void AmountBox::setWarning(bool warning)
{
    if (warning == m_isWarning)
        return;
    m_isWarning = warning;
    update();
}

void AmountBox::setInvalid(bool invalid)
{
    if (invalid == m_isInvalid)
        return;
    m_isInvalid = invalid;
    update();
}

QColor AmountBox::borderColor() const
{
    // The order of the checks is the ranking: invalid beats focus, and focus beats a warning. An
    // orange frame therefore turns to the accent colour while the edit has the focus and comes
    // back afterwards.
    if (m_isInvalid)
        return DesignTokens::withOpacity(DesignTokens::red(), 0.8);
    if (isFocused())
        return DesignTokens::withOpacity(DesignTokens::accent(), 0.4);
    return m_isWarning ? DesignTokens::withOpacity(DesignTokens::orange(), 0.6) : DesignTokens::border();
}

double AmountBox::borderWidth() const
{
    return isFocused() ? 1.5 : 1.0;
}

void AmountBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FieldFrame::paintRoundedRect(painter, rect(), cornerRadius, fillColor(), borderColor(), borderWidth());
}

bool AmountBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
        Q_EMIT focusChanged(event->type() == QEvent::FocusIn);
    }
    // The event is only observed here, so the edit still handles it.
    return QWidget::eventFilter(watched, event);
}
