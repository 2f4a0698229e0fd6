// The padded column of a sheet whose content scrolls.
#pragma once

class QDialog;
class QVBoxLayout;

namespace SheetColumn {

// A frameless scroll area filling the dialog; returns the padded column inside it.
QVBoxLayout* scrolling(QDialog* dialog);
// The width the scrolling column needs beside its scroll bar at the current text size, so that it
// never scrolls sideways; 0 for a dialog without one.
int neededWidth(const QDialog* dialog);

} // namespace SheetColumn
