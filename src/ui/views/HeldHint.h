// A hint of a form that comes and goes with what the user enters, without moving the controls
// around it.
#pragma once

#include <QWidget>

class HeldHint : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Shows the hint or hides it. Before it shows it tells `appearing`, so that a host may give one
    // that comes after the form was drawn a place where it moves nothing (an editor's notice band):
    // no room waits for it where it stands. Once drawn there, its room stays while it `mayShow`
    // again, so that the controls below are not pulled up when it goes.
    void setShown(bool shown, bool mayShow);

Q_SIGNALS:
    void appearing();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where it was first drawn.
    QWidget* m_drawnIn = nullptr;
};
