// One finding of a DATEV export: blocking or a warning, with its finished German message.
#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <QVariantList>

struct DatevValidationIssue
{
    enum class Severity : quint8 { block, warning };

    QUuid id = QUuid::createUuid();
    Severity severity = Severity::warning;
    QString message;

    // The message looked up in the string tables by its key and filled with the arguments.
    static DatevValidationIssue block(const QString& key, const QVariantList& arguments = {});
    static DatevValidationIssue warning(const QString& key, const QVariantList& arguments = {});
    // A warning whose counted key takes the plural form of the count.
    static DatevValidationIssue countedWarning(const QString& key, qint64 count, const QVariantList& arguments);

    // A rate as messages write it: "19", "7", "0", or one decimal with a comma ("5,5").
    static QString rateLabel(double rate);
};

using DatevValidationIssues = QList<DatevValidationIssue>;
