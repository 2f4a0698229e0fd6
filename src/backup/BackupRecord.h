// One archived object: its identity, its non-empty attribute values and the identities its to-one
// relationships point to.
#pragma once

#include "backup/BackupValue.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct BackupRecord
{
    QString id;
    QMap<QString, BackupValue> attributes;
    QMap<QString, QString> relationships;

    bool operator==(const BackupRecord&) const = default;

    // An entity file: a JSON array of records; none when any record is malformed.
    static std::optional<QList<BackupRecord>> listFromJson(const QByteArray& json);
};
