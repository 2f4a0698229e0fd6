// One archived object: its identity, its non-empty attribute values and the identities its to-one
// relationships point to.
#pragma once

#include "backup/BackupValue.h"

#include <QByteArray>
#include <QByteArrayView>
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

    // One record: a JSON object; none when it is malformed.
    static std::optional<BackupRecord> fromJson(QByteArrayView json);
    // An entity file: a JSON array of records; none when any record is malformed or too large.
    static std::optional<QList<BackupRecord>> listFromJson(const QByteArray& json);
};
