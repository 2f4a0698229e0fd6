// The archive lists of order confirmations, delivery notes and receipts.
#include "EInvoiceFixtures.h"

#include "company/scope/CompanyScope.h"
#include "einvoice/archive/DocumentArchiveList.h"
#include "model/Quote.h"
#include "store/PropertyList.h"

#include <gtest/gtest.h>

namespace {

// The PDF bytes contain the number, so entries with different numbers also differ in content. The
// flag is set afterwards because make() is not given it.
DocumentArchiveList::Entry entry(const QString& number, bool replaced = false)
{
    DocumentArchiveList::Entry made = DocumentArchiveList::Entry::make(number, day(2025, 1, 10), "%PDF-" + number.toUtf8());
    made.isReplaced = replaced;
    return made;
}

// Reduces a list to its flags in stored order, so one comparison covers both which entries were
// marked and where the new one was placed.
QList<bool> replacedFlags(const DocumentArchiveList& list)
{
    QList<bool> flags;
    for (const DocumentArchiveList::Entry& e : list.entries)
        flags.append(e.isReplaced);
    return flags;
}

} // namespace

TEST(DocumentArchiveListTest, AppendingMarksOnlyTheLatestActiveEntry)
{
    struct Case
    {
        const char* name;
        QList<bool> before;
        bool replacing;
        QList<bool> after;
    };
    // With active, replaced, active, a replacing append marks only the third entry; the first
    // stays active although it is older. If all are replaced already, nothing more is marked.
    // Without replacing, the existing flags stay untouched and several entries are active side by
    // side.
    const QList<Case> cases = {
        { "empty list", {}, true, { false } },
        { "active, replaced, active", { false, true, false }, true, { false, true, true, false } },
        { "all replaced", { true, true }, true, { true, true, false } },
        { "side by side", { false, false }, false, { false, false, false } },
    };
    for (const Case& c : cases) {
        DocumentArchiveList list;
        // The starting state goes straight into entries, because append() could change flags of
        // the entries before it.
        for (bool replaced : c.before)
            list.entries.append(entry(QStringLiteral("AB-1"), replaced));
        list.append(entry(QStringLiteral("AB-2")), c.replacing);
        EXPECT_EQ(replacedFlags(list), c.after) << c.name;
        EXPECT_EQ(list.latestActiveEntry()->number, QStringLiteral("AB-2")) << c.name;
    }
    // With no active entry left there is no latest one, and the result is empty instead of falling
    // back to a replaced entry.
    DocumentArchiveList allReplaced;
    allReplaced.entries = { entry(QStringLiteral("A"), true) };
    EXPECT_FALSE(allReplaced.latestActiveEntry());
}

TEST(DocumentArchiveListTest, StoredFormRoundTripsAndRefusesDamage)
{
    DocumentArchiveList list;
    list.append(entry(QStringLiteral("AB-1")), false);
    DocumentArchiveList::Entry withFingerprint = entry(QStringLiteral("AB-2"));
    withFingerprint.contentFingerprint = QStringLiteral("receipt-28500|2025-01-10|transfer");
    // Replacing marks AB-1, so the stored list holds one replaced and one active entry, one
    // without and one with a fingerprint.
    list.append(withFingerprint, true);
    const QByteArray bytes = *list.encoded();
    // The stored form is a binary property list, recognisable by this header.
    EXPECT_TRUE(bytes.startsWith("bplist00"));
    EXPECT_EQ(DocumentArchiveList::decode(bytes), list);
    // The id is written in upper case.
    const PropertyList::Node root = PropertyList::fromBinary(bytes);
    plist_t first = plist_array_get_item(plist_dict_get_item(root.get(), "entries"), 0);
    EXPECT_EQ(PropertyList::string(plist_dict_get_item(first, "id")),
        list.entries[0].id.toString(QUuid::WithoutBraces).toUpper());
    // A missing fingerprint leaves its key out altogether; it is not stored as an empty string.
    EXPECT_FALSE(plist_dict_get_item(first, "contentFingerprint"));

    // Optional keys may be missing; required ones may not.
    PropertyList::Node trimmed = PropertyList::fromBinary(bytes);
    // A missing isReplaced key reads as false, so the entry counts as active.
    plist_dict_remove_item(plist_array_get_item(plist_dict_get_item(trimmed.get(), "entries"), 1), "isReplaced");
    EXPECT_FALSE(DocumentArchiveList::decode(PropertyList::toBinary(trimmed.get()))->entries[1].isReplaced);
    // Parsed afresh, so the key removed above does not influence this case. One entry without its
    // PDF makes the whole list unreadable; it is not skipped.
    PropertyList::Node noPDF = PropertyList::fromBinary(bytes);
    plist_dict_remove_item(plist_array_get_item(plist_dict_get_item(noPDF.get(), "entries"), 1), "pdf");
    EXPECT_FALSE(DocumentArchiveList::decode(PropertyList::toBinary(noPDF.get())));

    // No stored value means an empty list, whereas stored bytes that cannot be read, even zero
    // bytes, give no list at all. Callers can thus tell "nothing archived" from "damaged".
    EXPECT_EQ(DocumentArchiveList::decode(std::nullopt), DocumentArchiveList());
    EXPECT_FALSE(DocumentArchiveList::decode(QByteArray()));
    EXPECT_FALSE(DocumentArchiveList::decode(QByteArray("kein property list")));
    // An XML property list is read as well.
    char* xml = nullptr;
    uint32_t length = 0;
    // libplist allocates the buffer and the caller releases it with plist_to_xml_free(). The
    // QByteArray below makes its own copy of the bytes.
    plist_to_xml(root.get(), &xml, &length);
    const std::optional<DocumentArchiveList> fromXML = DocumentArchiveList::decode(QByteArray(xml, qsizetype(length)));
    // These two stop the test, since the lines after them dereference the result and index its
    // second entry.
    ASSERT_TRUE(fromXML);
    ASSERT_EQ(fromXML->entries.size(), 2);
    EXPECT_EQ(fromXML->entries[1].pdf, list.entries[1].pdf);
    EXPECT_EQ(fromXML->entries[1].contentFingerprint, list.entries[1].contentFingerprint);
    plist_to_xml_free(xml);
}

class DocumentArchiveDuplicatesTest : public EInvoiceStoreTest
{
protected:
    // An empty number list leaves the attribute unset, which is different from storing an archive
    // without entries.
    Quote* quote(const std::optional<QUuid>& companyID, const QStringList& confirmations, const QStringList& notes = {})
    {
        auto* made = view().insert<Quote>();
        made->setCompanyID(companyID);
        if (!confirmations.isEmpty())
            made->setOrderConfirmationArchiveData(listOf(confirmations));
        if (!notes.isEmpty())
            made->setDeliveryNotesArchiveData(listOf(notes));
        return made;
    }
    // Each number replaces the one before it, so only the last entry of a list is active.
    static QByteArray listOf(const QStringList& numbers)
    {
        DocumentArchiveList list;
        for (const QString& number : numbers)
            list.append(entry(number), true);
        return *list.encoded();
    }
};

TEST_F(DocumentArchiveDuplicatesTest, NumbersTwiceWithinOneCompany)
{
    const QUuid other = QUuid::createUuid();
    // Quotes without a company belong to the main scope. AB-2 occurs in two of them, and AB-3
    // twice within one quote, where the first is already replaced and still counts. AB-1 occurs
    // once in the main company and once in the other, which is no duplicate.
    quote(std::nullopt, { QStringLiteral("AB-1"), QStringLiteral("AB-2") }, { QStringLiteral("LS-1") });
    quote(std::nullopt, { QStringLiteral("AB-2") });
    quote(std::nullopt, { QStringLiteral("AB-3"), QStringLiteral("AB-3") });
    quote(other, { QStringLiteral("AB-1") }, { QStringLiteral("LS-1") });
    auto* damaged = quote(std::nullopt, {});
    // These bytes cannot be decoded. The quote takes part in the search below, which must still
    // report the duplicates of the readable ones.
    damaged->setOrderConfirmationArchiveData(QByteArray("kaputt"));
    Invoice* document = invoice(nullptr);
    document->setDeliveryNotesArchiveData(listOf({ QStringLiteral("LS-1") }));
    ASSERT_SAVED(view());

    // The first argument selects the archive: false searches order confirmations, true delivery
    // notes.
    EXPECT_EQ(DocumentArchiveList::duplicateNumbers(false, CompanyScope::main(), view()),
        (QSet<QString> { QStringLiteral("AB-2"), QStringLiteral("AB-3") }));
    EXPECT_EQ(DocumentArchiveList::duplicateNumbers(true, CompanyScope::main(), view()),
        QSet<QString> { QStringLiteral("LS-1") }) << "a quote's and an invoice's note of one company";
    // The other company has AB-1 only once; the main company's AB-1 must not be counted with it.
    EXPECT_TRUE(DocumentArchiveList::duplicateNumbers(false, CompanyScope::additional(other), view()).isEmpty());
    EXPECT_FALSE(DocumentArchiveList::orderConfirmations(*damaged));
    EXPECT_TRUE(damaged->hasOrderConfirmation()) << "presence alone counts";
    EXPECT_TRUE(DocumentArchiveList::hasArchivedDeliveryNotes(*document));
}
