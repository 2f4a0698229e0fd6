// The "Abbrechen" of every editor's toolbar: the same capsule as the save button beside it, in the
// secondary style (a light fill, a thin outline and the primary text colour).
#pragma once

#include <QPushButton>

class CancelToolbarButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CancelToolbarButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    const QString& icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
};
