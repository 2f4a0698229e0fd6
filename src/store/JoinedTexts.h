// Many texts joined into one, a line break after each, so that the texts holding a search term are
// found in one pass over all of them instead of one search per text: a term without a line break
// never runs from one text into the next. The joined text is kept in UTF-8, in which a term is found
// exactly where its characters are, at half the size of UTF-16 for the Latin texts it mostly holds.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class JoinedTexts
{
public:
    void clear();
    void reserve(qsizetype texts, qsizetype bytes);
    // Gives back the room reserved beyond what the texts take.
    void squeeze();
    // Adds the next text; parts are joined by line breaks into one text.
    void append(QStringView text);
    void append(const QStringList& parts);

    qsizetype count() const { return m_starts.size(); }
    bool isEmpty() const { return m_starts.isEmpty(); }
    // The text at the index, without its line break.
    QString text(qsizetype index) const;

    // Whether `term` can be looked for in one pass: it is not empty and holds no line break.
    static bool canSearch(QStringView term);
    // The indexes of the texts containing `term`, in order; `term` must be one that canSearch.
    QList<qsizetype> containing(QStringView term) const;

private:
    QByteArray m_joined;
    QList<qsizetype> m_starts;
};
