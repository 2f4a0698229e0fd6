// An action row of the delivery notes card.
#include "quotes/views/DeliveryNoteActionRow.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Builds a clickable row from child labels and symbols laid over a QAbstractButton, which delivers
// the clicks and key presses. The full texts are kept apart from the labels: each resize cuts the
// labels down from them, and sizeHint() measures them. The hover flag, together with the button's
// pressed and focus state, decides whether paintEvent() draws a background.
QColor brown()
{
    return DesignTokens::brown();
}

} // namespace

DeliveryNoteActionRow::DeliveryNoteActionRow(
    const QString& symbol, const QString& titleKey, const QString& subtitleKey, QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    auto* icon = new SymbolView(symbol, { TextStyle::Body }, brown());
    icon->setColumnWidth(32);
    // Mouse events pass through the children to the row, so a press on the icon, a text or the
    // chevron counts as a press on the button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new StyledLabel(LocalizedStrings::text(titleKey), { TextStyle::Body, QFont::Medium }, DesignTokens::primary());
    m_subtitle = new StyledLabel(LocalizedStrings::text(subtitleKey), { TextStyle::Subheadline }, DesignTokens::secondary());
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // In the narrow side column of a detail screen the texts end in "…" instead of being cut.
    for (StyledLabel* label : { m_title, m_subtitle }) {
        label->setMinimumWidth(1);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // Taken before the first elision, because elideTexts() overwrites what the labels hold.
    m_titleText = m_title->text();
    m_subtitleText = m_subtitle->text();
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    auto* chevron = new SymbolView(QStringLiteral("chevron.right"), { TextStyle::Caption }, DesignTokens::quaternary());
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    setAccessibleName(m_title->text());
    setAccessibleDescription(m_subtitle->text());
}

QString DeliveryNoteActionRow::titleText() const
{
    return m_titleText;
}

QString DeliveryNoteActionRow::subtitleText() const
{
    return m_subtitleText;
}

// The labels' Ignored width policy keeps their text out of the layout's hint, so it is added here:
// icon column 32, two gaps of 12 and 16 for the chevron. A text 200 wide asks for 200 + 72 = 272.
QSize DeliveryNoteActionRow::sizeHint() const
{
    // The full texts ask for their width; a narrower row shortens them.
    const QSize hint = layout()->sizeHint();
    const int texts = std::max(m_title->fontMetrics().horizontalAdvance(m_titleText),
        m_subtitle->fontMetrics().horizontalAdvance(m_subtitleText));
    return { std::max(hint.width(), texts + 32 + 12 + 12 + 16), hint.height() };
}

void DeliveryNoteActionRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // Qt lets the layout handle the resize first, so the labels already have their new widths
    // here.
    elideTexts();
}

void DeliveryNoteActionRow::elideTexts()
{
    // Cut from the full text, not from the label's current one, so a row that grows again gets its
    // words back.
    m_title->setText(m_title->fontMetrics().elidedText(m_titleText, Qt::ElideRight, m_title->width()));
    m_subtitle->setText(m_subtitle->fontMetrics().elidedText(m_subtitleText, Qt::ElideRight, m_subtitle->width()));
}

void DeliveryNoteActionRow::paintEvent(QPaintEvent*)
{
    // At rest nothing is painted and the card behind shows through.
    if (!m_hovered && !isDown() && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignTokens::withOpacity(DesignTokens::secondary(), isDown() ? 0.12 : 0.06));
    painter.drawRoundedRect(QRectF(rect()).adjusted(-4, 1, 4, -1), 8, 8);
}

void DeliveryNoteActionRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    // The hover flag is the row's own, so the repaint has to be asked for here.
    update();
    QAbstractButton::enterEvent(event);
}

void DeliveryNoteActionRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
