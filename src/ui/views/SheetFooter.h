// The row of a sheet's actions: "Abbrechen" first, the default action last, both at their natural
// width at the trailing edge, however wide the sheet is drawn.
#pragma once

#include <QList>

class QHBoxLayout;
class QWidget;

namespace SheetFooter {

// The buttons in the order given, 12 points apart, after a flexible space. A button that would
// stretch (a primary action button fills a detail screen's width) keeps its own width here.
QHBoxLayout* trailing(const QList<QWidget*>& buttons);

} // namespace SheetFooter
