// Saving the expense form on a real store: the mapping of every field, the original with its size and
// digest, repeated saves, refused files, supplier creation and locked expenses.
#include "expenses/ExpenseFormModel.h"

#include "model/AdditionalCompany.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"

#include "ExpenseTestSupport.h"
#include "StoreTestSupport.h"

#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

// The same arguments give the same moment, so a date can be set in one place and compared as a
// whole in another, as the lock and trash dates are. Noon keeps the local calendar day clear of
// midnight.
Date noonOf(int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(2026, month, dayOfMonth), QTime(12, 0)));
}

// Keeps a missing text apart from an empty one. The mapping test needs this: a blank preceding
// number is stored as missing, while the internal number of a new expense is present but empty.
QString optionalText(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("<none>");
}

// Compares by calendar day, leaving out the time, and gives a missing date the same marker as a
// missing text.
QString optionalDate(const std::optional<Date>& date)
{
    return date ? date->localDay().toString(Qt::ISODate) : QStringLiteral("<none>");
}

// The digest as the command-line tool prints it, as an independent reference.
QString sha256sumOf(const QByteArray& bytes)
{
    QTemporaryFile file;
    if (!file.open())
        return QString();
    file.write(bytes);
    // The tool opens the file by its name in another process, so the bytes must have left this
    // process's buffer before it starts. The temporary file is removed when the function returns,
    // by which time the wait below has ended.
    file.flush();
    QProcess process;
    process.start(QStringLiteral("sha256sum"), { file.fileName() });
    process.waitForFinished(30000);
    // The output is the digest, then spaces and the file name; the part before the first space is
    // kept. If the tool is missing or too slow the result is empty, which the caller catches by
    // requiring 64 characters.
    return QString::fromLatin1(process.readAllStandardOutput()).section(u' ', 0, 0);
}

// Adds counting, supplier creation and rereading to the store fixture, so the tests can tell what
// reached the store from what merely sits in the form.
class FormSaving : public StoreTest
{
protected:
    // A failed count comes back as -1, which cannot equal an expected number of rows, so a store
    // error fails the comparison and does not pass for an empty table.
    template <typename T> int countOf()
    {
        const Result<int> count = view().count(T::fetchRequest());
        return count ? count.value() : -1;
    }
    // Inserts the supplier without saving it; the caller saves the view once its objects are
    // complete. Without a company id the supplier belongs with the forms saved for a null company.
    Supplier* supplier(const QString& name, std::optional<QUuid> companyID = std::nullopt)
    {
        auto* s = view().insert<Supplier>();
        s->setName(name);
        s->setCompanyID(companyID);
        return s;
    }
    // Reads the saved expense back from the store file through a freshly opened controller.
    Expense* reread(const QUuid& id)
    {
        // Closing first makes the fetch start from the store file and not from objects still held
        // in memory. Ids needed for later comparisons are copied before this call, since the
        // objects belong to the view that is being closed.
        closeController();
        openController();
        return Expense::fetch(id, view());
    }
};

// Types awkward values (stray spaces, mixed case, a zero line, a paid date on an open expense),
// saves, reopens the store and compares each field as text. The expected column is thus the record
// of what saving trims, rounds, drops or keeps.
TEST_F(FormSaving, EveryFieldIsWrittenAsTheMappingSays)
{
    auto* company = view().insert<AdditionalCompany>();
    Supplier* linked = supplier(QStringLiteral("  Muster Handel  "), company->id());
    ASSERT_SAVED(view());
    // Copied now because the store is reopened before the comparison, and the table needs the ids
    // after that.
    const QUuid companyID = company->id();
    const QUuid supplierID = linked->id();

    ExpenseFormModel form;
    form.loadCompanyDefaults(company);
    form.setOwnSmallBusiness(true);
    form.setInputTaxFlatRate(true);
    form.setDocumentKind(ExpenseDocumentKind::creditNote);
    form.setIsLoading(true);
    form.setSupplier(linked);
    form.setIsLoading(false);
    // Blank on purpose of the rule for linked suppliers: the stored name then comes from the
    // supplier, trimmed to Muster Handel. Without a supplier a blank name is stored as missing,
    // which the variants cover.
    form.setSellerName(QStringLiteral(" \n "));
    form.setSupplierInvoiceNumber(QStringLiteral(" G-17 \n"));
    form.setPrecedingInvoiceNumber(QStringLiteral("  "));
    // Expected back with its spaces and lower case intact. Unlike the IBAN, the BIC and the
    // currency code, this field is stored exactly as the form holds it.
    form.setSellerVATID(QStringLiteral(" de 123 "));
    form.setEInvoiceTypeCode(QStringLiteral("381"));
    form.setInvoiceDate(noonOf(3, 5));
    form.setReceivedDate(noonOf(3, 7));
    form.setServiceMode(ExpenseServiceMode::date);
    form.setServiceDate(noonOf(2, 28));
    form.setCategoryKey(QStringLiteral("software"));
    form.setTaxTreatment(ExpenseTaxTreatment::foreignVAT);
    form.setCurrencyCode(QStringLiteral(" usd "));
    // Stored rounded to cents, as 93.46. It is written because the currency is USD and the total
    // is not zero; the variants show it dropped when either condition fails.
    form.setGrossInBaseCurrency(93.456);
    // Three lines go in and two are stored. 119 gross gives 100 net and 19 VAT, and the line with
    // a gross of 0 is dropped. The third adds 10 to the net, but its tax of 1.50 counts towards
    // the gross alone: 110 net, 19 VAT and 110 + 19 + 1.50 = 130.50 gross.
    ExpenseVATLineInput byGross = ExpenseVATLineInput::empty(0.19);
    byGross.setGross(119);
    ExpenseVATLineInput zero = ExpenseVATLineInput::empty(0.07);
    zero.setGross(0);
    ExpenseVATLineInput otherTax
        = ExpenseVATLineInput::fromStored(ExpenseVATLine(0.0, 10, 1.5, QStringLiteral("S"), QStringLiteral("LOC")));
    form.setVatLines({ byGross, zero, otherTax });
    form.setPaymentMethod(ExpensePaymentMethod::bankTransfer);
    form.setIsPaid(false);
    // Set although the expense is open, to show that the date is not stored unless the expense is
    // paid.
    form.setPaidDate(noonOf(3, 9));
    form.setHasDueDate(true);
    form.setDueDate(noonOf(4, 4));
    form.setSupplierIBAN(QStringLiteral("de89 3704 0044 0532 0130 00"));
    form.setSupplierBIC(QStringLiteral(" cobadeffxxx "));
    form.setPaymentReference(QStringLiteral(" Kd 12 "));
    form.setNotes(QStringLiteral("\n Lizenz \n"));
    // Checked on its own so that a gap in the data above is reported by field name and not as a
    // failed save.
    ASSERT_TRUE(form.missingFields().isEmpty()) << form.missingFields().join(u',').toStdString();

    // The save stamps the current time, which the test cannot know exactly, so the review and
    // update times are checked against this lower bound.
    const Date before = Date::now();
    const Result<Expense*> saved = form.save(view(), company);
    ASSERT_TRUE(saved.ok()) << saved.error().fullDescription().toStdString();
    // The form now points at the stored expense, which is what makes a later save update it and
    // not create a second one.
    EXPECT_EQ(form.existingExpense(), saved.value());
    const Expense* e = reread(saved.value()->id());
    ASSERT_NE(e, nullptr);

    const std::vector<std::pair<const char*, std::pair<QString, QString>>> rows {
        { "ownSmallBusiness", { QString::number(e->ownSmallBusiness()), "1" } },
        { "inputTaxFlatRate", { QString::number(e->inputTaxFlatRate()), "1" } },
        { "documentKindRaw", { e->documentKindRaw(), "creditNote" } },
        { "supplier", { e->supplier() ? e->supplier()->id().toString() : QString(), supplierID.toString() } },
        { "sellerName", { optionalText(e->sellerName()), "Muster Handel" } },
        { "supplierInvoiceNumber", { optionalText(e->supplierInvoiceNumber()), "G-17" } },
        { "precedingInvoiceNumber", { optionalText(e->precedingInvoiceNumber()), "<none>" } },
        { "sellerVATID", { optionalText(e->sellerVATID()), " de 123 " } },
        { "typeCode", { optionalText(e->typeCode()), "381" } },
        { "invoiceDate",
            { QString::number(e->invoiceDate().secondsSinceReference()),
                QString::number(noonOf(3, 5).secondsSinceReference()) } },
        { "receivedDate", { optionalDate(e->receivedDate()), "2026-03-07" } },
        { "service",
            { optionalDate(e->serviceDate()) + u' ' + optionalDate(e->servicePeriodStart()) + u' '
                    + optionalDate(e->servicePeriodEnd()),
                "2026-02-28 <none> <none>" } },
        { "categoryKey", { optionalText(e->categoryKey()), "software" } },
        { "taxTreatmentRaw", { e->taxTreatmentRaw(), "foreignVAT" } },
        { "currencyCode", { e->currencyCode(), "USD" } },
        { "grossInBaseCurrencyValue", { QString::number(e->grossInBaseCurrencyValue().value_or(-1)), "93.46" } },
        { "vatLines", { QString::number(e->vatLines().size()), "2" } },
        { "totals",
            { QStringLiteral("%1 %2 %3").arg(e->netTotal()).arg(e->vatTotal()).arg(e->grossTotal()), "110 19 130.5" } },
        { "derived line", { QString::number(e->vatLines().first().isDerivedFromGross), "1" } },
        { "paymentMethodRaw", { optionalText(e->paymentMethodRaw()), "bankTransfer" } },
        { "paymentStatusRaw", { e->paymentStatusRaw(), "open" } },
        { "paidDate", { optionalDate(e->paidDate()), "<none>" } },
        { "dueDate", { optionalDate(e->dueDate()), "2026-04-04" } },
        { "supplierIBAN", { optionalText(e->supplierIBAN()), "DE89370400440532013000" } },
        { "supplierBIC", { optionalText(e->supplierBIC()), "COBADEFFXXX" } },
        { "paymentReference", { optionalText(e->paymentReference()), "Kd 12" } },
        { "notes", { optionalText(e->notes()), "Lizenz" } },
        { "reviewedAt", { QString::number(e->reviewedAt().value_or(Date()) >= before), "1" } },
        { "updatedAt", { QString::number(e->updatedAt() >= before), "1" } },
        { "companyID", { e->companyID().value_or(QUuid()).toString(), companyID.toString() } },
        { "sourceKindRaw", { e->sourceKindRaw(), "manual" } },
        { "internalNumber", { optionalText(e->internalNumber()), "" } },
    };
    // Mismatches do not stop the loop, so one run reports all the fields that differ.
    for (const auto& [name, values] : rows)
        EXPECT_EQ(values.first, values.second) << name;
}

// One deviation from a valid form: what to change, which stored value to read and the text
// expected there.
struct VariantCase
{
    const char* name;
    std::function<void(ExpenseFormModel&)> change;
    std::function<QString(const Expense&)> read;
    QString expected;
};

// Each case starts from a fresh form that would save without trouble, changes one thing and saves.
// Between them the cases cover the branches that the large mapping test cannot reach with its
// single set of values.
TEST_F(FormSaving, VariantsOfTheMapping)
{
    const std::vector<VariantCase> cases {
        { "seller without supplier", [](auto& f) { f.setSellerName(QStringLiteral("  ")); },
            [](const Expense& e) { return optionalText(e.sellerName()); }, "<none>" },
        { "mode none clears the service dates", [](auto& f) { f.setServiceMode(ExpenseServiceMode::none); },
            [](const Expense& e) { return optionalDate(e.serviceDate()) + optionalDate(e.servicePeriodStart()); },
            "<none><none>" },
        { "a period",
            [](auto& f) {
                // The form starts in date mode, so this case also shows that the single service
                // date is left out once the mode is period.
                f.setServiceMode(ExpenseServiceMode::period);
                f.setServicePeriodStart(noonOf(1, 1));
                f.setServicePeriodEnd(noonOf(1, 31));
            },
            [](const Expense& e) {
                return optionalDate(e.serviceDate()) + u' ' + optionalDate(e.servicePeriodStart()) + u' '
                    + optionalDate(e.servicePeriodEnd());
            },
            "<none> 2026-01-01 2026-01-31" },
        { "base amount in the base currency", [](auto& f) { f.setGrossInBaseCurrency(5.0); },
            [](const Expense& e) { return QString::number(e.grossInBaseCurrencyValue().value_or(-1)); }, "-1" },
        { "base amount for a zero total",
            [](auto& f) {
                // The foreign currency alone would let the base amount through, as in the mapping
                // test. Setting the gross from 20 to 0 is what makes the save drop it.
                f.setCurrencyCode(QStringLiteral("USD"));
                f.setGrossInBaseCurrency(5.0);
                f.setGross(0, f.vatLines().first().id);
            },
            [](const Expense& e) { return QString::number(e.grossInBaseCurrencyValue().value_or(-1)); }, "-1" },
        { "paid",
            [](auto& f) {
                // The counterpart to the open expense in the mapping test: here the paid date is
                // stored.
                f.setIsPaid(true);
                f.setPaidDate(noonOf(3, 2));
            },
            [](const Expense& e) { return e.paymentStatusRaw() + u' ' + optionalDate(e.paidDate()); },
            "paid 2026-03-02" },
        { "no due date", [](auto& f) { f.setHasDueDate(false); },
            [](const Expense& e) { return optionalDate(e.dueDate()); }, "<none>" },
        { "blank IBAN and BIC",
            [](auto& f) {
                f.setSupplierIBAN(QStringLiteral("   "));
                f.setSupplierBIC(QStringLiteral(" "));
            },
            [](const Expense& e) { return optionalText(e.supplierIBAN()) + optionalText(e.supplierBIC()); },
            "<none><none>" },
        { "no payment method", [](auto& f) { f.setPaymentMethod(std::nullopt); },
            [](const Expense& e) { return optionalText(e.paymentMethodRaw()); }, "<none>" },
        { "small business of a loaded form is not written", [](auto& f) { f.setOwnSmallBusiness(false); },
            [](const Expense& e) { return QString::number(e.ownSmallBusiness()); }, "0" },
    };
    for (const VariantCase& c : cases) {
        ExpenseFormModel form;
        form.loadCompanyDefaults(nullptr);
        form.setSellerName(QStringLiteral("Laden"));
        form.setGross(20, form.vatLines().first().id);
        // The mode and the due date are switched on so that the cases that remove them have
        // something to remove.
        form.setServiceMode(ExpenseServiceMode::date);
        form.setHasDueDate(true);
        // Has to come after the common values, because a case may overwrite them, for example by
        // blanking the seller name.
        c.change(form);
        const Result<Expense*> saved = form.save(view(), nullptr);
        ASSERT_TRUE(saved.ok()) << c.name;
        // Reads the object the save returned, without reopening the store; the mapping test covers
        // the way through the file.
        EXPECT_EQ(c.read(*saved.value()), c.expected) << c.name;
    }
}

// Saves twice with one attached file and then counts in the reopened store: one expense and one
// document. A second document would mean that the original had been stored again with the second
// save.
TEST_F(FormSaving, TheOriginalIsStoredOnceWithItsSizeAndDigest)
{
    // 9 header bytes plus 70000 more make 70009, the size expected on the stored document.
    QByteArray pdf("%PDF-1.4\n");
    pdf.append(QByteArray(70000, 'x'));
    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    form.setSellerName(QStringLiteral("Laden"));
    form.setGross(10, form.vatLines().first().id);
    form.attachOriginal(PendingOriginal::inMemory(
        pdf, QStringLiteral("Beleg.pdf"), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf));
    const Result<Expense*> first = form.save(view(), nullptr);
    ASSERT_TRUE(first.ok()) << first.error().fullDescription().toStdString();
    // Once stored, the file is no longer pending. This is what keeps the second save from storing
    // it again.
    EXPECT_FALSE(form.pendingOriginal());
    form.setNotes(QStringLiteral("zweimal gespeichert"));
    const Result<Expense*> second = form.save(view(), nullptr);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.value(), first.value());

    const Expense* e = reread(first.value()->id());
    EXPECT_EQ(countOf<Expense>(), 1);
    EXPECT_EQ(countOf<ExpenseDocument>(), 1);
    EXPECT_EQ(e->sourceKindRaw(), QStringLiteral("pdf"));
    EXPECT_EQ(e->notes(), QStringLiteral("zweimal gespeichert"));
    const ExpenseDocument* original = e->originalDocument();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->roleRaw(), QStringLiteral("original"));
    EXPECT_EQ(original->byteSize(), pdf.size());
    EXPECT_EQ(original->fileName(), QStringLiteral("Beleg.pdf"));
    EXPECT_EQ(original->contentType(), QStringLiteral("com.adobe.pdf"));
    EXPECT_EQ(original->fileData(), pdf);
    const QString reference = sha256sumOf(pdf);
    // Without this check a missing tool would give an empty reference, and the comparison below
    // would report a wrong digest when there was simply none to compare with.
    ASSERT_EQ(reference.size(), 64);
    EXPECT_EQ(original->sha256(), reference);
}

// A refused file must undo the whole save, not just the document: no expense, no supplier, and a
// form that is exactly as it was, so the user can swap the file and try again.
TEST_F(FormSaving, ATooLargeOriginalFailsAndLeavesNothingBehind)
{
    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    SupplierDraft seller = sellerNamed(QStringLiteral("Neuer Lieferant"));
    seller.vatID = QStringLiteral("DE811907980");
    form.setEInvoiceSeller(seller);
    // Asking for a new supplier gives the save something besides the expense that must not remain
    // after the refusal.
    form.setCreatesSupplierOnSave(true);
    form.setGross(10, form.vatLines().first().id);
    const qint64 size = ExpenseDocument::maximumByteSize + 1;
    // Pins the limit itself: 20 × 1024 × 1024 = 20971520 bytes, and one more for this file.
    // Changing the constant fails here before it can quietly shift the rest of the test.
    ASSERT_EQ(size, 20971521);
    const PendingOriginal big = PendingOriginal::inMemory(
        QByteArray(size, 'a'), QStringLiteral("gross.pdf"), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
    form.attachOriginal(big);
    // Taken after the file is attached, so it describes the form at the moment of saving and can
    // be compared as a whole afterwards.
    const ExpenseFormSnapshot before = form.snapshot();

    const Result<Expense*> saved = form.save(view(), nullptr);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().description(), ExpenseDocument::sizeRefusal(size)->description());
    EXPECT_TRUE(saved.error().description().contains(QStringLiteral("20")))
        << saved.error().description().toStdString();
    EXPECT_EQ(countOf<Expense>(), 0);
    EXPECT_EQ(countOf<Supplier>(), 0);
    EXPECT_EQ(countOf<ExpenseDocument>(), 0);
    EXPECT_EQ(form.supplier(), nullptr);
    EXPECT_EQ(form.existingExpense(), nullptr);
    // The refused file stays pending; the form does not discard it on the user's behalf.
    EXPECT_EQ(form.pendingOriginal(), big);
    EXPECT_EQ(form.snapshot(), before);
    EXPECT_FALSE(form.isLoading());

    // Exactly the limit is accepted, and the supplier asked for is created then.
    form.attachOriginal(PendingOriginal::inMemory(QByteArray(size - 1, 'a'), QStringLiteral("grenze.pdf"),
        QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf));
    const Result<Expense*> retried = form.save(view(), nullptr);
    ASSERT_TRUE(retried.ok()) << retried.error().fullDescription().toStdString();
    // Exactly one supplier after two attempts shows that the first left none and that the request
    // to create one survived the failure.
    EXPECT_EQ(countOf<Supplier>(), 1);
    EXPECT_EQ(retried.value()->supplier()->vatID(), QStringLiteral("DE811907980"));
}

// Here the failure comes from reading the file and not from its size. The supplier was linked
// before the save, so it must still be linked and stored afterwards, while no expense remains.
TEST_F(FormSaving, AFailedSaveKeepsTheFormerSupplierAndPassesTheReadErrorOn)
{
    Supplier* former = supplier(QStringLiteral("Bisher"));
    ASSERT_SAVED(view());
    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    form.setSupplier(former);
    form.setGross(10, form.vatLines().first().id);
    // The content comes from a callback that returns an error, so nothing goes wrong when the file
    // is attached and the error first shows during the save.
    form.attachOriginal(PendingOriginal::withReader(
        []() -> Result<QByteArray> { return Error(QStringLiteral("Datei"), 2, QStringLiteral("nicht lesbar")); },
        QStringLiteral("weg.pdf"), QStringLiteral("com.adobe.pdf"), 10, QString(), ExpenseSourceKind::pdf));
    const Result<Expense*> saved = form.save(view(), nullptr);
    ASSERT_FALSE(saved.ok());
    // Text and code both arrive as the reader gave them, so the user sees the cause and not a
    // general message about saving.
    EXPECT_EQ(saved.error().description(), QStringLiteral("nicht lesbar"));
    EXPECT_EQ(saved.error().code(), 2);
    EXPECT_EQ(form.supplier(), former);
    EXPECT_EQ(countOf<Expense>(), 0);
    EXPECT_EQ(countOf<Supplier>(), 1);
}

// Creating a supplier was requested both times, but a supplier of the same company with the same
// VAT ID is linked in its place. A match in another company does not count, and a new supplier is
// created for the null company.
TEST_F(FormSaving, AMatchingSupplierOfTheCompanyIsLinkedInsteadOfANewOne)
{
    auto* other = view().insert<AdditionalCompany>();
    Supplier* existing = supplier(QStringLiteral("Alter Name"));
    existing->setVatID(QStringLiteral("DE123456789"));
    Supplier* elsewhere = supplier(QStringLiteral("Anderswo"), other->id());
    elsewhere->setVatID(QStringLiteral("DE555555555"));
    ASSERT_SAVED(view());

    struct Case
    {
        const char* name;
        QString vatID;
        Supplier* expected;
        // A running total, since both cases share one store: two suppliers exist beforehand, the
        // first case adds none and the second adds one. Reordering the cases would change these
        // numbers.
        int suppliersAfter;
    };
    // The first VAT ID differs from the stored DE123456789 in case and spacing, so the match has
    // to ignore both. The names differ as well, which leaves the VAT ID as the link.
    for (const Case& c : { Case { "same company", QStringLiteral("de 123 456 789"), existing, 2 },
             Case { "only in another company", QStringLiteral("DE555555555"), nullptr, 3 } }) {
        ExpenseFormModel form;
        form.loadCompanyDefaults(nullptr);
        SupplierDraft seller = sellerNamed(QStringLiteral("Neuer Name"));
        seller.vatID = c.vatID;
        form.setEInvoiceSeller(seller);
        form.setCreatesSupplierOnSave(true);
        form.setGross(10, form.vatLines().first().id);
        EXPECT_TRUE(form.canCreateSupplier()) << c.name;
        const Result<Expense*> saved = form.save(view(), nullptr);
        ASSERT_TRUE(saved.ok()) << c.name;
        // A null pointer means that a new supplier is expected. It is recognised by having no
        // company id, which rules out the one belonging to the other company.
        if (c.expected)
            EXPECT_EQ(saved.value()->supplier(), c.expected) << c.name;
        else
            EXPECT_FALSE(saved.value()->supplier()->companyID().has_value()) << c.name;
        EXPECT_EQ(form.supplier(), saved.value()->supplier()) << c.name;
        EXPECT_EQ(countOf<Supplier>(), c.suppliersAfter) << c.name;
        // With a supplier linked by the save there is nothing left to create, so a further save
        // cannot add another.
        EXPECT_FALSE(form.canCreateSupplier()) << c.name;
    }
}

// Follows one expense through both changes. The source kind has to move with the file: from pdf to
// image when it is replaced, and to manual when it is taken away.
TEST_F(FormSaving, ReplacingAndRemovingTheOriginalOfAnOpenExpense)
{
    Expense* expense = Expense::create(QStringLiteral("pdf"), nullptr, view());
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*expense, "%PDF-alt", QStringLiteral("alt.pdf"), std::nullopt).ok());
    ASSERT_SAVED(view());
    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    form.load(*expense);
    form.setSellerName(QStringLiteral("Laden"));
    form.attachOriginal(PendingOriginal::inMemory(
        "JFIF", QStringLiteral("neu.jpg"), QStringLiteral("public.jpeg"), ExpenseSourceKind::image));
    ASSERT_TRUE(form.save(view(), nullptr).ok());
    // Still one document: the new file takes the place of the old one and is not stored beside it.
    EXPECT_EQ(countOf<ExpenseDocument>(), 1);
    EXPECT_EQ(expense->originalDocument()->fileName(), QStringLiteral("neu.jpg"));
    EXPECT_EQ(expense->sourceKindRaw(), QStringLiteral("image"));
    EXPECT_FALSE(form.removesStoredOriginal());

    // Takes effect in the store with the save that follows, which deletes the document.
    form.removeOriginal();
    ASSERT_TRUE(form.save(view(), nullptr).ok());
    EXPECT_EQ(countOf<ExpenseDocument>(), 0);
    EXPECT_EQ(expense->sourceKindRaw(), QStringLiteral("manual"));
}

// Locking protects the original, not the details around it. Notes and category may still be
// changed, while the file, its source kind and the lock date must come through the save untouched.
TEST_F(FormSaving, ALockedExpenseSavesItsFieldsButKeepsOriginalLockAndTrash)
{
    Expense* expense = Expense::create(QStringLiteral("pdf"), nullptr, view());
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*expense, "%PDF-fest", QStringLiteral("fest.pdf"), std::nullopt).ok());
    expense->setSellerName(QStringLiteral("Laden"));
    // Set before locking, so the expense carries both dates. The save has to preserve this one
    // even though the lock overrides its effect.
    expense->setTrashedAt(noonOf(1, 2));
    const Date lockedAt = noonOf(1, 3);
    expense->lock(lockedAt);
    ASSERT_SAVED(view());
    const QUuid id = expense->id();

    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    form.load(*expense);
    form.setNotes(QStringLiteral("nachgetragen"));
    form.setCategoryKey(QStringLiteral("travel"));
    // What the editor would never offer: the save itself still keeps the original.
    form.setRemovesStoredOriginal(true);
    const Result<Expense*> saved = form.save(view(), nullptr);
    ASSERT_TRUE(saved.ok()) << saved.error().fullDescription().toStdString();

    const Expense* e = reread(id);
    EXPECT_EQ(e->notes(), QStringLiteral("nachgetragen"));
    EXPECT_EQ(e->categoryKey(), QStringLiteral("travel"));
    EXPECT_EQ(e->lockedAt(), lockedAt);
    EXPECT_EQ(e->trashedAt(), noonOf(1, 2));
    // The trash date is still there, yet a locked expense does not count as trashed. Code that
    // wants to know should ask this method and not look at the date.
    EXPECT_FALSE(e->isTrashed());
    ASSERT_NE(e->originalDocument(), nullptr);
    EXPECT_EQ(e->originalDocument()->fileName(), QStringLiteral("fest.pdf"));
    EXPECT_EQ(e->sourceKindRaw(), QStringLiteral("pdf"));
}

// Saving the form is what counts as the review. The first save stamps the time, and later saves
// must keep that stamp so that it goes on telling when the expense was first checked.
TEST_F(FormSaving, TheFirstSaveMarksAnImportedExpenseReviewedOnce)
{
    Expense* imported = Expense::create(QStringLiteral("pdf"), nullptr, view());
    imported->setSellerName(QStringLiteral("Laden"));
    // 11.90 gross at 19 % splits into 10.00 net and 1.90 VAT, so the imported expense already has
    // a line with a rate and the form has nothing to ask before saving.
    ASSERT_TRUE(imported->applyVATLines({ ExpenseVATLine::fromGross(11.9, 0.19) }).ok());
    ASSERT_SAVED(view());
    ASSERT_FALSE(imported->reviewedAt());
    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    form.load(*imported);
    ASSERT_TRUE(form.save(view(), nullptr).ok());
    // Kept by value, because the second save works on the same expense and would otherwise change
    // both sides of the comparison.
    const std::optional<Date> reviewed = imported->reviewedAt();
    ASSERT_TRUE(reviewed);
    form.setNotes(QStringLiteral("später"));
    ASSERT_TRUE(form.save(view(), nullptr).ok());
    EXPECT_EQ(imported->reviewedAt(), reviewed);
}

// The first usable seller wins. A blank name is not usable, even with the offer switched on, and
// leaves the place free for the next one.
TEST_F(FormSaving, AdoptingASellerNeverReplacesOne)
{
    ExpenseFormModel form;
    form.adoptSellerDraft(sellerNamed(QStringLiteral(" ")), true);
    EXPECT_FALSE(form.eInvoiceSeller());
    form.adoptSellerDraft(sellerNamed(QStringLiteral("Erster")), true);
    EXPECT_TRUE(form.createsSupplierOnSave());
    // Passes false as well as another name, so it shows that a rejected seller changes neither the
    // stored one nor the offer made with it.
    form.adoptSellerDraft(sellerNamed(QStringLiteral("Zweiter")), false);
    EXPECT_EQ(form.eInvoiceSeller()->name, QStringLiteral("Erster"));
    EXPECT_TRUE(form.createsSupplierOnSave());
}

} // namespace
