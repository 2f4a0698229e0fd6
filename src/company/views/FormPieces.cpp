// The layout pieces the company forms share.
#include "company/views/FormPieces.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace FormPieces {

// Creates small widgets and label settings for forms; new widgets come back without a parent, so
// the caller must place them in a layout or own them.
QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(0,0,0,28);"));
    return line;
}

void wrapText(QLabel* label)
{
    label->setWordWrap(true);
    label->setMinimumSize(1, 1);
}

QWidget* column(const QList<QWidget*>& widgets, int spacing)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Adding a widget to the layout makes the holder its parent, so the widgets are deleted with
    // it.
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

} // namespace FormPieces
