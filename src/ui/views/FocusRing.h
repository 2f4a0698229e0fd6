// The application's focus indicator: one ring in the accent colour around whichever control has the
// keyboard focus, the same for every control and every style, so one always sees where typing goes.
#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QApplication;

class FocusRing : public QWidget
{
    Q_OBJECT

public:
    // Property a control's frame sets when the focus lands on a child inside it (a text field's
    // rounded box around its line edit): the ring then goes round the frame.
    static constexpr const char* hostProperty = "focusRingHost";
    // Property a control sets to the corner radius it draws itself with (a line edit rounded by its
    // style sheet): the ring follows that outline. A rounded box gives its own.
    static constexpr const char* radiusProperty = "focusRingRadius";
    // Property a control sets to the QMargins between its edges and the shape it draws (a capsule
    // that keeps room for its shadow): the ring goes round that shape.
    static constexpr const char* outlineMarginsProperty = "focusRingOutlineMargins";
    // The radius that rounds an outline's ends with half its height.
    static constexpr double capsule = -1;
    // Width of the ring, drawn just outside the control.
    static constexpr int width = 2;

    // Follows the focus in every window of the application from now on.
    static void install(QApplication& application);
    // The ring now shown, none before the first focus.
    static FocusRing* current();
    // The widget the ring goes round for a focused widget.
    static QWidget* target(QWidget* focused);
    // The corner radius of the outline a control draws: its property, a rounded box's own, else a
    // slight rounding.
    static double cornerRadius(const QWidget* control);
    // The shape a control draws, in its own coordinates: its rectangle less its outline margins.
    static QRect outline(const QWidget* control);
    // Tells the ring the shape a control draws itself as.
    static void setOutline(QWidget* control, const QMargins& margins, double radius);

    // Shows the ring round the focused control as if the keyboard had brought the focus there: for
    // a control that kept the focus while its window was away and is given it back on return.
    static void showAsKeyboardFocus(QWidget* focused);

    // The control the ring goes round; none while no control has the focus.
    QWidget* widget() const { return m_widget; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QWidget* parent);
    void setWidget(QWidget* widget);
    void place();
    static void follow(QWidget* focused);

    QPointer<QWidget> m_widget;
    // The control's ancestors below the ring's parent: moving one of them moves the control.
    QList<QPointer<QWidget>> m_watched;
};
