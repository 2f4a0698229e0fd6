// The installation's settings over QSettings.
#include "store/UserDefaults.h"

UserDefaults &UserDefaults::standard()
{
    static UserDefaults *defaults = new UserDefaults(std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vorlix"), QStringLiteral("Tallwick")));
    return *defaults;
}

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : QObject(parent), m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

UserDefaults::UserDefaults(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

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
