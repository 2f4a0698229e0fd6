// The warning that the shared number server's storage is full: a red symbol, a title and an
// explanation on a light red panel. Hidden, and taking no space, while the storage monitor is not full;
// it follows the monitor without the screen being rebuilt.
#pragma once

#include <QWidget>

class CounterStoreMonitor;

class CounterStoreFullBanner : public QWidget
{
    Q_OBJECT

public:
    // The shared monitor unless another is given.
    explicit CounterStoreFullBanner(QWidget* parent = nullptr);
    CounterStoreFullBanner(CounterStoreMonitor& monitor, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    CounterStoreMonitor& m_monitor;
};
