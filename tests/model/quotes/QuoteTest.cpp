// The quote entity: insert defaults, states, expiry, texts, references, lookups and status changes.
#include "TaxValuesTestSupport.h"

#include "company/scope/CompanyScope.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/VATExemptionReason.h"

#include <gtest/gtest.h>

namespace {

// Noon lies hours from either midnight, so a case that cares about the calendar day alone does not
// hinge on the clock.
Date localNoon(int year, int month, int day)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0), Qt::LocalTime));
}

// Hour and minute are free here for the cases at the edges of a day, such as 23:59 or 00:01; the
// seconds are zero.
Date localTime(int year, int month, int day, int hour, int minute)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

// The helpers insert into the context that view() returns and do not save. A test that needs the
// stored state calls ASSERT_SAVED itself after the last change it wants stored.
class QuoteTest : public TaxValuesTest
{
protected:
    // The link is made from the line's side with setQuote(). The tests then find the line through
    // the quote without a save in between.
    QuoteLineItem* addLine(Quote* quote, int position, const QString& itemType = QStringLiteral("standard"))
    {
        auto* line = view().insert<QuoteLineItem>();
        line->setPosition(position);
        line->setItemType(itemType);
        line->setQuote(quote);
        return line;
    }

    // The status is written raw, so the transition table plays no part and a row may hold "draft"
    // or an unreadable text despite the helper's name. A quote without a company belongs to
    // CompanyScope::main() in the lookups below.
    Quote* issuedQuote(const QString& number, const QString& status, const std::optional<QUuid>& company = {})
    {
        auto* quote = view().insert<Quote>();
        quote->setQuoteNumber(number);
        quote->setStatusRaw(status);
        quote->setCompanyID(company);
        return quote;
    }
};

} // namespace

// insert() alone must supply these defaults, as nothing is set by hand. Other tests build on them:
// they take a fresh quote to be a draft under regular taxation with net entry and a fixed
// discount.
TEST_F(QuoteTest, NewQuoteIsADraftValidForThirtyCalendarDays)
{
    auto* quote = view().insert<Quote>();
    EXPECT_EQ(quote->status(), QuoteStatus::draft);
    EXPECT_TRUE(quote->quoteNumber().isEmpty());
    EXPECT_EQ(quote->taxModeRaw(), QStringLiteral("regular"));
    EXPECT_FALSE(quote->discountIsPercentage());
    EXPECT_EQ(quote->grossTotal(), 0.0);
    // Both sides are reduced to local days because validity counts days, not hours: a quote dated
    // 1 March is valid until 31 March.
    EXPECT_EQ(quote->validUntilDate().localDay(), quote->quoteDate().localDay().addDays(30));
    // Both stamps are set during the same insert and may be equal, so the check is "not earlier"
    // rather than "later".
    EXPECT_GE(quote->updatedAt(), quote->createdAt());

    auto* line = view().insert<QuoteLineItem>();
    // A line starts with a percentage discount while its quote starts with a fixed one, so code
    // that sets a discount value should set the kind with it.
    EXPECT_TRUE(line->discountIsPercentage());
    EXPECT_EQ(line->vatRate(), 0.19);
    EXPECT_EQ(line->unit(), QStringLiteral("Stück"));
    EXPECT_FALSE(line->notOrdered());
}

TEST_F(QuoteTest, ValidityAddsCalendarDaysNotAMonth)
{
    // The insert hook dates the quote now; the same rule applied to 31 January lands in March.
    EXPECT_EQ(localNoon(2025, 1, 31).addingDays(30).localDay(), QDate(2025, 3, 2));
    // The leap day makes the difference: 29 days lead to 29 February and the 30th to 1 March, a
    // day earlier than in 2025. A month step cut off at the month's end would stay in February in
    // both years.
    EXPECT_EQ(localNoon(2024, 1, 31).addingDays(30).localDay(), QDate(2024, 3, 1));
}

// Restoring must not apply the insert defaults. Otherwise a restored quote would gain a fresh
// validity date or a tax mode that its source never had.
TEST_F(QuoteTest, RestoredQuoteKeepsItsValuesIncludingAnEmptyStatus)
{
    const QUuid id = QUuid::createUuid();
    // The map carries just the id and the status. What it leaves out stays unset, unlike with
    // insert<Quote>(), which fills in the defaults.
    auto* quote = static_cast<Quote*>(view().insertObject(Quote::entityDescription(),
        { { QStringLiteral("id"), QVariant::fromValue(id) }, { QStringLiteral("statusRaw"), QString() } }));
    EXPECT_EQ(quote->id(), id);
    EXPECT_EQ(quote->statusRaw(), QString());
    EXPECT_FALSE(quote->status().has_value());
    // Reading by property name tells whether a value is stored at all, which is the point here:
    // neither property was in the map.
    EXPECT_FALSE(quote->value(u"validUntilDate").isValid());
    EXPECT_FALSE(quote->value(u"taxModeRaw").isValid());
}

// The placeholder stands in for an empty number alone. A number of one space is shown as it is,
// without the trimming that the purchase order and contract references get.
TEST_F(QuoteTest, DisplayNumberKeepsABlankNumber)
{
    auto* quote = view().insert<Quote>();
    EXPECT_EQ(quote->displayNumber(), QStringLiteral("Nr. folgt"));
    quote->setQuoteNumber(QStringLiteral(" "));
    EXPECT_EQ(quote->displayNumber(), QStringLiteral(" "));
    quote->setQuoteNumber(QStringLiteral("AN-2025-001"));
    EXPECT_EQ(quote->displayNumber(), QStringLiteral("AN-2025-001"));
}

// The flags are derived from other fields and not stored themselves. A trash date or an invoice id
// is enough to raise one; the random id here belongs to no invoice, and the quote still counts as
// converted.
TEST_F(QuoteTest, StateFlags)
{
    auto* quote = view().insert<Quote>();
    EXPECT_FALSE(quote->isTrashed());
    EXPECT_FALSE(quote->isConverted());
    EXPECT_FALSE(quote->hasOrderConfirmation());
    quote->setTrashedAt(Date::now());
    quote->setConvertedToInvoiceID(QUuid::createUuid());
    EXPECT_TRUE(quote->isTrashed());
    EXPECT_TRUE(quote->isConverted());

    // An empty number counts as no confirmation, just like a missing one.
    quote->setOrderConfirmationNumber(QString());
    EXPECT_FALSE(quote->hasOrderConfirmation());
    quote->setOrderConfirmationNumber(QStringLiteral("AB-1"));
    EXPECT_TRUE(quote->hasOrderConfirmation());
    // The number is cleared first, so the archive data must raise the flag on its own. Either of
    // the two is enough.
    quote->setOrderConfirmationNumber(std::nullopt);
    quote->setOrderConfirmationArchiveData(QByteArray("bplist00"));
    EXPECT_TRUE(quote->hasOrderConfirmation());
}

// Expiry compares local calendar days, not instants. Valid until 10 June 23:30 and asked at 11
// June 00:00, the quote has expired after half an hour; valid until 10 June noon and asked at
// 23:59, it has not after almost twelve.
TEST_F(QuoteTest, ASentQuoteIsValidOnItsLastLocalDay)
{
    struct Case
    {
        // Raw text instead of a QuoteStatus lets a row hold "Sent", which differs from the real
        // value in case alone and therefore does not expire.
        const char* status;
        Date validUntil;
        Date on;
        bool expired;
    };
    const Case cases[] = {
        // Valid through its last day, whatever the time of day on either side.
        { "sent", localNoon(2025, 6, 10), localTime(2025, 6, 10, 23, 59), false },
        { "sent", localTime(2025, 6, 10, 23, 30), localTime(2025, 6, 10, 0, 1), false },
        { "sent", localTime(2025, 6, 10, 23, 30), localTime(2025, 6, 11, 0, 0), true },
        { "sent", localNoon(2025, 6, 10), localNoon(2025, 7, 1), true },
        { "sent", localNoon(2025, 6, 10), localNoon(2025, 6, 9), false },
        // Only a stored "sent" expires.
        { "draft", localNoon(2025, 6, 10), localNoon(2025, 7, 1), false },
        { "accepted", localNoon(2025, 6, 10), localNoon(2025, 7, 1), false },
        { "rejected", localNoon(2025, 6, 10), localNoon(2025, 7, 1), false },
        { "expired", localNoon(2025, 6, 10), localNoon(2025, 7, 1), false },
        { "Sent", localNoon(2025, 6, 10), localNoon(2025, 7, 1), false },
    };
    // One quote serves all rows. Each row sets both the status and the date, so nothing carries
    // over from the row before.
    auto* quote = view().insert<Quote>();
    for (const Case& c : cases) {
        quote->setStatusRaw(QString::fromLatin1(c.status));
        quote->setValidUntilDate(c.validUntil);
        EXPECT_EQ(quote->isExpired(c.on), c.expired)
            << c.status << " " << qPrintable(c.validUntil.toLocalDateTime().toString(Qt::ISODate)) << " on "
            << qPrintable(c.on.toLocalDateTime().toString(Qt::ISODate));
    }
}

TEST_F(QuoteTest, TodayAndTomorrow)
{
    auto* quote = view().insert<Quote>();
    quote->setStatusRaw(QStringLiteral("sent"));
    quote->setValidUntilDate(Date::now());
    // This second reading of the clock is normally later than the stored one, so a comparison of
    // instants would already report the quote as expired.
    EXPECT_FALSE(quote->isExpired(Date::now()));
    EXPECT_TRUE(quote->isExpired(Date::now().addingDays(1)));
}

// The note needs three things at once: a tax mode read as regular, a line of type "standard" with
// category E, and a stored exemption text. The steps below take away one at a time.
TEST_F(QuoteTest, ExemptionNoteNeedsAStandardExemptLineUnderRegularTaxation)
{
    auto* quote = view().insert<Quote>();
    quote->setVatExemptionRaw(QStringLiteral("Steuerfrei nach eigener Regel"));
    // Each of the first two lines meets half of the condition: the text line has category E but
    // the wrong type, the standard line has the right type but category Z.
    auto* text = addLine(quote, 0, QStringLiteral("text"));
    text->setVatCategoryRaw(QStringLiteral("E"));
    auto* zeroRated = addLine(quote, 1);
    zeroRated->setVatCategoryRaw(QStringLiteral("Z"));
    EXPECT_FALSE(quote->hasTaxExemptLines());
    // The exemption text is already stored, so the missing note is due to the lines alone.
    EXPECT_EQ(quote->exemptionNoteText(DocumentLanguage::english), std::nullopt);

    auto* exempt = addLine(quote, 2);
    exempt->setVatCategoryRaw(QStringLiteral("E"));
    EXPECT_TRUE(quote->hasTaxExemptLines());
    // A free text comes back as stored in every language.
    for (DocumentLanguage language : DocumentLanguage::allCases())
        EXPECT_EQ(quote->exemptionNoteText(language), QStringLiteral("Steuerfrei nach eigener Regel"));

    // An unreadable mode is treated as regular taxation, so the exempt line still counts.
    quote->setTaxModeRaw(QStringLiteral("unknownMode"));
    EXPECT_TRUE(quote->hasTaxExemptLines());
    quote->setTaxMode(TaxMode::kleinunternehmer);
    EXPECT_EQ(quote->taxModeRaw(), QStringLiteral("kleinunternehmer"));
    // The exempt line is still there; the tax mode alone switches the result.
    EXPECT_FALSE(quote->hasTaxExemptLines());
    EXPECT_EQ(quote->exemptionNoteText(std::nullopt), std::nullopt);

    // Mode and line qualify again, which leaves the missing text as the one reason for having no
    // note.
    quote->setTaxMode(TaxMode::regular);
    quote->setVatExemptionRaw(std::nullopt);
    EXPECT_EQ(quote->exemptionNoteText(std::nullopt), std::nullopt);
}

// A stored raw value that matches a preset is replaced by that reason's legal text in the
// requested language, whereas free text is returned untouched.
TEST_F(QuoteTest, PresetExemptionIsTheReasonsLegalTextInTheLanguage)
{
    auto* quote = view().insert<Quote>();
    addLine(quote, 0)->setVatCategoryRaw(QStringLiteral("E"));
    // Taking the first case keeps the test independent of which reasons exist. The list must not
    // be empty.
    const VATExemptionReason reason = VATExemptionReason::allCases().first();
    quote->setVatExemptionRaw(reason.rawValue());
    // The expected value runs through the same localisation call, so this pins which text is
    // chosen and not its wording.
    EXPECT_EQ(quote->exemptionNoteText(DocumentLanguage::french),
        DocumentLanguage::localizedString(reason.legalText(), DocumentLanguage::french));
}

// Spaces, tabs and line breaks are dropped at both ends, and a reference with nothing left counts
// as missing. The space inside "PO 4711" stays.
TEST_F(QuoteTest, ReferencesAreTrimmed)
{
    auto* quote = view().insert<Quote>();
    EXPECT_EQ(quote->purchaseOrderReferenceText(), std::nullopt);
    quote->setPurchaseOrderReference(QStringLiteral(" \n\t "));
    EXPECT_EQ(quote->purchaseOrderReferenceText(), std::nullopt);
    quote->setPurchaseOrderReference(QStringLiteral("  PO 4711\n"));
    EXPECT_EQ(quote->purchaseOrderReferenceText(), QStringLiteral("PO 4711"));
    quote->setContractReference(QStringLiteral("\nV-12 "));
    EXPECT_EQ(quote->contractReferenceText(), QStringLiteral("V-12"));
}

// The quote's own reference wins. Failing that, the invoices made from it are searched from the
// newest back, passing over trashed ones and blank references. Here 4000 is trashed and 3000 is
// blank, so 2000 supplies " V-new ", which is trimmed, and 1000 is not used.
TEST_F(QuoteTest, InheritedContractReferenceComesFromTheNewestLiveInvoice)
{
    auto* quote = view().insert<Quote>();
    auto invoiceWith = [&](const QString& reference, double createdAt, bool trashed) {
        auto* invoice = view().insert<Invoice>();
        invoice->setSourceQuoteID(quote->id());
        invoice->setContractReference(reference);
        // Explicit stamps fix the age of each invoice. They differ from the order of insertion, so
        // a search that merely took the last or first one inserted could not be told right by
        // chance from the dates alone.
        invoice->setCreatedAt(Date(createdAt));
        if (trashed)
            invoice->setTrashedAt(Date::now());
        return invoice;
    };
    EXPECT_EQ(quote->inheritedContractReference(view()), std::nullopt);
    invoiceWith(QStringLiteral("V-old"), 1000, false);
    invoiceWith(QStringLiteral("   "), 3000, false);
    invoiceWith(QStringLiteral("V-trashed"), 4000, true);
    invoiceWith(QStringLiteral(" V-new "), 2000, false);
    ASSERT_SAVED(view());
    EXPECT_EQ(quote->inheritedContractReference(view()), QStringLiteral("V-new"));
    quote->setContractReference(QStringLiteral("V-own"));
    EXPECT_EQ(quote->inheritedContractReference(view()), QStringLiteral("V-own"));
}

// Adoption needs an invoice made from this quote, of a type other than credit note, cancellation
// or correction, with a reference that is not blank, while the quote has none of its own. A
// missing or unreadable type passes as ordinary.
TEST_F(QuoteTest, AdoptsTheContractReferenceOfAnOrdinaryInvoiceMadeFromIt)
{
    struct Case
    {
        std::optional<QString> documentType;
        bool fromThisQuote;
        std::optional<QString> quoteReference;
        std::optional<QString> invoiceReference;
        bool adopted;
    };
    const Case cases[] = {
        { QStringLiteral("standard"), true, std::nullopt, QStringLiteral(" V-1 "), true },
        { QStringLiteral("deposit"), true, QStringLiteral("  "), QStringLiteral("V-1"), true },
        { QStringLiteral("finalInvoice"), true, std::nullopt, QStringLiteral("V-1"), true },
        { std::nullopt, true, std::nullopt, QStringLiteral("V-1"), true },
        { QStringLiteral("garbage"), true, std::nullopt, QStringLiteral("V-1"), true },
        { QStringLiteral("creditNote"), true, std::nullopt, QStringLiteral("V-1"), false },
        { QStringLiteral("cancellation"), true, std::nullopt, QStringLiteral("V-1"), false },
        { QStringLiteral("correction"), true, std::nullopt, QStringLiteral("V-1"), false },
        { QStringLiteral("standard"), false, std::nullopt, QStringLiteral("V-1"), false },
        { QStringLiteral("standard"), true, QStringLiteral("V-own"), QStringLiteral("V-1"), false },
        { QStringLiteral("standard"), true, std::nullopt, QStringLiteral(" "), false },
    };
    for (const Case& c : cases) {
        auto* quote = view().insert<Quote>();
        quote->setContractReference(c.quoteReference);
        // A fixed old stamp replaces the one from the insert, so a later change of updatedAt can
        // be told apart from no change.
        quote->setUpdatedAt(Date(0));
        auto* invoice = view().insert<Invoice>();
        invoice->setDocumentTypeRaw(c.documentType);
        invoice->setContractReference(c.invoiceReference);
        invoice->setSourceQuoteID(c.fromThisQuote ? quote->id() : QUuid::createUuid());
        EXPECT_EQ(quote->adoptContractReference(*invoice), c.adopted) << qPrintable(c.documentType.value_or("none"));
        if (c.adopted) {
            // The first row stores " V-1 " on the invoice and still expects "V-1", so the
            // reference is trimmed before the quote takes it over.
            EXPECT_EQ(quote->contractReference(), QStringLiteral("V-1"));
            EXPECT_GT(quote->updatedAt(), Date(0));
        } else {
            // A refusal must leave the quote untouched, the stamp included; otherwise it would
            // look edited.
            EXPECT_EQ(quote->contractReference(), c.quoteReference);
            EXPECT_EQ(quote->updatedAt(), Date(0));
        }
    }
}

TEST_F(QuoteTest, FetchAndNumberLookupsWithinACompany)
{
    const QUuid other = QUuid::createUuid();
    auto* main = issuedQuote(QStringLiteral("AN-1"), QStringLiteral("sent"));
    // Draft and trashed at once, this quote still occupies its number: numberExists() below finds
    // AN-2.
    auto* trashedDraft = issuedQuote(QStringLiteral("AN-2"), QStringLiteral("draft"));
    trashedDraft->setTrashedAt(Date::now());
    issuedQuote(QStringLiteral("AN-3"), QStringLiteral("sent"), other);
    ASSERT_SAVED(view());

    // Pointers are compared: fetching within the same context returns the object already
    // registered there, not a second copy.
    EXPECT_EQ(Quote::fetch(main->id(), view()), main);
    EXPECT_EQ(Quote::fetch(QUuid::createUuid(), view()), nullptr);

    EXPECT_TRUE(Quote::numberExists(QStringLiteral("AN-1"), CompanyScope::main(), view()));
    EXPECT_TRUE(Quote::numberExists(QStringLiteral("AN-2"), CompanyScope::main(), view()));
    // The match is case-sensitive, so "an-1" is a different number from "AN-1".
    EXPECT_FALSE(Quote::numberExists(QStringLiteral("an-1"), CompanyScope::main(), view()));
    EXPECT_FALSE(Quote::numberExists(QStringLiteral("AN-3"), CompanyScope::main(), view()));
    EXPECT_TRUE(Quote::numberExists(QStringLiteral("AN-3"), CompanyScope::additional(other), view()));
}

// A number is reported when at least two non-draft quotes of one company share it. Trashed quotes
// count, as AN-9 shows. An unreadable status counts too, as with AN-10, although setStatus()
// treats such a quote as a draft.
TEST_F(QuoteTest, DuplicateNumbersIgnoreDraftsAndEmptyNumbersAndSortByText)
{
    const QUuid other = QUuid::createUuid();
    issuedQuote(QStringLiteral("AN-9"), QStringLiteral("sent"));
    issuedQuote(QStringLiteral("AN-9"), QStringLiteral("accepted"))->setTrashedAt(Date::now());
    issuedQuote(QStringLiteral("AN-10"), QStringLiteral("rejected"));
    issuedQuote(QStringLiteral("AN-10"), QStringLiteral("garbage"));
    // The draft is ignored, which leaves a single AN-5 and no duplicate.
    issuedQuote(QStringLiteral("AN-5"), QStringLiteral("sent"));
    issuedQuote(QStringLiteral("AN-5"), QStringLiteral("draft"));
    issuedQuote(QString(), QStringLiteral("sent"));
    issuedQuote(QString(), QStringLiteral("sent"));
    issuedQuote(QStringLiteral("AN-7"), QStringLiteral("sent"));
    // The two AN-7 belong to different companies, so neither scope sees a pair.
    issuedQuote(QStringLiteral("AN-7"), QStringLiteral("sent"), other);
    ASSERT_SAVED(view());

    // Sorting is by text, so "AN-10" comes before "AN-9" because "1" sorts before "9". List
    // equality checks this order as well as the contents.
    EXPECT_EQ(Quote::duplicateNumbers(CompanyScope::main(), view()),
        (QStringList { QStringLiteral("AN-10"), QStringLiteral("AN-9") }));
    EXPECT_TRUE(Quote::duplicateNumbers(CompanyScope::additional(other), view()).isEmpty());
}

// The argument of allowedTransitions() tells whether the quote is linked, by an invoice or an
// order confirmation. Linked quotes can at most be accepted, and an accepted one cannot leave that
// state. No row leads to expired or back to draft.
TEST_F(QuoteTest, StatusTransitionsFollowTheTable)
{
    using S = QuoteStatus;
    struct Case
    {
        S current;
        QList<S> unlinked;
        QList<S> linked;
    };
    // The lists are compared with their order, so rearranging the steps in the table breaks this
    // test even if the set stays the same.
    const Case cases[] = {
        { S::draft, {}, { S::accepted } },
        { S::sent, { S::accepted, S::rejected }, { S::accepted } },
        { S::accepted, { S::rejected, S::sent }, {} },
        { S::rejected, { S::accepted, S::sent }, { S::accepted } },
        { S::expired, { S::accepted, S::rejected }, { S::accepted } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.current.allowedTransitions(false), c.unlinked) << qPrintable(c.current.rawValue());
        EXPECT_EQ(c.current.allowedTransitions(true), c.linked) << qPrintable(c.current.rawValue());
    }
}

TEST_F(QuoteTest, StatusRawValuesAndLabels)
{
    const QStringList raw { "draft", "sent", "accepted", "rejected", "expired" };
    const QStringList labels { "Entwurf", "Versendet", "Angenommen", "Abgelehnt", "Abgelaufen" };
    // This stops the test before the loop indexes allCases() with positions taken from the five
    // raw values.
    ASSERT_EQ(QuoteStatus::allCases().size(), 5);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        EXPECT_EQ(QuoteStatus::allCases()[i].rawValue(), raw[i]);
        EXPECT_EQ(QuoteStatus::fromRawValue(raw[i]), QuoteStatus::allCases()[i]);
        EXPECT_EQ(QuoteStatus::allCases()[i].label(), labels[i]);
    }
    // Raw values are matched exactly, case included. An unknown one gives no status instead of a
    // default.
    EXPECT_EQ(QuoteStatus::fromRawValue(u"Draft"), std::nullopt);
    EXPECT_EQ(QuoteStatus::fromJson(QJsonValue(QStringLiteral("accepted"))).value(), QuoteStatus::accepted);
    // A JSON value of the wrong type is an error that the caller must handle, not a silent draft.
    EXPECT_FALSE(QuoteStatus::fromJson(QJsonValue(3)).ok());
}

// setStatus() looks up the current state in the transition table and returns false for a step that
// is not listed, leaving the stored status as it was. The context is passed along because linked
// invoices, which narrow the table, are found through it.
TEST_F(QuoteTest, SetStatusAllowsOnlyTheManualSteps)
{
    auto* quote = view().insert<Quote>();
    // Issuing, not a manual change, takes a draft to sent.
    EXPECT_FALSE(quote->setStatus(QuoteStatus::sent, view()));
    EXPECT_EQ(quote->statusRaw(), QStringLiteral("draft"));

    // Written raw because setStatus() offers no step from draft to rejected.
    quote->setStatusRaw(QStringLiteral("rejected"));
    quote->setUpdatedAt(Date(0));
    EXPECT_TRUE(quote->setStatus(QuoteStatus::accepted, view()));
    EXPECT_EQ(quote->statusRaw(), QStringLiteral("accepted"));
    EXPECT_GT(quote->updatedAt(), Date(0));
    EXPECT_FALSE(quote->setStatus(QuoteStatus::expired, view()));

    // An unreadable status is looked up as a draft.
    quote->setStatusRaw(QStringLiteral("?"));
    EXPECT_FALSE(quote->setStatus(QuoteStatus::rejected, view()));
    // The confirmation number makes the quote linked. Read as a draft, it may now be accepted,
    // which an unlinked draft may not.
    quote->setOrderConfirmationNumber(QStringLiteral("AB-1"));
    EXPECT_TRUE(quote->setStatus(QuoteStatus::accepted, view()));
    // Accepted with an order confirmation: no way back.
    EXPECT_FALSE(quote->setStatus(QuoteStatus::rejected, view()));
    EXPECT_FALSE(quote->setStatus(QuoteStatus::sent, view()));
}

// The language is set before label() is called, and the same statuses that have German labels by
// default now give English ones.
TEST_F(QuoteTest, StatusLabelsFollowTheInterfaceLanguage)
{
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    EXPECT_EQ(QuoteStatus(QuoteStatus::accepted).label(), QStringLiteral("Accepted"));
    EXPECT_EQ(QuoteStatus(QuoteStatus::rejected).label(), QStringLiteral("Rejected"));
    EXPECT_EQ(QuoteStatus(QuoteStatus::expired).label(), QStringLiteral("Expired"));
    EXPECT_EQ(QuoteStatus(QuoteStatus::sent).label(), QStringLiteral("Sent"));
}
