// What the invoice and quote row delegates share: the compact switch, the clock overdue and
// validity hints are measured on, the card fonts, and the first line of a compact card.
#pragma once

#include "store/Date.h"

#include <QStyledItemDelegate>

class ManagedObject;

#include <functional>

class DocumentRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DocumentRowDelegate(QObject *parent = nullptr);

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact) { m_compact = compact; }
    // The moment overdue hints are measured on (now, unless a test fixes it).
    void setClock(std::function<Date()> now);
    // Whether every row is as high as the first, so that a long list lays out without reading rows.
    virtual bool hasUniformRows() const { return true; }
    // Reads ahead, in one go, what the rows about to be shown need for their heights.
    virtual void prepareRows(const QList<ManagedObject *> &rows) const { Q_UNUSED(rows); }

protected:
    static QFont numberFont();
    static QFont amountFont(bool compact);
    static QFont detailFont();
    static QFont captionFont();

    Date now() const { return m_now(); }
    // The compact card's first line: the amount on the right, the number elided before it.
    static void paintCompactNumberLine(QPainter &painter, const QRect &line, const QString &number, const QString &amount);
    // The regular card's amount at the top of the trailing column.
    static void paintTrailingAmount(QPainter &painter, const QRect &trailing, const QString &amount);

    bool m_compact = false;

private:
    std::function<Date()> m_now;
};
