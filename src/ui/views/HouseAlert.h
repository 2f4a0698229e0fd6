// The application's alert: a message box with the theme's symbol in the tint of its kind, the text
// set in semibold over a quieter informative text, and the house buttons (the confirming action
// filled, a destructive one red, the safe one plain). Callers use it as a QMessageBox: texts,
// button roles, the default and escape buttons and the answers stay the box's own. Once shown, its
// title bar names the application alone and its body says the title it was given: a title the
// body does not say becomes the headline, over what the headline said before.
#pragma once

#include <QMessageBox>
#include <QPointer>

class QInputDialog;

class HouseAlert : public QMessageBox
{
    Q_OBJECT

public:
    explicit HouseAlert(QWidget* parent = nullptr);
    HouseAlert(Icon icon, const QString& title, const QString& text, StandardButtons buttons = NoButton,
        QWidget* parent = nullptr);

    // An alert whose semibold headline says what happened and whose quieter text below explains it;
    // the headline is the window's title until it shows. Without buttons it shows an "OK".
    static HouseAlert* headed(Icon icon, const QString& headline, const QString& explanation, QWidget* parent);
    // Opens `box` window-modal in place of the alert `shown` holds, which closes first; `shown` then
    // holds the box, which deletes itself once closed.
    static QMessageBox* openInPlaceOf(QPointer<QMessageBox>& shown, QMessageBox* box);

    // The house style of a button of the given role; a box's lone button is its confirming one. One
    // button stands out and is the default that Return presses: a chosen default, filled unless it
    // is destructive (then red); without one, the first confirming button, else the safe one that
    // Escape presses, filled; the other confirming ones are plain.
    static QString buttonStyleSheet(ButtonRole role, bool lone);
    // The theme symbol and its tint for a kind of alert; empty for NoIcon.
    static QString symbol(Icon icon);
    static QColor tint(Icon icon);
    static constexpr int symbolEdge = 40;
    // How wide a window must be for the desktop to show its whole title in the title bar.
    static int titleFitWidth(const QString& title, const QFont& font);

    // Gives the buttons added so far their house look and the icon its symbol. Showing the alert
    // does this; a caller adding a button to an alert already shown calls it again.
    void applyLook();
    // The house look of a question that asks for a text: the field in the forms' box, the default
    // button filled and the other plain. For the platform's input dialog, which draws its own.
    static QString promptStyleSheet();
    // Such a question's texts as an alert's: the headline in bold over the message, the title bar
    // naming the application alone.
    static void headPrompt(QInputDialog& dialog, const QString& headline, const QString& message);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSymbol();
    void moveTitleIntoBody();
    void placeRightmost(QAbstractButton* filled);
    // Fills `filled` (none: no button) and draws the others plain or in the colour of their role.
    void fill(QAbstractButton* filled);
    QAbstractButton* safeButton() const;
    // Filled by its role alone (a confirming button, or the box's only one).
    bool confirms(QAbstractButton* button) const;
};
