// The small views that carry the feedback screens' vocabulary: an item's status capsule, the red dot
// of an unread answer, the unread counter for the host's sidebar, and the accent they share.
#pragma once

#include "Pellaro/FeedbackItem.h"
#include "Pellaro/PellaroConfiguration.h"

#include <QColor>
#include <QWidget>

#include <optional>

class FeedbackResponseTracker;

namespace PellaroLook {
// The configured accent, or the palette's highlight when none is set.
QColor accent(const std::optional<QColor>& configured, const QWidget* widget);
}

// In the package's namespace: the host's shared controls have a status badge of their own.
namespace Pellaro {

class StatusBadge : public QWidget
{
    Q_OBJECT

public:
    StatusBadge(FeedbackStatus status, FeedbackKind kind, QWidget* parent = nullptr);

    // The key of the label, or none where the status shows no badge.
    static std::optional<QString> labelKey(FeedbackStatus status, FeedbackKind kind);
    static QColor color(FeedbackStatus status, const QPalette& palette);
    QString text() const { return m_text; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
};

} // namespace Pellaro

class UnreadDot : public QWidget
{
    Q_OBJECT

public:
    explicit UnreadDot(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 8, 8 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The red counter of unread answers; shows nothing at 0 and follows the tracker by itself.
class PellaroBadge : public QWidget
{
    Q_OBJECT

public:
    // tracker: the shared one when none is given.
    explicit PellaroBadge(QWidget* parent = nullptr, FeedbackResponseTracker* tracker = nullptr);
    int count() const { return m_count; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshCount();
    FeedbackResponseTracker& m_tracker;
    int m_count = 0;
};
