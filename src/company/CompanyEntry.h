// One company as lists and menus show it: name, city, initials and badge colour.
#pragma once

#include "company/scope/CompanyScope.h"

#include <QColor>
#include <QString>

#include <optional>

struct CompanyEntry
{
    CompanyScope scope;
    // The display name, never empty.
    QString name;
    QString city;
    // One or two initials, or "?".
    QString monogram;
    // The profile's accent colour text as stored.
    std::optional<QString> colorHex;
    bool isArchived = false;

    bool operator==(const CompanyEntry&) const = default;

    // The badge colour: the stored accent colour when it reads as one; else blue for the main company
    // and, for an additional company, one of nine colours chosen by its identifier.
    QColor accentColor() const;
    // The initials of the first two words that begin with a letter or digit; "?" without such a word.
    static QString makeMonogram(const QString& name);
};

size_t qHash(const CompanyEntry& entry, size_t seed = 0);
