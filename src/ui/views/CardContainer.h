// A titled card of the editor and settings screens: symbol and title in the header, a divider, the
// content below with an inset, on a rounded background with a light shadow and an outline.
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
    static constexpr int inset = 16;

    CardContainer(const QString& titleKey, const QString& icon, QWidget* parent = nullptr);

    QString title() const;
    // The column the content goes into.
    QVBoxLayout* contentLayout() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StyledLabel* m_title;
    SymbolView* m_icon;
    QVBoxLayout* m_content;
};
