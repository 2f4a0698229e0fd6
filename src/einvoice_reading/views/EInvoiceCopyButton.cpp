// The copy button of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceCopyButton.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/Motion.h"
#include "ui/views/SymbolIcon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

// Shows one symbol and, when clicked, puts the stored text on the clipboard. A click runs copy(),
// which turns the copied state on and starts a timer that turns it off again. Both go through
// setDidCopy(), where a real change of state starts an animation that writes m_opacity and
// m_scale; paintEvent() reads these two and the state, so nothing else has to trigger the symbol
// change.
EInvoiceCopyButton::EInvoiceCopyButton(const QString& value, QWidget* parent)
    : QAbstractButton(parent)
    , m_value(value)
{
    AppScaledFontModifier::apply(this, { TextStyle::Caption });
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(LocalizedStrings::text(QStringLiteral("Kopieren")));
    setToolTip(accessibleName());
    connect(this, &QAbstractButton::clicked, this, &EInvoiceCopyButton::copy);
}

QString EInvoiceCopyButton::currentSymbol() const
{
    return m_didCopy ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc");
}

QSize EInvoiceCopyButton::sizeHint() const
{
    const int edge = SymbolIcon::edge(font()) + 4;
    return { edge, edge };
}

void EInvoiceCopyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    const QPointF centre = QRectF(rect()).center();
    // Moving the origin to the centre, scaling and moving back leaves the centre in place. Without
    // the two moves the symbol would grow out of the top left corner.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    SymbolIcon::paint(
        painter, QRectF(rect()), currentSymbol(), font(), m_didCopy ? DesignTokens::green() : DesignTokens::accent());
}

void EInvoiceCopyButton::copy()
{
    // A fresh item replaces whatever the clipboard held, rich text and images included.
    auto* data = new QMimeData;
    data->setText(m_value);
    QGuiApplication::clipboard()->clear();
    // The clipboard takes ownership of the data, so it must not be deleted or reused here.
    QGuiApplication::clipboard()->setMimeData(data);
    setDidCopy(true);
    // Each click keeps its own timer: the checkmark goes 1.4 s after the first of several clicks.
    QTimer::singleShot(checkmarkDuration, this, [this] { setDidCopy(false); });
}

void EInvoiceCopyButton::setDidCopy(bool didCopy)
{
    // Clicks at 0 s and 1 s start only one fade to the checkmark: the second finds the state
    // already on. The first timer turns it off at 1.4 s, and the one due at 2.4 s returns here.
    if (m_didCopy == didCopy)
        return;
    m_didCopy = didCopy;
    setAccessibleDescription(didCopy ? LocalizedStrings::text(QStringLiteral("Kopiert")) : QString());
    // The new symbol comes in with the shared symbol transition; with reduced motion it only fades.
    const bool reduce = Motion::reduceMotion();
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(Motion::symbolReplaceSpring().durationMs());
    fade->setEasingCurve(Motion::symbolReplaceSpring().curve());
    // The motion setting is captured once, so a fade keeps the style it began with.
    connect(fade, &QVariantAnimation::valueChanged, this, [this, reduce](const QVariant& value) {
        const Motion::SymbolReplaceFrame frame = Motion::symbolReplaceFrame(value.toDouble(), reduce);
        m_opacity = frame.newOpacity;
        m_scale = frame.newScale;
        update();
    });
    // Each change creates a new animation; without this policy they would pile up as children of
    // the button until it is destroyed.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
