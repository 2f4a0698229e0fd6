// The face of a picker menu in the profile form: a leading symbol or flag, the current choice and
// an up-down chevron, drawn as the form's input box; a click opens the menu the owner fills.
#pragma once

#include <QWidget>

#include <functional>

class QMenu;
class StyledLabel;
class SymbolView;

class PickerMenuFace : public QWidget
{
    Q_OBJECT

public:
    // `fillMenu` fills the menu each time it opens. An empty symbol leaves room for a flag text.
    PickerMenuFace(const QString& symbol, std::function<void(QMenu&)> fillMenu, QWidget* parent = nullptr);

    // The text of the current choice; a placeholder is drawn in the secondary colour.
    void setChoice(const QString& leading, const QString& text, bool isPlaceholder);
    QString leadingText() const;
    QString text() const;
    // Fills a menu as the face's menu is filled.
    void populate(QMenu& menu) const { m_fillMenu(menu); }
    // Opens the menu under the face; returns when it closes.
    void openMenu();
    // The menu while it is open (tests pick from it).
    QMenu* openedMenu() const { return m_menu; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QMenu&)> m_fillMenu;
    StyledLabel* m_leading;
    StyledLabel* m_text;
    QMenu* m_menu = nullptr;
};
