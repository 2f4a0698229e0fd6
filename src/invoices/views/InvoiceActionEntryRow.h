// The compact entry of the invoice detail's document cards: a symbol in its tint in a column of
// fixed width (so the titles of consecutive entries line up), a title over a subtitle and a
// chevron; the whole row is the button.
#pragma once

#include "ui/views/TitledActionButton.h"

#include <QColor>

class SymbolView;

class InvoiceActionEntryRow : public TitledActionButton
{
    Q_OBJECT

public:
    static constexpr int symbolColumnWidth = 32;

    // Title and subtitle are keys of the string tables (or texts already filled in).
    InvoiceActionEntryRow(const QString& symbol, const QColor& tint, const QString& titleKey,
        const QString& subtitleKey, QWidget* parent = nullptr);

    SymbolView* symbolView() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolView* m_symbol;
};
