// The page the company screens share: a frameless vertical scroll area whose column keeps a margin
// and, on a wide window, a readable width centred in the room.
#pragma once

class QScrollArea;
class QVBoxLayout;

namespace ScrollingColumn {

// The scroll area, and in `column` the layout to fill (top-aligned; the caller adds a stretch).
QScrollArea* make(QVBoxLayout*& column, int margin, int maximumWidth, int spacing);

} // namespace ScrollingColumn
