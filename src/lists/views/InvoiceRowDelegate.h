// Paints an invoice's row card: status bar, number, badges, client, dates and amounts, in a regular
// and a compact layout. The compact card wraps the note on an older paid mark in its badge rows;
// the regular card shows it below its details, wrapped whole at the row's width, and so is higher
// than the others. Only a paid invoice with recorded payments can carry such a note: the other rows
// are measured without reading more of them.
#pragma once

#include "lists/views/DocumentRowDelegate.h"

class Invoice;
struct InvoiceRowCardContent;

class InvoiceRowDelegate : public DocumentRowDelegate
{
    Q_OBJECT

public:
    using DocumentRowDelegate::DocumentRowDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool hasUniformRows() const override { return false; }
    // The payments of the paid invoices among the rows, which tell whether a row carries a note.
    void prepareRows(const QList<ManagedObject *> &rows) const override;

private:
    // The height of the regular card's first line: number, badges and the amount beside them.
    static int regularFirstHeight();
    // The width the regular card's trailing column takes, and the leading column's for a row width.
    static int trailingWidth(const InvoiceRowCardContent &card);
    static int leadingWidth(int rowWidth, const InvoiceRowCardContent &card);
    static int noteHeight(const QString &note, int width);
    // The height of a row without a note, for the layout and text size it was measured at: every
    // row of a long list asks for it at each layout.
    int plainRowHeight() const;

    mutable int m_plainHeight = 0;
    mutable bool m_plainCompact = false;
    mutable double m_plainFactor = 0;
    // Number and amount, the badges flowing over two rows, then client, dates and the due line.
    static void paintCompact(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card);
    // Lays out (and, given a painter, paints) the compact card's badge rows in `area`; returns the
    // height they take, which may be more than the two rows every card keeps.
    static int compactBadges(QPainter *painter, const QRect &area, const InvoiceRowCardContent &card);
    static int plainBadgeRowsHeight();
    static bool mayOverflowCompactBadges(const Invoice &invoice);
    static void paintCompactDetails(QPainter &painter, const QRect &line, const InvoiceRowCardContent &card);
    // A leading column of number, badges and details beside a trailing column of amount and due line.
    static void paintRegular(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card);
    // Returns the trailing column's rectangle.
    static QRect paintTrailingColumn(QPainter &painter, const QRect &content, const InvoiceRowCardContent &card);
    static void paintLeadingColumn(QPainter &painter, const QRect &leading, const InvoiceRowCardContent &card);
};
