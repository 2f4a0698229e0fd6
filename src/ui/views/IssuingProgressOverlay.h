// A small floating notice over a document's screen while that document is being issued. It shows
// only after a quarter of a second, so a quick issuing shows nothing; clicks go through it to the
// screen, except on its cancel button, offered while the issuing waits for a server.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class AnimatedProgress;
class QPushButton;
class IssuingStateSource;
class ManagedObject;
class QGraphicsOpacityEffect;
class RoundedBox;

class IssuingProgressOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr int showDelayMs = 250;
    static constexpr int bottomPadding = 16;

    // Lays itself over the parent and follows its size; the source defaults to the shared one.
    IssuingProgressOverlay(const ManagedObject* document, QWidget* parent, IssuingStateSource* source = nullptr);
    ~IssuingProgressOverlay() override;

    bool isIssuing() const { return m_issuing; }
    // Whether the notice is shown (it then moves in animated).
    bool isNoticeVisible() const { return m_noticeVisible; }
    RoundedBox* notice() const { return m_notice; }
    // "Abbrechen": shown with the notice when the source can give the issuing up.
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void issuingDidChange();
    void setNoticeVisible(bool visible);
    void placeNotice();
    // Only the notice takes clicks, and only while it offers to cancel.
    void updateMouseArea();

    const ManagedObject* m_document;
    QPointer<IssuingStateSource> m_source;
    bool m_issuing = false;
    bool m_noticeVisible = false;
    QTimer m_delay;
    QWidget* m_holder;
    QGraphicsOpacityEffect* m_opacity;
    RoundedBox* m_notice;
    QPushButton* m_cancel;
    AnimatedProgress* m_appearance;
};
