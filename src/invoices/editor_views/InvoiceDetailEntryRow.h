// The compact entry of the invoice detail's document cards: a tinted symbol in a 32-point column,
// a title over a subtitle, both wrapping, and a chevron; the whole row is the button.
#pragma once

#include <QAbstractButton>
#include <QColor>

class InvoiceDetailEntryRow : public QAbstractButton
{
    Q_OBJECT

public:
    // Title and subtitle are looked up in the string tables (German text as key).
    InvoiceDetailEntryRow(const QString& symbol, const QColor& tint, const QString& title, const QString& subtitle,
        QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    QColor tint() const { return m_tint; }
    const QString& title() const { return m_title; }
    const QString& subtitle() const { return m_subtitle; }
    // The trailing symbol; "chevron.right" unless a disclosure row sets its own.
    void setTrailingSymbol(const QString& symbol);
    const QString& trailingSymbol() const { return m_trailing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static int textLeft();
    static int trailingRoom();

    QString m_symbol;
    QColor m_tint;
    QString m_title;
    QString m_subtitle;
    QString m_trailing = QStringLiteral("chevron.right");
};
