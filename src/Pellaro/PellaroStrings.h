// The feedback package's own texts, compiled into it, and its counted labels.
#pragma once

#include <QString>

namespace PellaroStrings {

// The text of a "fw." key; a key without text shows as the key itself.
QString text(const char* key);
QString text(const QString& key);

// "fw.votes.count" with the number in German conventions and its plural form.
QString votesCountLabel(qint64 count);
// "fw.responses.unread", likewise.
QString unreadResponsesLabel(qint64 count);
// "fw.characters.remaining" with limit minus count, which may be negative, written plainly.
QString charactersRemainingLabel(qint64 count, qint64 limit);
// A whole number as the interface writes it (German grouping).
QString number(qint64 value);

} // namespace PellaroStrings
