// The installation's settings over QSettings.
#include "store/UserDefaults.h"

#include <QEvent>
#include <QThreadPool>

#include <functional>

namespace {

// QSettings saves itself once its thread's event loop turns after a change: a new file, two
// fdatasync calls and a rename, which on a busy disk keep a window from answering for 100 ms and
// more. This one hands that save to a thread of its own; sync() still writes at once.
class HandedOnSettings : public QSettings
{
public:
    using QSettings::QSettings;

    ~HandedOnSettings() override
    {
        // A save under way ends first; QSettings writes what is left as it goes.
        writer.waitForDone();
    }

    // The save on the writer thread; given by the owner, which knows the lock.
    std::function<void()> save;
    QThreadPool writer;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest || !save)
            return QSettings::event(event);
        // QSettings asks again only after a save, so one is queued at a time.
        writer.start(save);
        return true;
    }
};

} // namespace

UserDefaults &UserDefaults::standard()
{
    static UserDefaults *defaults = new UserDefaults(std::make_unique<HandedOnSettings>(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vorlix"), QStringLiteral("Tallwick")));
    return *defaults;
}

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : UserDefaults(std::make_unique<HandedOnSettings>(filePath, QSettings::IniFormat))
{
    setParent(parent);
}

UserDefaults::UserDefaults(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings))
{
    auto *handedOn = static_cast<HandedOnSettings *>(m_settings.get());
    handedOn->writer.setMaxThreadCount(1);
    handedOn->writer.setObjectName(QStringLiteral("settingsWrites"));
    // Under the lock, a change made meanwhile is either in this save or asks for another one.
    handedOn->save = [this] {
        QMutexLocker locker(&m_mutex);
        m_settings->sync();
    };
}

UserDefaults::~UserDefaults() = default;

QVariant UserDefaults::value(const QString &key, const QVariant &fallback) const
{
    QMutexLocker locker(&m_mutex);
    return m_settings->value(key, fallback);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    return m_settings->contains(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_settings->contains(key) && m_settings->value(key) == value)
            return;
        m_settings->setValue(key, value);
    }
    Q_EMIT valueChanged(key);
}

void UserDefaults::remove(const QString &key)
{
    {
        QMutexLocker locker(&m_mutex);
        if (!m_settings->contains(key))
            return;
        m_settings->remove(key);
    }
    Q_EMIT valueChanged(key);
}

void UserDefaults::sync()
{
    QMutexLocker locker(&m_mutex);
    m_settings->sync();
}
