// The input box the amount, discount and percent fields share: a plain text box with the unit
// beside it, framed by a rounded rectangle that turns to the accent colour while it has the focus.
#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class UnitLabel;

class AmountBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 8;
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 8;

    AmountBox(const QString& placeholder, std::function<QString()> unit, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    UnitLabel* unit() const { return m_unit; }
    bool isFocused() const;
    // An unfocused box with a warning is framed in orange.
    bool isWarning() const { return m_isWarning; }
    void setWarning(bool warning);
    // A box whose text is no number is framed in red, focused or not.
    bool isInvalid() const { return m_isInvalid; }
    void setInvalid(bool invalid);
    // The frame of the current focus state.
    QColor fillColor() const;
    QColor borderColor() const;
    double borderWidth() const;

Q_SIGNALS:
    void focusChanged(bool focused);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    UnitLabel* m_unit;
    bool m_isWarning = false;
    bool m_isInvalid = false;
};
