// A choice list drawn like the other pickers of the forms: the chosen text and a chevron on the
// field's own box, opening a pop-up menu that marks the current choice. A long choice takes a
// second line in a narrow field instead of being cut. It keeps the combo box's items, current
// index and activated() signal. Items that name a group (groupRole) open from a submenu of that
// title, so that a long list stays short: consecutive items of one group share one submenu.
// An item that cannot be chosen (no Qt::ItemIsEnabled) heads the items after it in the menu.
// The wheel over a box that does not hold the focus scrolls the form around it: a choice changes
// only when the user turns to the box itself.
#pragma once

#include <QComboBox>
#include <QMenu>
#include <QPointer>

class QApplication;

class MenuPickerBox : public QComboBox
{
    Q_OBJECT

public:
    explicit MenuPickerBox(QWidget* parent = nullptr);

    // The item data role of the submenu title an item is listed under; none or empty: the menu itself.
    static constexpr int groupRole = Qt::UserRole + 1;
    // The open menu while it shows; none otherwise.
    QMenu* popupMenu() const { return m_popup; }
    // Gives a menu of another control the look of the pickers' pop-ups: the current choice ticked in
    // the accent colour, no box on the other rows.
    static void applyMenuStyle(QMenu* menu);
    // Makes a menu that opens from a field at least as wide as the field and gives the point under
    // the field's leading edge where it opens.
    static QPoint placeUnder(QMenu& menu, const QWidget& field);
    // Opens the menu at `at` with its ticked choice highlighted (in a submenu: that submenu's row),
    // so that the arrow keys go on from the current choice instead of from the top.
    static void popupAtChoice(QMenu& menu, const QPoint& at);
    // The same for a menu run in a loop of its own (QMenu::exec); returns the action chosen.
    static QAction* execAtChoice(QMenu& menu, const QPoint& at);
    // Highlights the ticked choice of a shown menu; the arrows go on from it.
    static void highlightChoice(QMenu& menu);
    // Gives every menu the application makes, the platform's own context menus included, that look
    // when it is first shown, unless its maker chose a style of its own for it.
    static void styleEveryMenu(QApplication& application);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Opens the menu under the box instead of the platform's list.
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int chevronWidth() const;
    int lineHeight() const;

    QPointer<QMenu> m_popup;
};
