// The capsule at the foot of a window that shows the reading or import of receipts: a small busy
// indicator and the text. It takes no part in mouse handling.
#pragma once

#include <QWidget>

class ActivityIndicator;
class StyledLabel;

class ReceiptProgressBadge : public QWidget
{
    Q_OBJECT

public:
    // Distance from the bottom edge.
    static constexpr int bottomMargin = 24;

    explicit ReceiptProgressBadge(QWidget* parent);

    // Shows the text (as given, not looked up) centred above the parent's bottom edge; none hides.
    void setText(const std::optional<QString>& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    ActivityIndicator* m_indicator;
    StyledLabel* m_label;
};
