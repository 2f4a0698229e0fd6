// One figure of the dashboard: a currency amount or a count under a coloured symbol, with its
// title, an optional detail line and, where the card leads somewhere, an arrow that shows while the
// pointer is over it. Under the pointer the card lifts, glows and grows a little.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>

#include <optional>

class QVariantAnimation;

class KPICardView : public QAbstractButton
{
    Q_OBJECT

public:
    KPICardView(const QString& title, double value, const QString& icon, const QColor& color, bool isCurrency,
        std::optional<QString> detail, const QColor& detailColor, bool showsDisclosure, QWidget* parent = nullptr);

    // A currency amount in the active company's currency and its fixed locale ("1.234,56 €",
    // "CHF 1’234.56"), whatever the user's locale; a count as whole digits without separators.
    static QString formattedValue(double value, bool isCurrency);

    QString title() const { return m_title; }
    double rawValue() const { return m_value; }
    QString value() const { return formattedValue(m_value, m_isCurrency); }
    QString icon() const { return m_icon; }
    QString detail() const { return m_detail.value_or(QString()); }
    bool showsDisclosure() const { return m_showsDisclosure; }
    bool isHovered() const { return m_hovered; }
    // Whether the arrow is drawn now: only under the pointer and only where the card leads somewhere.
    bool showsArrow() const { return m_hovered && m_showsDisclosure; }
    // Compact cards are smaller and set in smaller type.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    // ---- Rows of cards ----------------------------------------------------------------------------
    // Cards laid out in rows of the given number of columns, in reading order, share per row the
    // value's size (the smallest any of them needs to fit) and its height above the card's bottom (the
    // tallest title and detail), so the figures of a row read along one line.
    static void shareRows(const QList<KPICardView*>& cards, int columns);
    // The value's point size and baseline as drawn at the current size, in the card's coordinates.
    double valuePointSize() const;
    double valueBaseline() const;

    // The value and the detail as drawn: a figure is never cut; what does not fit even at the
    // smallest size stands as "…", and the card's tooltip tells it in full.
    QString shownValue() const;
    QString shownDetail() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // What the text block needs at a card width: the largest value size up to the full one that fits
    // the line (not below the detail's size), and the height of the title and detail under the value.
    struct TextBlock
    {
        double valuePointSize;
        double belowValue;
    };
    TextBlock ownTextBlock(int cardWidth) const;
    TextBlock rowTextBlock() const;
    QRectF contentRect() const;
    void setHovered(bool hovered);

    QString m_title;
    double m_value;
    QString m_icon;
    QColor m_color;
    bool m_isCurrency;
    std::optional<QString> m_detail;
    QColor m_detailColor;
    bool m_showsDisclosure;
    bool m_compact = false;
    QList<QPointer<KPICardView>> m_row;
    bool m_hovered = false;
    // 0 at rest, 1 fully hovered; outline, shadow, scale and arrow follow it.
    double m_lift = 0;
    QVariantAnimation* m_animation;
};
