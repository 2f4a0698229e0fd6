// A small symbol beside a text that wraps over as many lines as it needs: the hints below the
// position controls and the rows of the editor's hints card.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QWidget>

#include <functional>

class QPushButton;
class StyledLabel;
class SymbolView;

class SymbolCaption : public QWidget
{
    Q_OBJECT

public:
    SymbolCaption(const QString& symbol, const QColor& symbolColor, const QString& text, const FontSpec& font,
        const QColor& textColor, QWidget* parent = nullptr);

    SymbolView* symbol() const { return m_symbol; }
    StyledLabel* textLabel() const { return m_text; }
    QString text() const;
    // The borderless caption-size button in the accent colour below a hint (the hints' actions).
    static QPushButton* makeActionButton(const QString& titleKey, std::function<void()> action, QWidget* parent);

private:
    SymbolView* m_symbol;
    StyledLabel* m_text;
};
