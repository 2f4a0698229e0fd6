// The installation's settings over QSettings.
#include "store/UserDefaults.h"

#include <QEvent>
#include <QHash>
#include <QThreadPool>

#include <optional>
#include <utility>

namespace {

// QSettings saves itself once its thread's event loop turns after a change: a new file, two
// fdatasync calls and a rename, which on a busy disk take 100 ms and more. It holds the lock of its
// file meanwhile, which every read and change of any QSettings on that file takes too. So only the
// writer thread touches this one (and sync(), which waits for it): a window reads and changes the
// values it keeps beside it, under a lock of its own that no write holds.
class HandedOnSettings : public QSettings
{
public:
    using QSettings::QSettings;

    ~HandedOnSettings() override { writer.waitForDone(); }

    // The values as the program last set them, under the owner's lock.
    QHash<QString, QVariant> values;
    // Changes not handed to the file's QSettings yet, in their order (a removal without a value).
    QList<std::pair<QString, std::optional<QVariant>>> pending;
    bool writeQueued = false;
    // Held while changes are handed to the file and written: by the writer, or by sync().
    QMutex writing;
    QThreadPool writer;

protected:
    bool event(QEvent *event) override
    {
        // The writer writes what the changes it hands on ask for.
        if (event->type() == QEvent::UpdateRequest)
            return true;
        return QSettings::event(event);
    }
};

HandedOnSettings &handedOn(const std::unique_ptr<QSettings> &settings)
{
    return static_cast<HandedOnSettings &>(*settings);
}

// Hands the changes made so far to the file and writes it; `lock` guards the values and changes.
void write(QMutex &lock, HandedOnSettings &file)
{
    QMutexLocker writing(&file.writing);
    QList<std::pair<QString, std::optional<QVariant>>> changes;
    {
        QMutexLocker locker(&lock);
        changes.swap(file.pending);
        file.writeQueued = false;
    }
    for (const auto &[key, value] : std::as_const(changes)) {
        if (value)
            file.setValue(key, *value);
        else
            file.remove(key);
    }
    file.sync();
}

// Under the lock: a write of the changes is queued unless one is already, once the owner's thread
// turns its loop, so that the changes of one turn are written once.
void queueWrite(QObject &owner, QMutex &lock, HandedOnSettings &file)
{
    if (std::exchange(file.writeQueued, true))
        return;
    QMetaObject::invokeMethod(&owner, [&lock, &file] { file.writer.start([&lock, &file] { write(lock, file); }); },
        Qt::QueuedConnection);
}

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
    HandedOnSettings &file = handedOn(m_settings);
    file.writer.setMaxThreadCount(1);
    file.writer.setObjectName(QStringLiteral("settingsWrites"));
    for (const QString &key : m_settings->allKeys())
        file.values.insert(key, m_settings->value(key));
}

UserDefaults::~UserDefaults()
{
    // What is left is written before the defaults go.
    sync();
}

QVariant UserDefaults::value(const QString &key, const QVariant &fallback) const
{
    QMutexLocker locker(&m_mutex);
    return handedOn(m_settings).values.value(key, fallback);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    return handedOn(m_settings).values.contains(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    {
        QMutexLocker locker(&m_mutex);
        HandedOnSettings &file = handedOn(m_settings);
        const auto present = file.values.constFind(key);
        if (present != file.values.cend() && *present == value)
            return;
        file.values.insert(key, value);
        file.pending.append({ key, value });
        queueWrite(*this, m_mutex, file);
    }
    Q_EMIT valueChanged(key);
}

void UserDefaults::remove(const QString &key)
{
    {
        QMutexLocker locker(&m_mutex);
        HandedOnSettings &file = handedOn(m_settings);
        if (!file.values.remove(key))
            return;
        file.pending.append({ key, std::nullopt });
        queueWrite(*this, m_mutex, file);
    }
    Q_EMIT valueChanged(key);
}

void UserDefaults::sync()
{
    HandedOnSettings &file = handedOn(m_settings);
    file.writer.waitForDone();
    write(m_mutex, file);
}
