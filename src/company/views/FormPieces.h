// The small layout pieces the company forms share: the thin divider, wrapping labels and a plain
// column of widgets.
#pragma once

#include <QList>

class QFrame;
class QLabel;
class QWidget;

namespace FormPieces {

// A thin horizontal line between the groups of a card.
QFrame* divider();

// A label that wraps its text: its height follows from the width it is given, so its own minimum
// (the height of the text at its narrowest) must not hold the layout open.
void wrapText(QLabel* label);
template <typename Label> Label* wrapped(Label* label)
{
    wrapText(label);
    return label;
}

// The widgets one below the other, without margins.
QWidget* column(const QList<QWidget*>& widgets, int spacing);

} // namespace FormPieces
