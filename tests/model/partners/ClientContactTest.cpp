// A client's further contacts: the merge of typed addresses, cleaning, stored form and recipients.
#include "model/ClientContact.h"

#include <gtest/gtest.h>

namespace {

// Checks how text typed into one address field is divided into a main address and further
// contacts, and how contact lists are cleaned, read from JSON and turned into mail recipients.
// Everything runs on plain values, so no store or fixture is needed. The helper fills a contact
// exactly as given, untrimmed, which lets the cases feed in blanks, separators and mixed case.
ClientContact contact(const QString& name, const QString& email, const QString& phone = {}, bool receives = true)
{
    ClientContact c;
    c.name = name;
    c.email = email;
    c.phone = phone;
    c.receivesDocuments = receives;
    return c;
}

} // namespace

TEST(ClientContactTest, SeveralTypedAddressesBecomeContacts)
{
    const ClientContact::EmailMerge merge
        = ClientContact::contacts(QStringLiteral("anna@berg.de; buero@berg.de, Buero@Berg.de"), {});
    EXPECT_EQ(merge.email, QStringLiteral("anna@berg.de"));
    ASSERT_EQ(merge.contacts.size(), 1);
    const ClientContact& added = merge.contacts.first();
    EXPECT_EQ(added.email, QStringLiteral("buero@berg.de"));
    EXPECT_TRUE(added.name.isEmpty());
    EXPECT_TRUE(added.phone.isEmpty());
    EXPECT_TRUE(added.receivesDocuments);
    EXPECT_FALSE(added.id.isNull());
}

TEST(ClientContactTest, OneAddressLeavesFieldAndContactsAsTheyAre)
{
    const QList<ClientContact> existing { contact(QStringLiteral("Bernd"), QStringLiteral("b@y.de")) };
    for (const std::optional<QString>& text : { std::optional<QString>(QStringLiteral("  anna@berg.de \n")),
             std::optional<QString>(QStringLiteral(";,\n\t")), std::optional<QString>() }) {
        const ClientContact::EmailMerge merge = ClientContact::contacts(text, existing);
        EXPECT_EQ(merge.email, text);
        EXPECT_EQ(merge.contacts, existing);
    }
}

TEST(ClientContactTest, AnAddressAContactHoldsAlreadyMakesNoContact)
{
    const QList<ClientContact> existing { contact(QStringLiteral("Bernd"), QStringLiteral("x@y.de;\nB@Y.de")) };
    const ClientContact::EmailMerge merge
        = ClientContact::contacts(QStringLiteral("a@x.de\nb@y.de\nc@z.de\na@X.DE"), existing);
    EXPECT_EQ(merge.email, QStringLiteral("a@x.de"));
    ASSERT_EQ(merge.contacts.size(), 2);
    EXPECT_EQ(merge.contacts.first(), existing.first());
    EXPECT_EQ(merge.contacts.last().email, QStringLiteral("c@z.de"));
}

TEST(ClientContactTest, BlanksDoNotSeparateAddresses)
{
    // The client editor and the mail recipients never split at a blank: a typed name with its address
    // stays one entry.
    EXPECT_EQ(ClientContact::splitEmailAddresses(QStringLiteral("Anna Berg <anna@berg.de>; b@y.de")),
        (QStringList { QStringLiteral("Anna Berg <anna@berg.de>"), QStringLiteral("b@y.de") }));
}

TEST(ClientContactTest, CleaningTrimsDropsEmptyContactsAndKeepsSharedAddresses)
{
    // A phone number alone is enough to keep a contact; one whose name, email and phone are all
    // blank is dropped.
    const ClientContact phoneOnly = contact(QString(), QString(), QStringLiteral(" 0171 1 "), false);
    const ClientContact blank = contact(QStringLiteral(" "), QStringLiteral("\n"), QStringLiteral("\t"));
    const ClientContact first = contact(QStringLiteral("Bernd"), QStringLiteral("b@y.de"));
    const ClientContact second = contact(QStringLiteral("Büro"), QStringLiteral(" B@Y.de "));
    const QList<ClientContact> cleaned = ClientContact::normalized({ phoneOnly, blank, first, second });
    ASSERT_EQ(cleaned.size(), 3);
    EXPECT_EQ(cleaned.at(0).id, phoneOnly.id);
    EXPECT_EQ(cleaned.at(0).phone, QStringLiteral("0171 1"));
    EXPECT_FALSE(cleaned.at(0).receivesDocuments);
    EXPECT_EQ(cleaned.at(1).email, QStringLiteral("b@y.de"));
    EXPECT_EQ(cleaned.at(2).email, QStringLiteral("B@Y.de"));
    // A list with nothing left after cleaning is encoded as no value, not as an empty array.
    EXPECT_FALSE(ClientContact::encodeList({ blank, blank }).has_value());
}

TEST(ClientContactTest, UnreadableDataIsToldApartFromNone)
{
    for (const char* text : { "nicht json", R"({"name":"x"})", R"([{"receivesDocuments":"ja"}])", R"([3])" }) {
        const ClientContact::Stored stored = ClientContact::decodeStored(QByteArray(text));
        EXPECT_TRUE(stored.unreadable) << text;
        EXPECT_TRUE(stored.contacts.isEmpty()) << text;
        EXPECT_TRUE(ClientContact::decodeList(QByteArray(text)).isEmpty()) << text;
    }
    // Absent or empty data means that no contacts were stored, which must not be reported as
    // unreadable.
    EXPECT_FALSE(ClientContact::decodeStored(std::nullopt).unreadable);
    EXPECT_FALSE(ClientContact::decodeStored(QByteArray()).unreadable);
    const ClientContact::Stored read = ClientContact::decodeStored(QByteArray(R"([{"email":"a@b.de"}])"));
    EXPECT_FALSE(read.unreadable);
    ASSERT_EQ(read.contacts.size(), 1);
    EXPECT_TRUE(read.contacts.first().receivesDocuments);
}

TEST(ClientContactTest, RecipientsAreTheFieldThenReceivingContactsEachOnce)
{
    // The first contact repeats the field's address in another case and the second is left out by
    // its flag, so neither adds a recipient.
    const QList<ClientContact> contacts { contact(QStringLiteral("Büro"), QStringLiteral("ANNA@berg.de")),
        contact(QStringLiteral("Privat"), QStringLiteral("privat@berg.de"), {}, false) };
    EXPECT_EQ(ClientContact::recipientAddresses(QStringLiteral("anna@berg.de"), contacts),
        QStringList { QStringLiteral("anna@berg.de") });
}
