// The plain button the date and month fields draw their chrome in.
#include "ui/views/DateFieldButton.h"

#include "ui/AppFontScale.h"
#include "ui/views/FocusRing.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

// Turns the content supplied by a subclass into a DateFieldChrome and paints it, animating open,
// hover, hint and text changes. Painting and size hints both go through chrome(), which calls
// content() afresh each time, so neither may run before the subclass is constructed. Subclasses
// report changes through contentChanged(), which compares the new text and hint with the
// remembered ones to start the animations. Each progress value only triggers a repaint; a change
// of font scale also renews the geometry.
DateFieldButton::DateFieldButton(bool compact, QWidget* parent)
    : QAbstractButton(parent)
    , m_compact(compact)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(compact ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The chrome fills the button, so the field lines up with the text fields beside and above it;
    // the keyboard's focus ring goes round the chrome's rounded outline.
    setProperty(FocusRing::radiusProperty, DateFieldChrome::cornerRadius);
    for (AnimatedProgress* progress : { &m_openProgress, &m_hoverProgress, &m_hintProgress, &m_rollProgress })
        connect(progress, &AnimatedProgress::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, [this] {
        updateGeometry();
        update();
    });
}

DateFieldChrome DateFieldButton::chrome() const
{
    const Content shown = content();
    DateFieldChrome chrome;
    chrome.icon = shown.icon;
    chrome.text = shown.text;
    chrome.widthTemplate = shown.widthTemplate;
    // A hint that is fading out is still drawn with its last text.
    chrome.hint = shown.hint ? shown.hint : (m_hintProgress.value() > 0 ? m_lastHint : std::nullopt);
    chrome.hintOpacity = shown.hint ? 1.0 : m_hintProgress.value();
    chrome.compact = m_compact;
    chrome.isEnabled = isEnabled();
    chrome.open = m_openProgress.value();
    chrome.hovered = m_hoverProgress.value();
    chrome.scale = AppFontScale::shared().factor();
    // The old text is handed over only while a roll is running; afterwards the chrome draws the
    // current text alone.
    if (m_rollProgress.value() < 1 && !m_previousText.isEmpty()) {
        // Values without a number to compare count up.
        chrome.previousText = m_previousText;
        chrome.roll = Motion::numericRollFrame(m_rollProgress.value(), 1, Motion::reduceMotion());
    }
    return chrome;
}

QRectF DateFieldButton::chromeRect() const
{
    QRectF chromeArea = rect();
    // A compact chrome keeps its own width when the button is wider, and shrinks with the button
    // when it is narrower.
    if (m_compact)
        chromeArea.setWidth(std::min(chromeArea.width(), chrome().sizeHint().width()));
    return chromeArea;
}

QSize DateFieldButton::sizeHint() const
{
    const QSizeF chromeSize = chrome().sizeHint();
    return { int(std::ceil(chromeSize.width())), int(std::ceil(chromeSize.height())) };
}

QSize DateFieldButton::minimumSizeHint() const
{
    // A wide field may go down to half its ideal width, since the chrome shrinks and then elides
    // the value.
    return m_compact ? sizeHint() : QSize(sizeHint().width() / 2, sizeHint().height());
}

void DateFieldButton::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    m_openProgress.animateTo(open, SpringAnimation::standardSpring());
    update();
}

void DateFieldButton::contentChanged()
{
    const Content shown = content();
    // The first text appears without a roll, and so does a change made while the button is hidden.
    if (!m_shownText.isEmpty() && shown.text != m_shownText && isVisible()) {
        m_previousText = m_shownText;
        // Restarts the progress, so a change in the middle of a roll begins a new one from the
        // text last shown.
        m_rollProgress.jumpTo(false);
        m_rollProgress.animateTo(true, SpringAnimation::slowSpring());
    }
    m_shownText = shown.text;
    const std::optional<QString> hint = shown.hint;
    if (hint.has_value() != m_lastHint.has_value() || (hint && !m_hintProgress.target()))
        m_hintProgress.animateTo(hint.has_value(), SpringAnimation::standardSpring());
    // Kept when the hint goes away, because chrome() needs the words while they fade out.
    if (hint)
        m_lastHint = hint;
    // The ideal width depends on the text and the hint, so the parent layout must ask again.
    updateGeometry();
    update();
}

void DateFieldButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    chrome().paint(painter, chromeRect());
}

void DateFieldButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    m_hoverProgress.animateTo(true, SpringAnimation::quickSpring());
    QAbstractButton::enterEvent(event);
}

void DateFieldButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    m_hoverProgress.animateTo(false, SpringAnimation::quickSpring());
    QAbstractButton::leaveEvent(event);
}

void DateFieldButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}
