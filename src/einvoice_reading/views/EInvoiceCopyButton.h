// A borderless symbol button that puts one text on the clipboard and shows a green checkmark for a
// moment afterwards.
#pragma once

#include <QAbstractButton>

class EInvoiceCopyButton : public QAbstractButton
{
    Q_OBJECT

public:
    // How long the checkmark stays after a click, in milliseconds.
    static constexpr int checkmarkDuration = 1400;

    explicit EInvoiceCopyButton(const QString& value, QWidget* parent = nullptr);

    const QString& value() const { return m_value; }
    bool didCopy() const { return m_didCopy; }
    QString currentSymbol() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void copy();
    void setDidCopy(bool didCopy);

    QString m_value;
    bool m_didCopy = false;
    // The symbol's fade and size while it is replaced.
    double m_opacity = 1;
    double m_scale = 1;
};
