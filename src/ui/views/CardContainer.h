// A titled card of the editors and settings forms: a symbol in the accent colour and a title above
// the content, on a rounded ground with a thin outline and a soft shadow.
#pragma once

#include <QWidget>

class QVBoxLayout;
class StyledLabel;
class SymbolView;

class CardContainer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 12;
    static constexpr int regularPadding = 16;
    static constexpr int compactPadding = 12;
    static constexpr int shadowMargin = 3;

    // The card takes ownership of the content.
    CardContainer(const QString& titleKey, const QString& icon, QWidget* content, QWidget* parent = nullptr);
    // A card whose content is an empty column for the caller to fill (see contentLayout).
    CardContainer(const QString& titleKey, const QString& icon);

    StyledLabel* title() const { return m_title; }
    SymbolView* icon() const { return m_icon; }
    QWidget* content() const { return m_content; }
    // The content's column when the card made its own content.
    QVBoxLayout* contentLayout() const { return m_contentColumn; }
    // The compact horizontal size class takes the smaller inner spacing.
    void setCompact(bool compact);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
    StyledLabel* m_title;
    SymbolView* m_icon;
    QWidget* m_content;
    QVBoxLayout* m_contentColumn = nullptr;
};
