// A status filter button of the document lists: a capsule with its title and, above 0, its count.
// The owner passes the selection; a click only reports itself.
#pragma once

#include <QAbstractButton>

class FilterChip : public QAbstractButton
{
    Q_OBJECT

public:
    FilterChip(const QString &title, QWidget *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 0;
    bool m_selected = false;
};
