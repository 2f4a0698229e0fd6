// The large action card of the invoice detail's status area ("Zahlung erfassen", "Als versendet
// markieren"): a symbol on a coloured tile, a title over a subtitle and a chevron on a raised card;
// the whole card is the button.
#pragma once

#include "ui/views/TitledActionButton.h"

#include <QColor>

class InvoiceActionCard : public TitledActionButton
{
    Q_OBJECT

public:
    static constexpr int tileSize = 44;
    static constexpr int padding = 18;
    static constexpr int cornerRadius = 12;

    InvoiceActionCard(const QString& symbol, const QColor& foreground, const QColor& tile, const QString& titleKey,
        const QString& subtitleKey, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_foreground;
    QColor m_tile;
};
