// Paints an invoice's row card: status bar, number, badges, client, dates and amounts, in a regular
// and a compact layout. Rows are uniform in height, so long lists lay out without reading rows; the
// regular card keeps the note on an older paid mark on its detail line and shows it whole when the
// pointer rests on the row.
#pragma once

#include "lists/views/DocumentRowDelegate.h"

struct InvoiceRowCardContent;

class InvoiceRowDelegate : public DocumentRowDelegate
{
    Q_OBJECT

public:
    using DocumentRowDelegate::DocumentRowDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // What the row's tooltip shows: the whole note on an older paid mark of the regular card, whose
    // one detail line may cut it; nothing in the compact card, which wraps the note.
    QString toolTip(const QModelIndex &index) const;

private:
    // Number and amount, the badges flowing over two rows, then client, dates and the due line.
    static void paintCompact(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card);
    static void paintCompactBadges(QPainter &painter, const QRect &area, const InvoiceRowCardContent &card);
    static void paintCompactDetails(QPainter &painter, const QRect &line, const InvoiceRowCardContent &card);
    // A leading column of number, badges and details beside a trailing column of amount and due line.
    static void paintRegular(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card);
    // Returns the trailing column's rectangle.
    static QRect paintTrailingColumn(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card);
    static void paintLeadingColumn(QPainter &painter, const QRect &leading, const InvoiceRowCardContent &card);
};
