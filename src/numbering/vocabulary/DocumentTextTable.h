// The system's own texts for documents in German, English, French, Polish and Dutch, looked up by
// document language whatever the interface language is.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

class DocumentTextTable
{
public:
    // One text in every document language. An empty column has no text of its own; the German
    // column is empty wherever the key is the German text itself.
    struct Entry
    {
        const char16_t* key;
        const char16_t* de;
        const char16_t* en;
        const char16_t* fr;
        const char16_t* pl;
        const char16_t* nl;
    };

    explicit DocumentTextTable(QList<Entry> entries);
    DocumentTextTable(const DocumentTextTable&) = delete;
    DocumentTextTable& operator=(const DocumentTextTable&) = delete;

    // The table of the system's texts, built once.
    static const DocumentTextTable& shared();
    static QList<Entry> builtInEntries();
    // The labels and texts of the page furniture: info block, footer, legal lines, page numbers.
    static QList<Entry> pageEntries();
    // The titles, table columns, totals, payment texts and notes of the body of priced documents.
    static QList<Entry> bodyEntries();
    // The titles and texts of quotes, order confirmations, delivery notes, receipts and reminders.
    static QList<Entry> followUpEntries();

    bool contains(const QString& key) const { return m_index.contains(key); }
    // The key's text in the language. A key without a text in German, English, French or Polish
    // comes back as the key itself (which is the German text for German keys). Dutch texts that
    // are missing are answered in English, and the key is remembered as missing.
    QString text(const QString& key, DocumentLanguage language) const;
    // The keys that Dutch lookups found missing so far.
    QSet<QString> missingDutchKeys() const;

private:
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
    mutable QMutex m_missingLock;
    mutable QSet<QString> m_missingDutch;
};
