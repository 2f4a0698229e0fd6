// A form's hint that keeps the form in place.
#include "ui/views/HeldHint.h"

void HeldHint::setShown(bool shown, bool mayShow)
{
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(mayShow && m_drawnIn && m_drawnIn == parentWidget());
    setSizePolicy(policy);
    if (shown && isHidden())
        Q_EMIT appearing();
    setVisible(shown);
}

void HeldHint::paintEvent(QPaintEvent* event)
{
    if (!m_drawnIn)
        m_drawnIn = parentWidget();
    QWidget::paintEvent(event);
}
