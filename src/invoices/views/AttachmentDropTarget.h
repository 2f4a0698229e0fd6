// Makes a widget a drop target for attachment files: while files are dragged over it, an overlay
// says where they go; a drop is handed to the owner, who decides whether to take it.
#pragma once

#include <QObject>

#include <functional>

class QMimeData;
class QWidget;

class AttachmentDropTarget : public QObject
{
    Q_OBJECT

public:
    // `take` answers whether the drop is taken (and starts loading it).
    AttachmentDropTarget(QWidget* target, std::function<bool(const QMimeData&)> take);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isTargeted() const { return m_targeted; }
    QWidget* overlay() const { return m_overlay; }
    // What a drop does, without the platform's drag machinery (also used by the event handling).
    bool drop(const QMimeData& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTargeted(bool targeted);

    QWidget* m_target;
    std::function<bool(const QMimeData&)> m_take;
    QWidget* m_overlay;
    bool m_enabled = true;
    bool m_targeted = false;
};
