// The small confirmation that floats at the top of a settings screen after a save: a green check
// and a short text in a rounded capsule, 8 points below the top edge, gone again after 2 seconds.
#pragma once

#include <QWidget>

class QTimer;
class StyledLabel;

class SavedToast : public QWidget
{
    Q_OBJECT

public:
    static constexpr int visibleMs = 2000;

    // Floats over `host` (a scroll area's viewport, a page) and follows its width.
    explicit SavedToast(QWidget* host);

    // Shows the message for two seconds from now; a second call starts the two seconds again.
    void showMessage(const QString& message);
    bool isShowing() const { return isVisible(); }
    QString message() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    StyledLabel* m_text;
    QTimer* m_timer;
};
