// A button laid out by a layout of its own whose texts wrap: it is as high as its lines take at the
// width it has. Its layout's own hint breaks a wrapping text at a width of the label's choosing, and
// a button, fixed in height by default, is never given more or less, so a larger text size or a long
// subtitle came out cut, or a short one left empty room. It may be as narrow as its texts can wrap
// to: a button's least width is otherwise its hint, which holds a subtitle broken at the label's
// choosing, wider than many a column.
#pragma once

#include <QAbstractButton>

class WrappingButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit WrappingButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
