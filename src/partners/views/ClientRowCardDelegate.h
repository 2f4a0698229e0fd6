// Paints one card of the client list: selection mark, avatar with initials or the building symbol,
// name, customer number, place and e-mail, the invoice count and sum (or "Neu"), and a chevron.
#pragma once

#include "ui/views/CardRowDelegate.h"

#include <QHash>
#include <QPixmap>

class ClientRowCardDelegate : public CardRowDelegate
{
    Q_OBJECT

public:
    // The compact layout: name and sum on one line, place and count below.
    using CardRowDelegate::CardRowDelegate;

    // The list is sorted by customer number: the compact layout then shows the number too.
    void setSortedByNumber(bool sorted) { m_sortedByNumber = sorted; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The tinted symbols drawn on every card, made once per symbol, size and colour.
    const QPixmap& symbol(const QString& name, int side, const QColor& color, double devicePixelRatio) const;
    void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, const QFont& font, const QColor& color) const;
    int drawItem(QPainter& painter, int x, int y, int maxWidth, int height, const QString& symbol, const QString& text) const;
    // The card's ground with its shadow and border, drawn once per size and state: every card of a
    // list has the same, and drawing its rounded outline anew was half the cost of a card.
    const QPixmap& cardFrame(QSize size, bool selected, bool hovered, double devicePixelRatio) const;
    // The avatar's tinted ground, drawn once per pixel ratio. Filled on every card, its rounded
    // outline gave the painter enough spans to hand them to worker threads and wait for them, which
    // on a busy machine made the slowest keystrokes.
    const QPixmap& avatarGround(double devicePixelRatio) const;

    mutable QHash<QString, QPixmap> m_symbols;
    mutable QHash<QString, QPixmap> m_frames;
    mutable QPixmap m_avatarGround;
    bool m_sortedByNumber = false;
};
