// An empty view that closes the sheet or window it appears in as soon as it is shown.
#pragma once

#include <QWidget>

class DismissOnAppear : public QWidget
{
    Q_OBJECT

public:
    explicit DismissOnAppear(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
};
