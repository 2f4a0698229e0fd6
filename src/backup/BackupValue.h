// One attribute value inside a backup record, in the six forms the archive's JSON knows.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

struct BackupValue
{
    enum class Kind : quint8 { string, integer, real, boolean, base64, file };

    Kind kind = Kind::string;
    // `string`: the text; `file`: the entry path.
    QString text;
    qint64 integer = 0;
    double real = 0;
    bool boolean = false;
    QByteArray bytes;

    static BackupValue ofString(QString text) { return { Kind::string, std::move(text), 0, 0, false, {} }; }
    static BackupValue ofInteger(qint64 value) { return { Kind::integer, {}, value, 0, false, {} }; }
    static BackupValue ofReal(double value) { return { Kind::real, {}, 0, value, false, {} }; }
    static BackupValue ofBoolean(bool value) { return { Kind::boolean, {}, 0, 0, value, {} }; }
    static BackupValue ofBytes(QByteArray bytes) { return { Kind::base64, {}, 0, 0, false, std::move(bytes) }; }
    static BackupValue ofFile(QString path) { return { Kind::file, std::move(path), 0, 0, false, {} }; }

    bool operator==(const BackupValue&) const = default;

    // The JSON form: non-finite numbers as "inf", "-inf" and "nan", bytes as {"base64": …}, a
    // file as {"file": …}. BackupRecord reads it back.
    QJsonValue toJson() const;
};
