// The unit beside a number ("%", "€", "CHF"), read anew each time it is drawn.
#pragma once

#include <QWidget>

#include <functional>

class UnitLabel : public QWidget
{
    Q_OBJECT

public:
    explicit UnitLabel(std::function<QString()> text, QWidget* parent = nullptr);

    QString text() const { return m_text(); }
    void setTextSource(std::function<QString()> text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::function<QString()> m_text;
};
