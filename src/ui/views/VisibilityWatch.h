// Calls back whenever the watched widget is shown or hidden inside its parent: for a frame around a
// banner that decides its own visibility, which must go with it.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class VisibilityWatch : public QObject
{
    Q_OBJECT

public:
    // Lives as long as the watched widget.
    VisibilityWatch(QWidget* watched, std::function<void()> changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_changed;
};
