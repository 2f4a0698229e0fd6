// The form of the DATEV settings screen: the company's DATEV attributes as editable values, loaded
// with their fallbacks, compared with what was loaded, and written back to the profile they came
// from; with the rate tables' actions and the numbering of clients without a debtor number.
#pragma once

#include "datev/DatevKontenrahmen.h"
#include "datev/DatevRateMappingEntry.h"
#include "datev/DatevSupplyAccounts.h"

#include "company/scope/CompanyScope.h"
#include "model/IdentifierChecks.h"
#include "store/Date.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <optional>

class CompanyProfile;
class ObjectContext;

class DatevSettingsForm
{
public:
    // ---- Values ---------------------------------------------------------------------------------
    bool enabled = false;
    QString beraterNumber;
    QString mandantNumber;
    int fiscalYearStartMonth = 1;
    DatevKontenrahmen kontenrahmen = DatevKontenrahmen::skr03;
    int sachkontenLength = 4;
    QString sammeldebitor;
    QString kleinunternehmerAccount;
    QString reverseChargeAccount;
    QString reverseChargeEUAccount;
    QString notTaxableAccount;
    QString flatRateAccount;
    QString flatRateBeverageAccount;
    DatevSupplyAccounts supplyAccounts { QStringLiteral("8125"), QStringLiteral("8120"), QStringLiteral("8199"),
        QStringLiteral("8197") };
    bool festschreibung = false;
    QList<DatevRateMappingEntry> rateEntries;
    QList<DatevRateMappingEntry> depositEntries;

    // Not part of the comparison.
    QString newRateText;
    int missingDebitorCount = 0;
    std::optional<int> lastAssignedCount;

    // ---- Loading and changes --------------------------------------------------------------------
    // Fills the form from the profile with the fallbacks of missing values, remembers which profile it
    // was, counts its clients without a debtor number and takes the loaded snapshot. Without a profile
    // the form keeps its initial values (and the snapshot is taken of them).
    void load(const CompanyProfile* profile, ObjectContext& context);
    // The 17 compared values by name.
    QVariantMap snapshot() const;
    bool hasChanges() const { return m_loadedSnapshot && *m_loadedSnapshot != snapshot(); }
    bool isLoaded() const { return m_loadedSnapshot.has_value(); }
    // The profile of the company the form was loaded from; null without one.
    CompanyProfile* loadedProfile(ObjectContext& context) const;

    // ---- Accounts -------------------------------------------------------------------------------
    // The chart picker moved to the chart: values that still hold the other chart's default (or are
    // empty) take this chart's; rows the user left alone take this chart's row values.
    void applyChartDefaults(DatevKontenrahmen chart);
    // Every account of the chart's table, the rows and the collective debtor, whatever they held.
    void restoreStandardAccounts();
    // "1" and as many zeros as the account length, read within 4 to 8.
    static QString defaultSammeldebitor(int sachkontenLength);
    // Whether the flat-rate accounts are offered: the company applies the scheme or an account is kept.
    bool showsFlatRateAccounts(const CompanyProfile* profile) const;

    // ---- Rate rows ------------------------------------------------------------------------------
    // The rate of the add field: a number of 0 to 100 ("," or "." as separator, nothing around it)
    // that no revenue row holds yet, as a fraction.
    std::optional<double> parsedNewRate() const;
    // Adds a row for parsedNewRate(), keeps the rows highest rate first and empties the field.
    bool addRate();
    void removeRate(const QUuid& id);
    // The row with the id, looked up afresh on every call; null when it was removed.
    static DatevRateMappingEntry* row(QList<DatevRateMappingEntry>& rows, const QUuid& id);
    // "Erlöse 19 %", "Erlöse 5,5 %".
    static QString rateTitle(double rate);
    // Digits only, at most four; none when nothing remains ("3a" → "3", "12345" → "1234").
    static std::optional<QString> filteredTaxKey(const QString& text);
    // "Januar" … "Dezember".
    static QString monthName(int month);

    // ---- Identifiers -------------------------------------------------------------------------------
    // The adviser and client numbers for the checks every form shares; both refuse a save when wrong.
    QList<IdentifierChecks::Field> identifierFields() const;

    // ---- Storing --------------------------------------------------------------------------------
    // Writes every value to the profile (texts trimmed of blanks, empty ones as none; the rows as they
    // stand) and sets its `updatedAt`. Does not save.
    void apply(CompanyProfile& profile, const Date& now) const;
    // Writes the form to the profile it was loaded from and saves the context. A failure rolls the
    // context back, is logged and told in the alert "Speichern fehlgeschlagen"; the form keeps its
    // input and stays changed. False without a loaded profile, on failure, or while an identifier is
    // refused (nothing is written then; the screen says why).
    bool save(ObjectContext& context, const Date& now = Date::now());
    // Numbers the loaded profile's clients without a debtor number and saves at once; a failure takes
    // every number of the run back and is told in the alert. The count of numbers given, or none when
    // nothing could be stored.
    std::optional<int> assignDebtorNumbers(ObjectContext& context);

private:
    // The company of the loaded profile: saving writes there, whichever company is active by then.
    std::optional<CompanyScope> m_company;
    std::optional<QVariantMap> m_loadedSnapshot;
};
