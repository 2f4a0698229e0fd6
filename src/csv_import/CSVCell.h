// One text cell of the CSV files the system writes: line breaks unified, spreadsheet formulas
// defused with a leading apostrophe, and quoting where a reader would split the cell.
#pragma once

#include <QString>

namespace CSVCell {

// Line breaks become LF (or blanks when not kept); a text starting with "=", "+", "-", "@" or TAB
// gets a leading apostrophe; a text holding ";", ",", a double quote or a line break is enclosed
// in double quotes with inner quotes doubled.
QString escaped(const QString& text, bool keepsLineBreaks);

} // namespace CSVCell
