// Keeps the frames of the windows: each kind of window (the main and additional windows share one
// kind, the settings window has its own) stores its frame in the user defaults under
// "NSWindow Frame <name>" and opens there again, maximised again when it was closed maximised. A
// window reopened while the application runs takes the frame of the last closed window of its kind; a further window of a kind opens offset from the
// one before. A frame that lies off every screen is brought back onto the primary screen; a window
// without a frame opens centred on it, never larger than its available area.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <optional>

class QTimer;
class UserDefaults;

class WindowFrames : public QObject
{
    Q_OBJECT

public:
    static constexpr char keyPrefix[] = "NSWindow Frame ";
    // Whether the last window of a kind was maximised: "NSWindow Maximized <name>".
    static constexpr char maximizedKeyPrefix[] = "NSWindow Maximized ";
    // How far a further window of a kind opens from the one before.
    static constexpr int cascadeOffset = 28;
    // At least this much of a frame must lie on a screen to count as reachable.
    static constexpr int minimumVisibleEdge = 80;

    explicit WindowFrames(UserDefaults& defaults, QObject* parent = nullptr);
    ~WindowFrames() override;

    // Places the window (not yet shown) and keeps its frame from now on.
    void manage(QWidget* window, const QString& frameName);

    // The frame stored for a kind, if any.
    std::optional<QRect> storedFrame(const QString& frameName) const;
    // The frame of the last closed window of a kind that no window has taken yet.
    std::optional<QRect> closedFrame(const QString& frameName) const;

    // "120 80 1100 700"; none for anything else or an empty size.
    static std::optional<QRect> parse(const QString& text);
    static QString text(const QRect& frame);
    // The frame moved and shrunk as little as needed so that it is reachable on one of the screens
    // (their available areas); unchanged when it already is, centred on the first screen when it lies
    // off all of them.
    static QRect fitted(const QRect& frame, const QList<QRect>& screens);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Managed
    {
        QPointer<QWidget> window;
        QString name;
    };

    QList<QWidget*> visibleWindows(const QString& frameName, const QWidget* except) const;
    void save(QWidget* window, const QString& frameName);
    void scheduleSave(QWidget* window);
    static QRect frameOf(const QWidget* window);
    static QString maximizedKey(const QString& frameName);
    static QList<QRect> screenAreas();

    UserDefaults& m_defaults;
    QList<Managed> m_windows;
    QHash<QString, QRect> m_closedFrames;
    QTimer* m_saveTimer;
    QPointer<QWidget> m_pendingSave;
    QPointer<QWidget> m_closing;
};
