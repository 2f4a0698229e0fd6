// One finding of a validation: an error that blocks or a warning that informs.
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct ValidationIssue
{
    enum class Severity { error, warning };

    QUuid id;
    Severity severity = Severity::warning;
    QString message;
    // The input the editor highlights ("company.vatID", "client.siret", …).
    std::optional<QString> field;

    bool operator==(const ValidationIssue&) const = default;

    // Each issue gets a new random identifier.
    static ValidationIssue error(QString message, QString field);
    static ValidationIssue warning(QString message, QString field);
};
