// The unit button of a document line: shows the line's unit for its quantity and offers the company's
// own units, the fixed units and, where the host allows it, the creation of a new own unit.
#pragma once

#include <QAbstractButton>
#include <QStringList>

#include <functional>

class QMenu;

class UnitMenu : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 8;

    // Without `onCreate` the menu has no creation entry.
    UnitMenu(const QString& unit, double quantity, QStringList customUnits, std::function<void()> onCreate = {},
        QWidget* parent = nullptr);

    QString unit() const { return m_unit; }
    void setUnit(const QString& unit);
    void setQuantity(double quantity);
    void setCustomUnits(const QStringList& names);
    // What the button shows: the unit as worded for the quantity on a screen.
    QString label() const;

    // Fills the menu: own units and a divider, the fixed units, then a divider and the creation entry.
    void populateMenu(QMenu& menu);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The user chose an entry; the text is the entry's title exactly.
    void unitChosen(const QString& unit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openMenu();

    QString m_unit;
    double m_quantity;
    QStringList m_customUnits;
    std::function<void()> m_onCreate;
};
