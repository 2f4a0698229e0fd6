// The content the option card and the toggle row share: an optional symbol column, a title with
// an optional subtitle, flexible space, and a fixed area at the trailing end for the control's mark.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QSize>
#include <QString>

class QHBoxLayout;
class QWidget;
class StyledLabel;
class SymbolView;

class ChoiceRowContent
{
public:
    struct Look
    {
        FontSpec iconFont;
        int iconColumnWidth;
        FontSpec titleFont;
        int textSpacing;
        QSize markSize;
    };

    // Fills the row; the children ignore the pointer so that the whole row stays one button.
    ChoiceRowContent(
        QHBoxLayout* row, const Look& look, const QString& titleKey, const QString& subtitleKey, const QString& icon);

    // Title and subtitle as one label for assistive technologies.
    QString accessibleText() const;

    SymbolView* icon = nullptr;
    StyledLabel* title;
    StyledLabel* subtitle = nullptr;
    QWidget* markSpace;
};
