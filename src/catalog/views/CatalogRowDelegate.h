// Paints the rows of the catalog picker and the catalog list: group headers and item cards (tile
// with the item's symbol, name, description or article number, price with unit and VAT, the
// "Freitext" badge), with the selection mark and outline in selection mode.
#pragma once

#include <QStyledItemDelegate>

class CatalogRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Style {
        // The picker's rows: smaller tile, price and unit only.
        picker,
        // The list's cards, regular or compact.
        list,
    };

    explicit CatalogRowDelegate(Style style, QObject* parent = nullptr);

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact) { m_compact = compact; }
    // List headers of titled groups carry a menu button at the trailing edge.
    bool showsHeaderMenus() const { return m_style == Style::list; }
    // Where the header's menu button is drawn within the row's rectangle.
    static QRect headerMenuRect(const QRect& rowRect);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintHeader(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintItem(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    Style m_style;
    bool m_compact = false;
};
