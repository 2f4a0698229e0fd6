// Paints an invoice's row card: status bar, number, badges, client, dates and amounts, in a regular
// and a compact layout. Rows are uniform in height, so long lists lay out without reading rows.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

class Date;

class InvoiceRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit InvoiceRowDelegate(QObject *parent = nullptr);

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact) { m_compact = compact; }
    // The moment overdue hints are measured on (now, unless a test fixes it).
    void setClock(std::function<Date()> now);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_compact = false;
    std::function<Date()> m_now;
};
