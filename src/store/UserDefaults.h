// The installation's settings ("user defaults") over QSettings, telling every listener of each change.
#pragma once

#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

class UserDefaults : public QObject
{
    Q_OBJECT

public:
    // The settings file of this user.
    static UserDefaults &standard();
    // Settings kept in the given INI file (tests, tools).
    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    bool contains(const QString &key) const;
    // Storing a value equal to the present one notifies nobody.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void sync();

    bool boolValue(const QString &key, bool fallback = false) const { return value(key, fallback).toBool(); }
    QString stringValue(const QString &key) const { return value(key).toString(); }
    QByteArray dataValue(const QString &key) const { return value(key).toByteArray(); }

Q_SIGNALS:
    // Emitted on the thread that changed the value; connect with Qt::AutoConnection.
    void valueChanged(const QString &key);

private:
    UserDefaults(std::unique_ptr<QSettings> settings);
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
