// The start and end of a period as two captioned date fields, side by side with an arrow when
// there is room and one above the other otherwise, and a line below that counts the days of the
// period or warns that it ends before it starts. An inverted period is shown, never prevented.
#pragma once

#include "ui/DateShortcut.h"

#include <QWidget>

class DateBinding;
class ModernDateField;
class QGridLayout;
class StyledLabel;
class SymbolView;

class ModernDateRangeFields : public QWidget
{
    Q_OBJECT

public:
    ModernDateRangeFields(const QString& startTitleKey, const QString& endTitleKey, DateBinding* start,
        DateBinding* end, const DateShortcuts& startShortcuts = {}, const DateShortcuts& endShortcuts = {},
        QWidget* parent = nullptr);

    ModernDateField* startField() const { return m_startField; }
    ModernDateField* endField() const { return m_endField; }
    bool isSideBySide() const { return m_sideBySide; }
    SymbolView* arrow() const { return m_arrow; }
    // The footer: the day count, or the warning with its symbol.
    StyledLabel* footerText() const { return m_footerText; }
    SymbolView* warningSymbol() const { return m_warning; }
    bool showsWarning() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* column(const QString& titleKey, ModernDateField* field);
    int sideBySideWidth() const;
    void arrange(int width);
    void refreshFooter();

    DateBinding* m_start;
    DateBinding* m_end;
    ModernDateField* m_startField;
    ModernDateField* m_endField;
    // Holds the fields and the footer. The range itself has no layout, so that the layouts around it
    // ask its own height for a width, which follows the arrangement that width gives.
    QWidget* m_body;
    QWidget* m_startColumn;
    QWidget* m_endColumn;
    SymbolView* m_arrow;
    QGridLayout* m_fields;
    SymbolView* m_warning;
    StyledLabel* m_footerText;
    bool m_sideBySide = true;
};
