// The preparation's period, selection and settings findings, the accounts it checks before writing,
// and which store changes count.
#include "DatevTestSupport.h"

#include "datev/DatevExportService.h"
#include "datev/DatevRateMappingEntry.h"

namespace {

// Keeps the order of the documents, so comparing the lists also checks the sorting.
QStringList numbersOf(const QList<Invoice*>& documents)
{
    QStringList numbers;
    for (const Invoice* document : documents)
        numbers.append(document->invoiceNumber());
    return numbers;
}

// Puts the severity in front of the message, B for blocking and W for a warning. A finding that
// changes its severity then fails the comparison even if its wording stays.
QStringList messagesOf(const DatevExportService::Preparation& preparation)
{
    QStringList messages;
    for (const DatevValidationIssue& issue : preparation.issues)
        messages.append(
            (issue.severity == DatevValidationIssue::Severity::block ? QStringLiteral("B ") : QStringLiteral("W "))
            + issue.message);
    return messages;
}

class DatevExportPeriodTest : public DatevStoreTest
{
protected:
    // Saves what the test has set up and then prepares for the main company. The save is checked
    // with EXPECT because the fatal ASSERT macros need a function that returns void.
    DatevExportService::Preparation prepare(const Date& from, const Date& to, bool corrections = true)
    {
        const Status saved = view().saveIfChanged();
        EXPECT_TRUE(saved.ok());
        return DatevExportService::prepare(from, to, corrections, CompanyScope::main(), view());
    }
};

TEST_F(DatevExportPeriodTest, NoProfileOneFindingAndNoConfiguration)
{
    // The hour of 15 is deliberate input: without a profile the start comes back as passed in, not
    // moved to the beginning of the day.
    const Date from = datevDay(2025, 3, 3, 15);
    const auto preparation = prepare(from, datevDay(2025, 3, 9));
    // The missing profile is the sole finding, so the checks that need settings do not add theirs.
    EXPECT_EQ(messagesOf(preparation), QStringList({ QStringLiteral("B Kein Unternehmensprofil vorhanden.") }));
    EXPECT_EQ(preparation.dateFrom, from);
    EXPECT_FALSE(preparation.config.has_value());
    // A preparation without a configuration cannot be exported.
    EXPECT_FALSE(DatevExportService::exportBatch(preparation, Date::now()).ok());
}

TEST_F(DatevExportPeriodTest, SwitchedOffSwissCompanyAndReversedPeriod)
{
    CompanyProfile* profile = company(QStringLiteral("CH"));
    profile->setDatevEnabled(false);
    const auto preparation = prepare(datevDay(2025, 2, 1), datevDay(2025, 1, 31));
    // The three findings are independent: one does not suppress the next, and their order is
    // fixed.
    EXPECT_EQ(messagesOf(preparation),
        QStringList({ QStringLiteral("B DATEV-Export ist nicht aktiviert."),
            QStringLiteral(
                "B DATEV-Export unterstützt nur EUR-Belege (Firmensitz Schweiz/CHF wird nicht unterstützt)."),
            QStringLiteral("B Das Von-Datum liegt nach dem Bis-Datum.") }));
    // With a profile the period is widened to whole days, even when it is reversed. The start is
    // midnight and the end is the last second of the closing day, here 31 January 23:59:59.
    EXPECT_EQ(preparation.dateFrom, datevDay(2025, 2, 1, 0));
    EXPECT_EQ(preparation.dateTo, datevDay(2025, 2, 1, 0).addingSeconds(-1));
}

TEST_F(DatevExportPeriodTest, FiscalYearBoundary)
{
    company()->setDatevFiscalYearStartMonth(7);
    const QString boundary = QStringLiteral("B Der Zeitraum überschreitet die Wirtschaftsjahr-Grenze. Bitte je "
                                            "Wirtschaftsjahr eine eigene Datei exportieren.");
    // With a year starting in July, June and July belong to different fiscal years.
    EXPECT_TRUE(messagesOf(prepare(datevDay(2025, 6, 1), datevDay(2025, 7, 31))).contains(boundary));
    // A full fiscal year is allowed although it spans two calendar years. The list is empty
    // altogether, so a period without documents raises no finding either.
    EXPECT_TRUE(messagesOf(prepare(datevDay(2025, 7, 1), datevDay(2026, 6, 30))).isEmpty());
}

TEST_F(DatevExportPeriodTest, SelectionByDocumentDateAndByPayment)
{
    company();
    // The pair RE-LAST and RE-AFTER lies one minute apart on the two sides of the month's end.
    invoice(QStringLiteral("RE-LAST"), datevDay(2025, 3, 31, 23, 59), { { 10, 0.19 } });
    invoice(QStringLiteral("RE-AFTER"), datevDay(2025, 4, 1, 0, 0), { { 10, 0.19 } });
    invoice(QStringLiteral("RE-FIRST"), datevDay(2025, 3, 1, 0, 0), { { 10, 0.19 } });
    // This draft and the next three invoices are dated in March but must stay out: one has no
    // number, one is trashed and one is of the type "correction". The last stays out even when
    // corrections are asked for.
    invoice(QStringLiteral("RE-DRAFT"), datevDay(2025, 3, 2), { { 10, 0.19 } })->setStatusRaw(QStringLiteral("draft"));
    invoice(QString(), datevDay(2025, 3, 2), { { 10, 0.19 } });
    invoice(QStringLiteral("RE-TRASH"), datevDay(2025, 3, 2), { { 10, 0.19 } })->setTrashedAt(datevDay(2025, 3, 3));
    invoice(QStringLiteral("RB-1"), datevDay(2025, 3, 2), { { 10, 0.19 } }, nullptr, QStringLiteral("correction"));
    invoice(QStringLiteral("GS-1"), datevDay(2025, 3, 3), { { -10, 0.19 } }, nullptr, QStringLiteral("creditNote"));
    // A deposit is selected by the date of its payment, not by its own. This one is dated in March
    // and belongs to April.
    Invoice* paidInApril = invoice(
        QStringLiteral("AR-APRIL"), datevDay(2025, 3, 10), { { 100, 0.19 } }, nullptr, QStringLiteral("deposit"));
    payment(paidInApril, 119, datevDay(2025, 4, 2));
    invoice(QStringLiteral("AR-OPEN"), datevDay(2025, 3, 11), { { 100, 0.19 } }, nullptr, QStringLiteral("deposit"));
    // One payment in the period is enough: the February payment does not count for March, the
    // second one does.
    Invoice* partial = invoice(
        QStringLiteral("AR-PART"), datevDay(2025, 2, 10), { { 100, 0.19 } }, nullptr, QStringLiteral("deposit"));
    payment(partial, 50, datevDay(2025, 2, 20));
    payment(partial, 69, datevDay(2025, 3, 20));
    Invoice* marked = invoice(
        QStringLiteral("AR-MARK"), datevDay(2025, 1, 10), { { 100, 0.19 } }, nullptr, QStringLiteral("deposit"));
    // A paid date without any payment record also makes a deposit count as paid, on that date.
    marked->setPaidDate(datevDay(2025, 3, 15));
    ASSERT_SAVED(view());

    // fetchDocuments takes the end as exclusive, so March runs up to midnight of 1 April. This
    // differs from the dateTo of a preparation, which is the last second of the period.
    const Date march = datevDay(2025, 3, 1, 0);
    const Date april = datevDay(2025, 4, 1, 0);
    // Sorted by document date, not by payment or insertion: AR-MARK of 10 January comes first
    // although it was paid on 15 March.
    EXPECT_EQ(numbersOf(DatevExportService::fetchDocuments(march, april, true, CompanyScope::main(), view())),
        QStringList({ QStringLiteral("AR-MARK"), QStringLiteral("AR-PART"), QStringLiteral("RE-FIRST"),
            QStringLiteral("GS-1"), QStringLiteral("RE-LAST") }));
    // Without corrections the credit note drops out and the rest keeps its order.
    EXPECT_EQ(numbersOf(DatevExportService::fetchDocuments(march, april, false, CompanyScope::main(), view())),
        QStringList({ QStringLiteral("AR-MARK"), QStringLiteral("AR-PART"), QStringLiteral("RE-FIRST"),
            QStringLiteral("RE-LAST") }));
    EXPECT_EQ(numbersOf(DatevExportService::fetchDocuments(
                  april, datevDay(2025, 5, 1, 0), true, CompanyScope::main(), view())),
        QStringList({ QStringLiteral("AR-APRIL"), QStringLiteral("RE-AFTER") }));
    // AR-APRIL is dated in March as well but is not listed, because it has a payment, even if a
    // later one.
    EXPECT_EQ(DatevExportService::unpaidDepositNumbers(march, april, CompanyScope::main(), view()),
        QStringList({ QStringLiteral("AR-OPEN") }));
    // Names the credit note that the selection without corrections leaves out.
    EXPECT_EQ(DatevExportService::excludedCreditNumbers(march, april, CompanyScope::main(), view()),
        QStringList({ QStringLiteral("GS-1") }));
}

TEST_F(DatevExportPeriodTest, EveryAccountTheFileCarriesIsCheckedBeforeWriting)
{
    CompanyProfile* profile = company();
    QList<DatevRateMappingEntry> deposits = DatevRateMappingEntry::defaultDepositEntries(DatevKontenrahmen::skr03);
    // A semicolon inside an account would shift the columns behind it, since accounts are written
    // without quotes.
    deposits[0].revenueAccount = QStringLiteral("17;18");
    profile->setDatevDepositMappingData(DatevRateMappingEntry::encodeList(deposits));
    QList<DatevRateMappingEntry> revenue = DatevRateMappingEntry::defaultRevenueEntries(DatevKontenrahmen::skr03);
    // The automatic flag is switched off and a key with a line break is entered, so that the key
    // itself comes under the check.
    revenue[1].isAutomatik = false;
    revenue[1].buKey = QStringLiteral("2\r\n");
    profile->setDatevAccountMappingData(DatevRateMappingEntry::encodeList(revenue));
    profile->setDatevFlatRateBeverageAccount(QStringLiteral("41A5"));
    // The documents are needed because they bring the altered settings into the batch: a paid
    // deposit, an invoice at 7 % and a flat-rate invoice with a 19 % line.
    Invoice* deposit
        = invoice(QStringLiteral("AR-1"), datevDay(2025, 3, 10), { { 100, 0.19 } }, nullptr, QStringLiteral("deposit"));
    payment(deposit, 119, datevDay(2025, 3, 12));
    invoice(QStringLiteral("RE-7"), datevDay(2025, 3, 11), { { 100, 0.07 } });
    invoice(QStringLiteral("LW-1"), datevDay(2025, 3, 12), { { 10, 0.19 } })
        ->setFlatRateSchemeRaw(QStringLiteral("de.24"));

    const auto preparation = prepare(datevDay(2025, 3, 1), datevDay(2025, 3, 31));
    const QStringList messages = messagesOf(preparation);
    EXPECT_TRUE(
        messages.contains(QStringLiteral("B Das Konto „17;18“ ist keine Kontonummer (1–9 Ziffern) und kann nicht "
                                         "gebucht werden. Bitte die DATEV-Einstellungen prüfen.")))
        << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        messages.contains(QStringLiteral("B Das Konto „41A5“ ist keine Kontonummer (1–9 Ziffern) und kann nicht "
                                         "gebucht werden. Bitte die DATEV-Einstellungen prüfen.")));
    // The message repeats the key exactly as entered, including the line break.
    EXPECT_TRUE(
        messages.contains(QStringLiteral("B Der BU-Schlüssel „2\r\n“ ist ungültig (nur Ziffern, max. 4 Stellen). "
                                         "Bitte die DATEV-Einstellungen prüfen.")));
    // Each of the values above raises a blocking finding, so no file is produced.
    EXPECT_FALSE(DatevExportService::exportBatch(preparation, Date::now()).ok());
}

TEST_F(DatevExportPeriodTest, RelevantChanges)
{
    ObjectChanges none;
    EXPECT_FALSE(DatevExportService::isRelevantChange(none));
    auto* other = view().insert<AdditionalCompany>();
    ObjectChanges additional;
    // Whether a change counts is decided by the type of the object. The test goes through the
    // updated, deleted and refreshed lists in turn, and an expense in the updated list does not
    // count.
    additional.updated.append(other);
    EXPECT_TRUE(DatevExportService::isRelevantChange(additional));
    ObjectChanges unrelated;
    unrelated.updated.append(view().insert<Expense>());
    EXPECT_FALSE(DatevExportService::isRelevantChange(unrelated));
    ObjectChanges payments;
    payments.deleted.append(view().insert<InvoicePayment>());
    EXPECT_TRUE(DatevExportService::isRelevantChange(payments));
    ObjectChanges clients;
    clients.refreshed.append(view().insert<Client>());
    EXPECT_TRUE(DatevExportService::isRelevantChange(clients));
}

} // namespace

namespace {

TEST_F(DatevExportPeriodTest, DuplicateNumbersOfTheCompanyOnly)
{
    company();
    auto* other = view().insert<AdditionalCompany>();
    Invoice* own = invoice(QStringLiteral("RE-1"), datevDay(2025, 3, 2), { { 10, 0.19 } });
    Invoice* foreign = invoice(QStringLiteral("RE-1"), datevDay(2025, 3, 2), { { 10, 0.19 } });
    // The same number in another company is no duplicate.
    foreign->setCompanyID(other->id());
    invoice(QStringLiteral("RE-2"), datevDay(2025, 3, 3), { { 10, 0.19 } })->setCompanyID(other->id());
    // A year older than the RE-2 before it and still a duplicate: the search is not bound to a
    // period.
    invoice(QStringLiteral("RE-2"), datevDay(2024, 3, 3), { { 10, 0.19 } })->setCompanyID(other->id());
    // Despite its name this variable holds the issued invoice; the draft with the same number is
    // the next one, and it does not count.
    Invoice* draft = invoice(QStringLiteral("RE-3"), datevDay(2025, 3, 3), { { 10, 0.19 } });
    invoice(QStringLiteral("RE-3"), datevDay(2025, 3, 4), { { 10, 0.19 } })->setStatusRaw(QStringLiteral("draft"));
    ASSERT_SAVED(view());
    const QStringList selected = { own->invoiceNumber(), QStringLiteral("RE-2"), draft->invoiceNumber() };
    // Each of the three numbers occurs twice in the store, yet none occurs twice among the main
    // company's issued documents.
    EXPECT_TRUE(DatevExportService::duplicateNumbers(selected, CompanyScope::main(), view()).isEmpty());
    EXPECT_EQ(DatevExportService::duplicateNumbers(selected, CompanyScope::additional(other->id()), view()),
        QStringList({ QStringLiteral("RE-2") }));
    // Unsaved changes count too.
    invoice(QStringLiteral("RE-1"), datevDay(2025, 3, 5), { { 10, 0.19 } });
    // The RE-1 just added has not been saved, but together with the company's own one it already
    // makes two.
    EXPECT_EQ(DatevExportService::duplicateNumbers(selected, CompanyScope::main(), view()),
        QStringList({ QStringLiteral("RE-1") }));
}

TEST_F(DatevExportPeriodTest, NumbersStoredTwiceByTheCompanyAreFoundInTheStore)
{
    company();
    auto* other = view().insert<AdditionalCompany>();
    invoice(QStringLiteral("RE-5"), datevDay(2025, 3, 2), { { 10, 0.19 } });
    invoice(QStringLiteral("RE-5"), datevDay(2024, 11, 2), { { 10, 0.19 } });
    // Stored three times, but once by the company as an issued document.
    invoice(QStringLiteral("RE-6"), datevDay(2025, 3, 3), { { 10, 0.19 } });
    invoice(QStringLiteral("RE-6"), datevDay(2025, 3, 4), { { 10, 0.19 } })->setStatusRaw(QStringLiteral("draft"));
    invoice(QStringLiteral("RE-6"), datevDay(2025, 3, 5), { { 10, 0.19 } })->setCompanyID(other->id());
    invoice(QStringLiteral("RE-7"), datevDay(2025, 3, 6), { { 10, 0.19 } });
    ASSERT_SAVED(view());
    // Makes sure nothing is pending, so the answer below comes from saved data and not from
    // unsaved edits as in the previous test.
    ASSERT_FALSE(view().hasChanges());
    // RE-9 is not stored at all and must simply be missing from the result.
    const QStringList selected
        = { QStringLiteral("RE-7"), QStringLiteral("RE-6"), QStringLiteral("RE-5"), QStringLiteral("RE-9") };
    EXPECT_EQ(DatevExportService::duplicateNumbers(selected, CompanyScope::main(), view()),
        QStringList({ QStringLiteral("RE-5") }));
    // Of these numbers the other company holds RE-6 alone, and that once.
    EXPECT_TRUE(DatevExportService::duplicateNumbers(selected, CompanyScope::additional(other->id()), view()).isEmpty());
}

} // namespace
