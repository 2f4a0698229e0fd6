// The padded column of a sheet whose content scrolls.
#pragma once

class QDialog;
class QLayout;
class QVBoxLayout;

namespace SheetColumn {

// A frameless scroll area filling the dialog; returns the padded column inside it.
QVBoxLayout* scrolling(QDialog* dialog);
// Puts `row` (a sheet's buttons) below the scrolling column of `dialog`, outside what scrolls: the
// buttons stay in view however tall the content grows.
void pinBelow(QDialog* dialog, QLayout* row);
// The width the scrolling column needs beside its scroll bar at the current text size, so that it
// never scrolls sideways; 0 for a dialog without one.
int neededWidth(const QDialog* dialog);

} // namespace SheetColumn
