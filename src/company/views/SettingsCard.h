// The look of a settings card: a rounded ground in the window's colour with a thin outline and a
// soft shadow, holding a column of rows with inset dividers between them.
#pragma once

#include <QWidget>

class QVBoxLayout;

class SettingsCard : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsCard(QWidget* parent = nullptr);

    QVBoxLayout* rows() const { return m_rows; }
    void addRow(QWidget* row);
    // A hairline that starts `inset` points from the leading edge.
    void addDivider(int inset);
    // Removes every row and divider.
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_rows;
};
