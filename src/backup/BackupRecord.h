// One archived object: its identity, its non-empty attribute values and the identities its to-one
// relationships point to.
#pragma once

#include "backup/BackupValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

struct BackupRecord
{
    QString id;
    QMap<QString, BackupValue> attributes;
    QMap<QString, QString> relationships;

    bool operator==(const BackupRecord&) const = default;

    // One record: a JSON object; none when it is malformed.
    static std::optional<BackupRecord> fromJson(QByteArrayView json);
    // The same, holding only the attributes `keep` accepts (all when it is empty); the others are
    // checked as JSON only. `valueCount`, when given, is set to the number of values the record
    // has, those left out included.
    static std::optional<BackupRecord> fromJson(QByteArrayView json, const std::function<bool(const QString& attribute)>& keep,
        qsizetype* valueCount);
    // An entity file: a JSON array of records; none when any record is malformed or too large.
    static std::optional<QList<BackupRecord>> listFromJson(const QByteArray& json);
};
