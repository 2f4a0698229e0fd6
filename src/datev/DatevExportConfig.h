// A company's DATEV settings as one plain value, every missing or unusable stored value replaced
// by its fallback, with the checks of the settings before an export.
#pragma once

#include "datev/DatevAccountMapping.h"
#include "datev/DatevKontenrahmen.h"
#include "datev/DatevValidationIssue.h"

#include "store/Date.h"
#include "tax/Currency.h"

#include <QList>
#include <QString>

#include <optional>

class CompanyProfile;

struct DatevExportConfig
{
    QString beraterNumber;
    QString mandantNumber;
    // 1 to 12.
    int fiscalYearStartMonth = 1;
    DatevKontenrahmen kontenrahmen;
    // 4 to 8.
    int sachkontenLength = 4;
    bool festschreibung = false;
    DatevAccountMapping mapping;
    Currency currency = Currency::eur;
    bool enabled = false;

    // From the DATEV attributes of a main or additional company's profile; never fails.
    static DatevExportConfig fromProfile(const CompanyProfile& profile);

    // The first instant of the fiscal year that contains the date, in local time.
    Date fiscalYearStart(const Date& containing) const;

    // Appends the findings of the adviser and client numbers, the collective debtor, the revenue
    // rows and their BU keys, and the small-business and domestic reverse-charge accounts.
    void validate(DatevValidationIssues& issues) const;
    // The first two of those checks: adviser and client number, which every EXTF header carries.
    void validateNumbers(DatevValidationIssues& issues) const;

    // Between minLength and maxLength characters, each an ASCII digit; nothing is trimmed first.
    static bool isDigits(const QString& text, int minLength, int maxLength);
    // At least one character, each an ASCII digit: a usable debtor number.
    static bool isDigitsOnly(const QString& text);

    // ---- Reading the profile ----------------------------------------------------------------------
    static DatevKontenrahmen kontenrahmenOf(const CompanyProfile& profile);
    // None when the data is absent or unreadable.
    static std::optional<QList<DatevRateMappingEntry>> rateEntriesOf(const CompanyProfile& profile);
    static std::optional<QList<DatevRateMappingEntry>> depositEntriesOf(const CompanyProfile& profile);
    // The stored account length when it lies in 4 to 8, else 4.
    static int sachkontenLengthOf(const CompanyProfile& profile);
    // The stored collective debtor when present and not empty (not trimmed), else "1" and zeros.
    static QString sammeldebitorOf(const CompanyProfile& profile);
};
