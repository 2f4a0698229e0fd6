// Taking a widget out of a screen that is rebuilt, while an event its own widgets sent may still be on its way.
#pragma once

class QWidget;

namespace WidgetDiscard {

// Hides the widget and takes it out of its window at once, and deletes it once the event loop turns. It leaves
// through the widget's own reparenting, never a plain object's: a window remembers which of its widgets held the
// focus last, to give it back once an alert over it closes, and only the widget's reparenting makes it forget
// one inside the widget; else the window later gives the focus to a widget that is gone.
void later(QWidget* widget);

} // namespace WidgetDiscard
