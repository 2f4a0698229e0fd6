// The overlay of a drag over a window.
#include "receipts/views/ReceiptDropOverlay.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {
// Used twice: as the inset of the dashed frame from the window edge and, doubled, as the least
// difference between frame width and card width.
constexpr int outerMargin = 12;
constexpr int frameRadius = 18;
constexpr int cardRadius = 14;
} // namespace

// Title and message are looked up once, here; the overlay starts hidden at opacity 0, so the first
// setShown(true) fades in from nothing.
ReceiptDropOverlay::ReceiptDropOverlay(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent)
    , m_card(new QWidget(this))
    , m_symbol(new SymbolView(QStringLiteral("tray.and.arrow.down.fill"), FontSpec(TextStyle::LargeTitle), DesignTokens::accent(), m_card))
    , m_title(new StyledLabel(LocalizedStrings::text(title), FontSpec(TextStyle::Title3, QFont::DemiBold), DesignTokens::primary(), m_card))
    , m_message(new StyledLabel(LocalizedStrings::text(message), FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), m_card))
{
    setObjectName(QStringLiteral("receiptDropOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // paintEvent fills just a thin wash and the card, so the window below has to stay visible
    // through the rest.
    setAttribute(Qt::WA_NoSystemBackground);
    m_symbol->setFixedSize(38, 38);
    m_title->setAlignment(Qt::AlignCenter);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addWidget(m_message);
    // The same 420 caps the card width in paintEvent; change both together.
    m_card->setMaximumWidth(420);
    m_card->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(m_title->text() + QStringLiteral(". ") + m_message->text());
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0);
    // The widget takes ownership of the effect. setShown casts graphicsEffect() back without a
    // check, so no other kind of effect may be set on this widget.
    setGraphicsEffect(effect);
    hide();
    if (parent)
        parent->installEventFilter(this);
}

void ReceiptDropOverlay::setShown(bool shown)
{
    auto* effect = static_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (shown) {
        // The overlay lies in no layout, so it takes the parent's current size here and follows
        // later resizes through eventFilter.
        setGeometry(parentWidget() ? parentWidget()->rect() : rect());
        raise();
        show();
    }
    // No start value is set, so the fade begins at the current opacity: a hide that comes at 0.4
    // runs from 0.4 to 0 without a jump.
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(200);
    fade->setEndValue(shown ? 1.0 : 0.0);
    if (!shown)
        connect(fade, &QPropertyAnimation::finished, this, &QWidget::hide);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ReceiptDropOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The event is just observed; the base call lets the parent handle its resize as usual.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ReceiptDropOverlay::paintEvent(QPaintEvent*)
{
    // Place the card in the middle of the frame.
    const QRect frame = rect().adjusted(outerMargin, outerMargin, -outerMargin, -outerMargin);
    // With an overlay 800 wide the frame is 776 and the card 420; at 400 the frame is 376 and the
    // card shrinks to 352.
    const int cardWidth = std::min(420, frame.width() - 2 * outerMargin);
    // The wrapped message makes the height depend on the width; a layout without such a dependency
    // answers -1, and then the size hint counts.
    const int cardHeight = m_card->layout()->heightForWidth(cardWidth) > 0 ? m_card->layout()->heightForWidth(cardWidth)
                                                                          : m_card->sizeHint().height();
    const QRect card(frame.center().x() - cardWidth / 2, frame.center().y() - cardHeight / 2, cardWidth, cardHeight);
    // Setting a geometry inside a paint causes further painting, so it happens only on a change.
    if (m_card->geometry() != card)
        m_card->setGeometry(card);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = DesignTokens::accent();
    wash.setAlphaF(0.06);
    QPainterPath framePath;
    // The inset of 1 is half the pen width of 2, which keeps the stroke inside the frame.
    framePath.addRoundedRect(QRectF(frame).adjusted(1, 1, -1, -1), frameRadius, frameRadius);
    painter.fillPath(framePath, wash);
    QPen dashed(DesignTokens::accent(), 2);
    // Dash lengths count in pen widths: 4.5 and 3 at width 2 give 9 drawn and 6 left out.
    dashed.setDashPattern({ 4.5, 3 });
    painter.setPen(dashed);
    painter.drawPath(framePath);
    QPainterPath cardPath;
    cardPath.addRoundedRect(QRectF(card), cardRadius, cardRadius);
    // The card's surface is painted here, by the parent, because child widgets paint afterwards
    // and so the symbol and labels land on top of it.
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.94);
    painter.fillPath(cardPath, material);
    painter.setPen(QPen(DesignTokens::border(), 1));
    painter.drawPath(cardPath);
}
