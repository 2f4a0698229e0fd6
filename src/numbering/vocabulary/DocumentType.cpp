// The kinds of invoice-family documents.
#include "numbering/vocabulary/DocumentType.h"

#include "store/LocalizedStrings.h"
#include "store/RawValueTable.h"

namespace {

// Maps the invoice-family types to their stored raw texts and German names, and sorts them into
// ordinary invoices and those that refer to an original one. The conversions go through this
// table, while the short names have their own switch. A new type therefore needs a row here, a
// case in shortName and a decision in isOrdinaryInvoice.
constexpr auto documentTypeTable = rawValueTable<DocumentType>({
    { DocumentType::standard, u"standard", u"Rechnung" },
    { DocumentType::cancellation, u"cancellation", u"Stornorechnung" },
    { DocumentType::creditNote, u"creditNote", u"Gutschrift" },
    { DocumentType::deposit, u"deposit", u"Abschlagsrechnung" },
    { DocumentType::finalInvoice, u"finalInvoice", u"Schlussrechnung" },
    { DocumentType::correction, u"correction", u"Rechnungsberichtigung" },
});

} // namespace

const QList<DocumentType>& DocumentType::allCases()
{
    static const QList<DocumentType> cases = documentTypeTable.allCases();
    return cases;
}

std::optional<DocumentType> DocumentType::fromRawValue(QStringView text)
{
    return documentTypeTable.fromRawValue(text);
}

std::optional<DocumentType> DocumentType::firstMatching(const std::function<bool(QStringView)>& isRawValue)
{
    // The test sees the raw texts one at a time in table order and is not called again after the
    // first hit, so "standard" wins over a later type if it accepts both.
    for (const DocumentType type : allCases()) {
        if (isRawValue(documentTypeTable.rawView(type)))
            return type;
    }
    return std::nullopt;
}

DocumentType DocumentType::fromStored(const std::optional<QString>& text)
{
    // Two cases end in the same default: no stored text at all, and a text that matches no row.
    return text ? fromRawValue(*text).value_or(DocumentType(standard)) : DocumentType(standard);
}

QString DocumentType::rawValue() const
{
    return documentTypeTable.rawValue(*this);
}

QString DocumentType::displayName() const
{
    return documentTypeTable.localizedName(*this);
}

QString DocumentType::shortName() const
{
    switch (m_value) {
    case standard:
        return QString();
    case cancellation:
        return LocalizedStrings::text(QStringLiteral("Storno"));
    case creditNote:
        return LocalizedStrings::text(QStringLiteral("Gutschrift"));
    case deposit:
        return LocalizedStrings::text(QStringLiteral("Abschlag"));
    case finalInvoice:
        return LocalizedStrings::text(QStringLiteral("Schlussrechnung"));
    case correction:
        return LocalizedStrings::text(QStringLiteral("Berichtigung"));
    }
    return QString();
}

bool DocumentType::isOrdinaryInvoice() const
{
    // referencesOriginalInvoice is the negation of this list, so a type that is not named here
    // counts as one that points at an original invoice.
    return m_value == standard || m_value == deposit || m_value == finalInvoice;
}

Result<DocumentType> DocumentType::fromJson(const QJsonValue& value)
{
    return documentTypeTable.decode(value, QStringLiteral("DocumentType"));
}
