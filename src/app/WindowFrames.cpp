// Keeps the frames of the windows.
#include "app/WindowFrames.h"

#include "ui/views/ScreenFit.h"

#include "store/UserDefaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

WindowFrames::WindowFrames(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_saveTimer(new QTimer(this))
{
    // Moving and resizing send many events; the frame is written once they settle.
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(400);
    connect(m_saveTimer, &QTimer::timeout, this, [this] {
        for (const Managed& managed : m_windows) {
            if (managed.window && managed.window == m_pendingSave)
                save(managed.window, managed.name);
        }
    });
}

WindowFrames::~WindowFrames() = default;

std::optional<QRect> WindowFrames::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QString WindowFrames::text(const QRect& frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

QRect WindowFrames::fitted(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return frame;
    // The screen the frame overlaps most; none overlapping enough: the first screen.
    const QRect* target = nullptr;
    qint64 best = 0;
    for (const QRect& screen : screens) {
        const QRect common = screen.intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (common.width() >= std::min(minimumVisibleEdge, frame.width())
            && common.height() >= std::min(minimumVisibleEdge, frame.height()) && area > best) {
            best = area;
            target = &screen;
        }
    }
    const bool offScreen = !target;
    const QRect& screen = target ? *target : screens.first();
    QRect placed(frame.topLeft(), frame.size().boundedTo(screen.size()));
    if (offScreen) {
        placed.moveCenter(screen.center());
        return placed;
    }
    // The title bar must stay reachable: the frame is pulled inside the screen where it sticks out.
    if (placed.right() > screen.right())
        placed.moveRight(screen.right());
    if (placed.bottom() > screen.bottom())
        placed.moveBottom(screen.bottom());
    if (placed.left() < screen.left())
        placed.moveLeft(screen.left());
    if (placed.top() < screen.top())
        placed.moveTop(screen.top());
    return placed;
}

QList<QRect> WindowFrames::screenAreas()
{
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

std::optional<QRect> WindowFrames::storedFrame(const QString& frameName) const
{
    return parse(m_defaults.stringValue(QString::fromLatin1(keyPrefix) + frameName));
}

std::optional<QRect> WindowFrames::closedFrame(const QString& frameName) const
{
    const auto found = m_closedFrames.constFind(frameName);
    return found == m_closedFrames.cend() ? std::nullopt : std::optional<QRect>(*found);
}

QList<QWidget*> WindowFrames::visibleWindows(const QString& frameName, const QWidget* except) const
{
    QList<QWidget*> visible;
    for (const Managed& managed : m_windows) {
        if (managed.window && managed.window != except && managed.name == frameName && managed.window->isVisible())
            visible.append(managed.window);
    }
    return visible;
}

QRect WindowFrames::frameOf(const QWidget* window)
{
    // A maximised or full-screen window keeps the frame it returns to.
    if (window->isMaximized() || window->isFullScreen())
        return window->normalGeometry();
    return window->geometry();
}

void WindowFrames::manage(QWidget* window, const QString& frameName)
{
    m_windows.removeIf([](const Managed& managed) { return !managed.window; });
    std::optional<QRect> frame;
    const QList<QWidget*> others = visibleWindows(frameName, window);
    if (!others.isEmpty()) {
        frame = frameOf(others.last()).translated(cascadeOffset, cascadeOffset);
    } else if (m_closedFrames.contains(frameName)) {
        frame = m_closedFrames.take(frameName);
    } else {
        frame = storedFrame(frameName);
    }
    const QList<QRect> screens = screenAreas();
    if (!frame && !screens.isEmpty()) {
        // The first time, the window's own size centred on the primary screen: a window larger than
        // the screen would open partly beyond it.
        QRect centred(QPoint(), window->size().expandedTo(window->minimumSize()));
        centred.moveCenter(screens.first().center());
        frame = centred;
    }
    if (frame) {
        // The window never gets smaller than it may be; the placement works with that size.
        frame->setSize(frame->size().expandedTo(window->minimumSize()));
        const QRect placed = fitted(*frame, screens);
        // Frames are kept as the window's own area, without the decoration of the desktop.
        window->setGeometry(QRect(placed.topLeft(), placed.size().expandedTo(window->minimumSize())));
        // Without the flag the platform may still place the window itself.
        window->setAttribute(Qt::WA_Moved);
    }
    // A window closed maximised opens maximised again, over the frame it returns to.
    if (others.isEmpty() && m_defaults.boolValue(maximizedKey(frameName)))
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    m_windows.append({ window, frameName });
    window->installEventFilter(this);
}

void WindowFrames::scheduleSave(QWidget* window)
{
    m_pendingSave = window;
    m_saveTimer->start();
}

void WindowFrames::save(QWidget* window, const QString& frameName)
{
    // With several windows of a kind open, the last one closed decides.
    if (!visibleWindows(frameName, window).isEmpty())
        return;
    m_defaults.setValue(QString::fromLatin1(keyPrefix) + frameName, text(frameOf(window)));
    m_defaults.setValue(maximizedKey(frameName), window->isMaximized());
}

QString WindowFrames::maximizedKey(const QString& frameName)
{
    return QString::fromLatin1(maximizedKeyPrefix) + frameName;
}

bool WindowFrames::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow())
        return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (window->isVisible())
            scheduleSave(window);
        break;
    case QEvent::Close:
        // Only a close that goes through hides the window; one an editor refused does not.
        m_closing = window;
        break;
    case QEvent::Show:
        if (m_closing == window)
            m_closing = nullptr;
        // The frame was fitted without the desktop's decoration, which is known only now.
        if (!window->isMaximized() && !window->isFullScreen())
            ScreenFit::keepInside(*window);
        break;
    case QEvent::Hide:
        if (m_closing != window)
            break;
        m_closing = nullptr;
        for (const Managed& managed : m_windows) {
            if (managed.window != window || !visibleWindows(managed.name, window).isEmpty())
                continue;
            // The last window of its kind: the next one opens where this one was.
            if (!window->isFullScreen())
                m_closedFrames.insert(managed.name, frameOf(window));
            save(window, managed.name);
        }
        break;
    default: break;
    }
    return false;
}
