// A titled card of the editors and settings forms: a tinted header band with a symbol in the accent
// colour and the title, a divider, then the content, on a rounded ground with a thin outline and a
// soft shadow.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;
class StyledLabel;
class SymbolView;

class CardContainer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 10;
    // Content padding and the header band's horizontal and vertical padding per size class.
    static constexpr int regularPadding = 18;
    static constexpr int compactPadding = 14;
    static constexpr int regularHeaderVertical = 14;
    static constexpr int compactHeaderVertical = 12;
    // Room around the card for its shadow (radius 6, 2 points down).
    static constexpr int shadowMargin = 3;

    // The card takes ownership of the content.
    CardContainer(const QString& titleKey, const QString& icon, QWidget* content, QWidget* parent = nullptr);
    // A card whose content is an empty column for the caller to fill (see contentLayout).
    CardContainer(const QString& titleKey, const QString& icon);

    StyledLabel* title() const { return m_title; }
    SymbolView* icon() const { return m_icon; }
    QWidget* header() const { return m_header; }
    QWidget* content() const { return m_content; }
    // The content's column when the card made its own content.
    QVBoxLayout* contentLayout() const { return m_contentColumn; }
    // The compact horizontal size class takes the smaller inner spacing.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    int contentPadding() const;
    // The card's rounded rectangle inside the widget, without the shadow's room.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
    QWidget* m_header;
    QHBoxLayout* m_headerRow;
    QWidget* m_divider;
    QVBoxLayout* m_contentFrame;
    StyledLabel* m_title;
    SymbolView* m_icon;
    QWidget* m_content;
    QVBoxLayout* m_contentColumn = nullptr;
    bool m_compact = false;
};
