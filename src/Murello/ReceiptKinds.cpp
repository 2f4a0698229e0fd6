// Raw texts of the reading's enumerations.
#include "Murello/ReceiptKinds.h"

#include <QHashFunctions>

#include <array>
#include <utility>

namespace Murello {

namespace {

// Turns enumerators into texts and back through one table for each enumeration, so both directions
// agree. A rawValue overload hands its table to nameOf, and the kindFromRaw specialization for the
// same type hands that table to lookUp. Both scan from the first row and stop at the first match,
// so a kind or text entered twice would answer with its earlier row. A new enumerator needs its
// own row and a larger array size.
template <typename Kind, size_t N>
std::optional<Kind> lookUp(const std::array<std::pair<Kind, const char16_t *>, N> &table, const QString &raw)
{
    for (const auto &[kind, text] : table) {
        if (raw == QStringView(text))
            return kind;
    }
    return std::nullopt;
}

template <typename Kind, size_t N>
QString nameOf(const std::array<std::pair<Kind, const char16_t *>, N> &table, Kind kind)
{
    for (const auto &[candidate, text] : table) {
        if (candidate == kind)
            return QString::fromUtf16(text);
    }
    // A value without a row gives a null string, which lookUp turns into nullopt, as no row has an
    // empty text.
    return QString();
}

// The size must equal the number of rows: a smaller one does not compile, a larger one adds
// entries with a zero kind and a null text.
const std::array<std::pair<ReceiptTextSource, const char16_t *>, 3> sourceNames {
    { { ReceiptTextSource::pdfText, u"pdfText" }, { ReceiptTextSource::ocr, u"ocr" },
        { ReceiptTextSource::mixed, u"mixed" } }
};
const std::array<std::pair<ReceiptDocumentKind, const char16_t *>, 3> documentKindNames {
    { { ReceiptDocumentKind::invoice, u"invoice" }, { ReceiptDocumentKind::creditNote, u"creditNote" },
        { ReceiptDocumentKind::receipt, u"receipt" } }
};
const std::array<std::pair<ReceiptPaymentMethod, const char16_t *>, 5> paymentMethodNames {
    { { ReceiptPaymentMethod::bankTransfer, u"bankTransfer" }, { ReceiptPaymentMethod::directDebit, u"directDebit" },
        { ReceiptPaymentMethod::card, u"card" }, { ReceiptPaymentMethod::cash, u"cash" },
        { ReceiptPaymentMethod::paypal, u"paypal" } }
};
const std::array<std::pair<ReceiptTaxHint, const char16_t *>, 3> taxHintNames {
    { { ReceiptTaxHint::reverseCharge, u"reverseCharge" }, { ReceiptTaxHint::intraCommunity, u"intraCommunity" },
        { ReceiptTaxHint::smallBusiness, u"smallBusiness" } }
};
const std::array<std::pair<ReceiptPaymentCodeKind, const char16_t *>, 2> codeKindNames {
    { { ReceiptPaymentCodeKind::epc, u"epc" }, { ReceiptPaymentCodeKind::swissQRBill, u"swissQRBill" } }
};

} // namespace

QString rawValue(ReceiptTextSource source)
{
    return nameOf(sourceNames, source);
}
QString rawValue(ReceiptDocumentKind kind)
{
    return nameOf(documentKindNames, kind);
}
QString rawValue(ReceiptPaymentMethod method)
{
    return nameOf(paymentMethodNames, method);
}
QString rawValue(ReceiptTaxHint hint)
{
    return nameOf(taxHintNames, hint);
}
QString rawValue(ReceiptPaymentCodeKind kind)
{
    return nameOf(codeKindNames, kind);
}

// The kind appears in the return type alone, so a caller has to name it, as in
// kindFromRaw<ReceiptTextSource>(raw).
template <> std::optional<ReceiptTextSource> kindFromRaw(const QString &raw)
{
    return lookUp(sourceNames, raw);
}
template <> std::optional<ReceiptDocumentKind> kindFromRaw(const QString &raw)
{
    return lookUp(documentKindNames, raw);
}
// "cash" passes three rows and matches the fourth; "invoice" gives nullopt, because other
// enumerations' tables are not searched.
template <> std::optional<ReceiptPaymentMethod> kindFromRaw(const QString &raw)
{
    return lookUp(paymentMethodNames, raw);
}
template <> std::optional<ReceiptTaxHint> kindFromRaw(const QString &raw)
{
    return lookUp(taxHintNames, raw);
}
template <> std::optional<ReceiptPaymentCodeKind> kindFromRaw(const QString &raw)
{
    return lookUp(codeKindNames, raw);
}

// Equal evidence must hash equally, so a field may enter here only if equality compares it too.
size_t qHash(const ReceiptEvidence &evidence, size_t seed)
{
    return qHashMulti(seed, evidence.page, evidence.box);
}

} // namespace Murello
