// Paints a quote's row card: status bar, number, status and outcome badges, client, dates and
// amount, in a regular and a compact layout, uniform in height.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

class Date;

class QuoteRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QuoteRowDelegate(QObject *parent = nullptr);

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact) { m_compact = compact; }
    void setClock(std::function<Date()> now);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_compact = false;
    std::function<Date()> m_now;
};
