// Small pieces every tab of the readable e-invoice view builds alike: texts in a text style and
// colour, dividers, rows of widgets and the outlined rounded panels of the lines and checks.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QColor>
#include <QString>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;
class StyledLabel;

namespace EInvoiceViewParts {

struct TextOptions
{
    bool selectable = false;
    bool wraps = false;
    Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignTop;
};

// A text in its style (through the application's text size) and colour; plain text only.
StyledLabel* text(const QString& value, const FontSpec& font, const QColor& color, TextOptions options = {});
// A one-point line across the full width, with the given room above and below.
QWidget* divider(int margin = 0);
// A bare column or row with no margins.
QVBoxLayout* column(QWidget* owner, int spacing);
QHBoxLayout* row(QWidget* owner, int spacing);
// A line of label on the leading side and value on the trailing side: the details of the lines
// tab and the allowances of a line.
QWidget* detailRow(const QString& label, const QString& value);

} // namespace EInvoiceViewParts
