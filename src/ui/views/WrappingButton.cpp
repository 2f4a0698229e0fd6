// A button whose height follows its wrapping texts.
#include "ui/views/WrappingButton.h"

#include <QLayout>
#include <QResizeEvent>

WrappingButton::WrappingButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // A layout squeezed below the least width of what it holds works out its height for that least
    // width but lays it out narrower, where the texts wrap to more lines than it made room for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize WrappingButton::sizeHint() const
{
    const QLayout* row = layout();
    if (!row)
        return QAbstractButton::sizeHint();
    const QSize content = row->totalSizeHint();
    // Before the first layout pass the button has no width of its own yet. After it, its lines at
    // that width decide: a wrapping label's own hint is its text broken at a narrow width of its
    // choosing, taller than the button needs.
    if (!row->hasHeightForWidth() || !testAttribute(Qt::WA_Resized))
        return content;
    return { content.width(), row->totalHeightForWidth(width()) };
}

void WrappingButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // Layouts keep a hint until told it changed; at another width the lines need another height.
    const QLayout* row = layout();
    if (row && row->hasHeightForWidth() && event->oldSize().width() != width())
        updateGeometry();
}
