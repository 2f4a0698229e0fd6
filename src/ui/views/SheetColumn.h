// The padded column of a sheet whose content scrolls.
#pragma once

class QDialog;
class QVBoxLayout;

namespace SheetColumn {

// A frameless scroll area filling the dialog; returns the padded column inside it.
QVBoxLayout* scrolling(QDialog* dialog);

} // namespace SheetColumn
