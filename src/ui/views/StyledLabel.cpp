// A text in a scaled text style and one of the design's colours.
#include "ui/views/StyledLabel.h"

#include "ui/views/AppScaledFontModifier.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

StyledLabel::StyledLabel(const QString& text, const FontSpec& font, const QColor& color, QWidget* parent)
    : QLabel(text, parent)
{
    AppScaledFontModifier::apply(this, font);
    setColor(color);
    keepRoomForDots();
}

int StyledLabel::capitalOvershoot(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(QStringLiteral("ÄÖÜÅ"));
    return std::max(0, int(std::ceil(-ink.top() - metrics.ascent())));
}

void StyledLabel::keepRoomForDots()
{
    m_wornMargins = m_ownMargins + QMargins(0, capitalOvershoot(font()), 0, 0);
    if (contentsMargins() != m_wornMargins)
        QLabel::setContentsMargins(m_wornMargins);
}

void StyledLabel::setColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    // Inside a button a label draws in the button's text role; a disabled button keeps fading it.
    palette.setColor(QPalette::Active, QPalette::ButtonText, color);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    setPalette(palette);
}

QColor StyledLabel::color() const
{
    return palette().color(QPalette::WindowText);
}

void StyledLabel::setElided(bool elided)
{
    m_elided = elided;
    updateGeometry();
    update();
}

QString StyledLabel::shownText() const
{
    if (!m_elided || wordWrap())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void StyledLabel::keepRoomFor(const QStringList& texts)
{
    m_keptTexts = texts;
    m_keptForWidth = -1;
    // A shorter text stands at the top of the kept room, right under its field.
    if (!texts.isEmpty())
        setAlignment((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(!texts.isEmpty());
    setSizePolicy(policy);
    updateGeometry();
}

int StyledLabel::keptHeight(int width) const
{
    if (m_keptTexts.isEmpty())
        return 0;
    if (width == m_keptForWidth)
        return m_keptHeight;
    // Measured as the label measures its own text, on a twin that is never shown.
    if (!m_measure)
        m_measure = std::make_unique<QLabel>();
    // A hidden label has not been polished yet: its font is the one it will show with only then.
    ensurePolished();
    m_measure->setFont(font());
    m_measure->setWordWrap(wordWrap());
    m_measure->setAlignment(alignment());
    m_measure->setContentsMargins(contentsMargins());
    m_measure->setMargin(margin());
    m_measure->setIndent(indent());
    int tallest = 0;
    for (const QString& text : m_keptTexts) {
        m_measure->setText(text);
        tallest = std::max(tallest, wordWrap() ? m_measure->heightForWidth(width) : m_measure->sizeHint().height());
    }
    m_keptForWidth = width;
    m_keptHeight = tallest;
    return tallest;
}

void StyledLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_keptForWidth = -1;
        keepRoomForDots();
    }
    // Margins the owner sets are its own; the room for the dots goes on top of them.
    if (event->type() == QEvent::ContentsRectChange && contentsMargins() != m_wornMargins) {
        m_ownMargins = contentsMargins();
        keepRoomForDots();
    }
}

bool StyledLabel::hasHeightForWidth() const
{
    // An empty wrapping label has none of its own, but the room it keeps depends on its width.
    return QLabel::hasHeightForWidth() || (!m_keptTexts.isEmpty() && wordWrap());
}

int StyledLabel::heightForWidth(int width) const
{
    if (m_keptTexts.isEmpty())
        return QLabel::heightForWidth(width);
    return std::max(QLabel::heightForWidth(width), keptHeight(width));
}

QSize StyledLabel::sizeHint() const
{
    // A wrapping label is given its height for its width; only a one-line label keeps it here.
    const QSize hint = QLabel::sizeHint();
    if (wordWrap())
        return hint;
    return { hint.width(), std::max(hint.height(), keptHeight(hint.width())) };
}

QSize StyledLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    if (!m_keptTexts.isEmpty() && !wordWrap())
        hint.setHeight(std::max(hint.height(), keptHeight(hint.width())));
    if (!m_elided || wordWrap())
        return hint;
    // Room for a letter and the ellipsis.
    return { std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("W…"))), hint.height() };
}

void StyledLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown);
}
