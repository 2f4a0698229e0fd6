// The status of an invoice or quote document.
#include "numbering/vocabulary/DocumentStatus.h"

#include "store/RawValueTable.h"

namespace {

// Ties a status to its stored raw text and its German name, and answers the class's conversions
// from that one table. The raw texts are the stored format, so rewording one would make existing
// records unreadable: their old text would no longer match and fromStored would turn them into
// drafts.
constexpr auto documentStatusTable = rawValueTable<DocumentStatus>({
    { DocumentStatus::draft, u"draft", u"Entwurf" },
    { DocumentStatus::sent, u"sent", u"Versendet" },
    { DocumentStatus::paid, u"paid", u"Bezahlt" },
    { DocumentStatus::overdue, u"overdue", u"Überfällig" },
    { DocumentStatus::cancelled, u"cancelled", u"Storniert" },
});

} // namespace

const QList<DocumentStatus>& DocumentStatus::allCases()
{
    static const QList<DocumentStatus> cases = documentStatusTable.allCases();
    return cases;
}

std::optional<DocumentStatus> DocumentStatus::fromRawValue(QStringView text)
{
    return documentStatusTable.fromRawValue(text);
}

DocumentStatus DocumentStatus::fromStored(QStringView text)
{
    // The match is exact, so a text such as "Paid" is unknown here and reads as a draft, which
    // also makes isIssued false.
    return fromRawValue(text).value_or(DocumentStatus(draft));
}

QString DocumentStatus::rawValue() const
{
    return documentStatusTable.rawValue(*this);
}

QString DocumentStatus::displayName() const
{
    return documentStatusTable.localizedName(*this);
}

Result<DocumentStatus> DocumentStatus::fromJson(const QJsonValue& value)
{
    return documentStatusTable.decode(value, QStringLiteral("DocumentStatus"));
}
