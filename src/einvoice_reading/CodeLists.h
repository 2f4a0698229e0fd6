// Short German names of the EN 16931 codes a received e-invoice carries.
#pragma once

#include <QString>

#include <optional>

// Only the codes that matter to small businesses in Germany and its neighbours. Codes are compared
// exactly as written: case-sensitive, blanks kept.
class CodeLists
{
public:
    // UNTDID 1001; absent for another code.
    static std::optional<QString> documentTypeName(const QString& code);
    // UNTDID 4461; "Zahlungsart <code>" for another code.
    static QString paymentMeansName(const QString& code);
    // UN/ECE Rec. 20 and 21; the code itself for another one, "" for none.
    static QString unitName(const std::optional<QString>& code);
    // ISO 6523 and electronic-address schemes; absent for another code or none.
    static std::optional<QString> identifierSchemeName(const std::optional<QString>& code);
    // UNTDID 4451; absent for another code.
    static std::optional<QString> noteSubjectName(const QString& code);
    // VATEX; absent for another code.
    static std::optional<QString> exemptionReasonName(const QString& code);
    // UNCL 5305; "Kategorie <code>" for another code.
    static QString vatCategoryName(const QString& code);
    // The German name from ICU; the code itself when ICU knows none, absent for none or "".
    static std::optional<QString> countryName(const std::optional<QString>& code);
};
