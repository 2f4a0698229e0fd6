// The document number: after its labels and titles, right of them or under them, and from payment codes; a
// number met in several places counts more.
#pragma once

#include "Murello/ReceiptPage.h"
#include "Murello/ReceiptValue.h"

#include <QList>
#include <QString>

#include <optional>

namespace Murello {

// A document number found in one place, with its score.
struct NumberCandidate
{
    QString number;
    int score = 0;
    QList<ReceiptEvidence> evidence;
};

// A document number read from a text: the number and where it stands, in UTF-16 code units.
struct DocumentNumberMatch
{
    QString number;
    qsizetype location = 0;
    qsizetype length = 0;
};

class DocumentNumberAnalyzer
{
public:
    explicit DocumentNumberAnalyzer(const ReceiptPage &page)
        : m_page(page)
    {
    }

    std::optional<ReceiptValue<QString>> analyze() const;

private:
    // The number right of a label, or in the next row under it; appends at most one candidate.
    void numberNearLabel(const TextSegment &segment, TextRange label, int rightBase, int underBase,
        QList<NumberCandidate> &candidates) const;
    // The number at the start of the text; strict refuses a text of four or more words.
    std::optional<DocumentNumberMatch> documentNumber(const QString &text, bool strict) const;
    // The highest score; among equal ones the number that sorts first.
    static std::optional<NumberCandidate> bestNumberCandidate(const QList<NumberCandidate> &tally);
    // The candidate's score from its base and the place of its segment.
    int numberScore(const TextSegment &segment, int base) const;

    const ReceiptPage &m_page;
};

} // namespace Murello
