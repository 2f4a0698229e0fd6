// Attachments of an invoice: the list operations with their limit and names, the stored binary
// property list, and the refusal to change the attachments of an issued invoice.
#include "InvoiceTestSupport.h"

#include "store/SaveFailure.h"

#include <QCryptographicHash>

namespace {

// Builds an attachment whose `sha256` covers at most 64 fill characters plus the name, while
// `byteSize` claims the full size. File "a" of 3'000'000 therefore holds 65 bytes. Two calls with
// the same name, size and fill give equal bytes and hash but different ids; another name or fill
// gives a different file.
InvoiceAttachment file(
    const QString& name, qint64 size, const QString& mime = QStringLiteral("application/pdf"), char fill = 'a')
{
    InvoiceAttachment attachment;
    attachment.id = QUuid::createUuid();
    attachment.name = name;
    attachment.mimeCode = mime;
    // Large sizes are counted by `byteSize`; the bytes stay small.
    attachment.data = QByteArray(int(std::min<qint64>(size, 64)), fill) + name.toUtf8();
    attachment.byteSize = size;
    attachment.sha256
        = QString::fromLatin1(QCryptographicHash::hash(attachment.data, QCryptographicHash::Sha256).toHex());
    attachment.addedAt = Date(1000.5);
    // No extension here, so any extension found later on `fileName` was added by the list or set
    // by the test itself.
    attachment.fileName = name;
    return attachment;
}

} // namespace

// Adds nothing to the fixture; it gives these cases their own suite name. Most of them work on a
// free-standing list, the later ones on an invoice and its saves.
class InvoiceAttachmentTest : public InvoiceTest
{
};

TEST_F(InvoiceAttachmentTest, TotalLimitAndTheSameFileTwice)
{
    InvoiceAttachmentList list;
    ASSERT_TRUE(list.add(file(QStringLiteral("a"), 3'000'000)).ok());
    ASSERT_TRUE(list.add(file(QStringLiteral("b"), 2'000'000)).ok());
    // 3'000'000 and 2'000'000 are taken, and the total may reach 6'000'000. One byte over the free
    // 1'000'000 is refused, and the same file one byte smaller is accepted below.
    const InvoiceAttachment tooLarge = file(QStringLiteral("c"), 1'000'001);
    const auto refused = list.add(tooLarge);
    ASSERT_FALSE(refused.ok());
    // The error carries the bytes still free, not the size that was asked for.
    EXPECT_EQ(refused.error(), InvoiceAttachmentList::ChangeError::exceedsTotal(1'000'000));
    EXPECT_EQ(list.items.size(), 2);
    ASSERT_TRUE(list.add(file(QStringLiteral("c"), 1'000'000)).ok());
    EXPECT_EQ(list.items.size(), 3);

    // The same bytes again: the first attachment comes back, even though the limit is reached.
    InvoiceAttachment again = file(QStringLiteral("a"), 3'000'000);
    again.id = QUuid::createUuid();
    // The content has to be compared before the limit is checked: with nothing free, the other
    // order would refuse these 3'000'000 bytes.
    const auto same = list.add(again);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(same.value().id, list.items.first().id);
    EXPECT_EQ(list.items.size(), 3);

    // Items beyond the limit (from elsewhere): nothing free, never a negative remainder.
    list.items.first().byteSize = 5'000'000;
    // The items now count 5'000'000 + 2'000'000 + 1'000'000, two million above the limit, so a
    // plain subtraction would report -2'000'000.
    EXPECT_EQ(list.add(file(QStringLiteral("d"), 1)).error(), InvoiceAttachmentList::ChangeError::exceedsTotal(0));
}

TEST_F(InvoiceAttachmentTest, NamesAreCleanedAndUnique)
{
    struct Case
    {
        QString given;
        QString name;
    };
    const QString fallback = LocalizedStrings::text(QStringLiteral("attachment.defaultName"));
    // Pins the text itself; otherwise a missing translation could make the fallback rows below
    // agree with a wrong value.
    EXPECT_EQ(fallback, QStringLiteral("Anhang"));
    // The order of cleaning shows in "  . .  ": trimming gives ". .", dropping the leading dot
    // gives " .", and the blank that is now in front stays. A name with nothing left, such as
    // "...", becomes the fallback.
    const QList<Case> cases {
        { QStringLiteral("a/b:c\\d"), QStringLiteral("a-b-c-d") },
        { QStringLiteral("..."), fallback },
        { QStringLiteral("  . .  "), QStringLiteral(" .") },
        { QStringLiteral(" \n "), fallback },
        { QStringLiteral("..hidden report"), QStringLiteral("hidden report") },
        { QStringLiteral("Stunden\u0007zettel\u200B"), QStringLiteral("Stundenzettel") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvoiceAttachment::sanitizedName(c.given), c.name) << qPrintable(c.given);

    InvoiceAttachmentList list;
    // The three files differ in fill and name, so they are not taken for the same file and their
    // names really meet.
    const InvoiceAttachment first
        = list.add(file(QStringLiteral("Bericht"), 10, QStringLiteral("image/png"), 'a')).value();
    const InvoiceAttachment second
        = list.add(file(QStringLiteral("BERICHT"), 10, QStringLiteral("image/png"), 'b')).value();
    const InvoiceAttachment third
        = list.add(file(QStringLiteral("bericht"), 10, QStringLiteral("image/png"), 'c')).value();
    EXPECT_EQ(first.name, QStringLiteral("Bericht"));
    // Names collide regardless of case, but each keeps the spelling it was given. The counter
    // starts at 2, and the third file finds both the plain name and "(2)" taken.
    EXPECT_EQ(second.name, QStringLiteral("BERICHT (2)"));
    EXPECT_EQ(third.name, QStringLiteral("bericht (3)"));
    // The file name follows the unique name; ".png" comes from the MIME code, as the name passed
    // in had no extension.
    EXPECT_EQ(third.fileName, QStringLiteral("bericht (3).png"));
}

TEST_F(InvoiceAttachmentTest, RenameRemoveAndNewerVersions)
{
    InvoiceAttachmentList list;
    InvoiceAttachment timesheet = file(QStringLiteral("Zeiten"), 10, QStringLiteral("text/csv"), 'a');
    // Deliberately at odds with text/csv, to show that an extension already present wins over the
    // one of the MIME code.
    timesheet.fileName = QStringLiteral("Zeiten.txt");
    const QUuid id = list.add(timesheet).value().id;
    const QUuid photo = list.add(file(QStringLiteral("Foto"), 10, QStringLiteral("image/jpeg"), 'b')).value().id;
    // The extension of the file as passed in stays.
    EXPECT_EQ(list.items.first().fileName, QStringLiteral("Zeiten.txt"));

    // A copy to compare with: the next four calls all report success and must leave the list as it
    // is.
    const InvoiceAttachmentList before = list;
    // A blank name is ignored here, while `sanitizedName` turns one into the default name.
    EXPECT_TRUE(list.rename(id, QStringLiteral(" \n")).ok());
    // Cleaned, this is the attachment's own name. It must not collide with itself, or it would
    // become "Zeiten (2)".
    EXPECT_TRUE(list.rename(id, QStringLiteral(" Zeiten ")).ok());
    EXPECT_TRUE(list.rename(QUuid::createUuid(), QStringLiteral("Neu")).ok());
    EXPECT_TRUE(list.remove(QUuid::createUuid()).ok());
    EXPECT_EQ(list, before);

    // Differs from the photo's "Foto" in case alone, so it gets a counter; ".txt" survives the
    // renaming.
    EXPECT_TRUE(list.rename(id, QStringLiteral("foto")).ok());
    EXPECT_EQ(list.items.first().name, QStringLiteral("foto (2)"));
    EXPECT_EQ(list.items.first().fileName, QStringLiteral("foto (2).txt"));
    EXPECT_TRUE(list.remove(id).ok());
    ASSERT_EQ(list.items.size(), 1);
    EXPECT_EQ(list.items.first().id, photo);

    // Built from `before`, so `id` exists in it and each refusal below is due to the version, not
    // to an unknown id.
    InvoiceAttachmentList newer = before;
    newer.version = 2;
    const InvoiceAttachmentList::ChangeError notEditable = InvoiceAttachmentList::ChangeError::notEditable();
    EXPECT_EQ(newer.add(file(QStringLiteral("x"), 1)).error(), notEditable);
    EXPECT_EQ(newer.rename(id, QStringLiteral("y")).error(), notEditable);
    EXPECT_EQ(newer.remove(id).error(), notEditable);
    EXPECT_EQ(newer.items, before.items);
}

TEST_F(InvoiceAttachmentTest, KindsAndExtensions)
{
    InvoiceAttachment attachment = file(QStringLiteral("Foto"), 1, QStringLiteral("image/jpeg"));
    // Without an extension in the file name the kind supplies one; with one, it is returned as
    // written, capitals included.
    attachment.fileName = QStringLiteral("Foto");
    EXPECT_EQ(attachment.fileExtension(), QStringLiteral("jpg"));
    attachment.fileName = QStringLiteral("Foto.JPEG");
    EXPECT_EQ(attachment.fileExtension(), QStringLiteral("JPEG"));
    EXPECT_TRUE(attachment.isPreviewable());
    attachment.mimeCode = QStringLiteral("IMAGE/JPEG"); // codes are matched exactly
    EXPECT_FALSE(attachment.kind());
    attachment.fileName = QStringLiteral("Foto");
    // Neither source is left: the name has no extension and the unmatched MIME code gives no kind.
    EXPECT_EQ(attachment.fileExtension(), QString());
    EXPECT_FALSE(attachment.isPreviewable());

    using Kind = InvoiceAttachment::Kind;
    // A kind added to the enumeration fails here, a reminder to extend the checks of this test.
    EXPECT_EQ(Kind::allCases().size(), 6);
    // Each kind must be found again by its own MIME code, so two kinds cannot share one.
    for (Kind kind : Kind::allCases())
        EXPECT_EQ(Kind::fromMimeCode(kind.mimeCode()), kind);
    EXPECT_EQ(Kind(Kind::xlsx).fileExtension(), QStringLiteral("xlsx"));
    EXPECT_FALSE(Kind(Kind::csv).utType().name().isEmpty());
    EXPECT_FALSE(Kind(Kind::ods).utType().name().isEmpty());
}

TEST_F(InvoiceAttachmentTest, StoredAsBinaryPropertyList)
{
    Invoice* document = invoice();
    // An invoice without stored data reads as the empty list, not as a missing value.
    EXPECT_EQ(document->attachmentList(), InvoiceAttachmentList());
    InvoiceAttachmentList list;
    ASSERT_TRUE(list.add(file(QStringLiteral("Bericht"), 10)).ok());
    document->setAttachmentList(list);
    // Has to stop the test on failure, because the next check dereferences the optional data.
    ASSERT_TRUE(document->hasAttachmentData());
    // "bplist00" is the header that opens a binary property list; an XML one would fail here.
    EXPECT_TRUE(document->attachmentsData()->startsWith("bplist00"));
    ASSERT_SAVED(view());
    // The id is read before the controller closes, since the reopened one has to look the invoice
    // up again.
    const QUuid id = document->id();
    closeController();
    openController();
    Invoice* reread = Invoice::fetch(id, view());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->attachmentList(), list);

    // Unreadable bytes read as none and stay untouched.
    reread->setAttachmentsData(QByteArray("bplist00 damaged"));
    // No value at all, unlike the empty list of an invoice without data, so a caller can tell
    // damaged bytes from no attachments.
    EXPECT_FALSE(reread->attachmentList());
    EXPECT_EQ(reread->attachmentsData(), QByteArray("bplist00 damaged"));

    // An empty list removes the stored data; reading then gives the empty version-1 list.
    reread->setAttachmentList(InvoiceAttachmentList());
    EXPECT_FALSE(reread->hasAttachmentData());
    EXPECT_EQ(reread->attachmentList(), InvoiceAttachmentList());
}

TEST_F(InvoiceAttachmentTest, AttachmentsOfAnIssuedInvoiceCannotBeChanged)
{
    Invoice* document = invoice();
    InvoiceAttachmentList list;
    ASSERT_TRUE(list.add(file(QStringLiteral("Bericht"), 10)).ok());
    document->setAttachmentList(list);
    // The first save commits the invoice as a draft; the freeze goes by the committed status, not
    // by the one being set.
    ASSERT_SAVED(view());

    // A change saved together with the step out of "draft" is kept.
    ASSERT_TRUE(list.add(file(QStringLiteral("Foto"), 10, QStringLiteral("image/png"), 'b')).ok());
    document->setAttachmentList(list);
    document->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    // Copied by value as the reference for the rolled-back and the reopened state.
    const QByteArray issued = *document->attachmentsData();

    // From then on the save is refused with the rule's German text, nothing is stored.
    const ChangeSnapshot snapshot = view().changeSnapshot();
    ASSERT_TRUE(list.remove(list.items.first().id).ok());
    document->setAttachmentList(list);
    // A harmless edit next to the forbidden one: the whole save has to fail, so the note must be
    // missing after reopening.
    document->setHeaderNote(QStringLiteral("neu"));
    const Status refused = view().saveIfChanged();
    ASSERT_FALSE(refused.ok());
    const SaveFailure failure = SaveFailure::fromError(refused.error());
    EXPECT_EQ(failure.cause(), SaveFailure::Cause::Rule);
    EXPECT_EQ(failure.errorDescription(),
        QStringLiteral("Die Anhänge einer ausgestellten Rechnung können nicht mehr geändert werden."));
    view().rollBack(snapshot);
    EXPECT_EQ(document->attachmentsData(), issued);
    const QUuid id = document->id();
    closeController();
    openController();
    Invoice* stored = Invoice::fetch(id, view());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->attachmentsData(), issued);
    EXPECT_FALSE(stored->headerNote());

    // Removing them all is a change too; writing the same bytes again is none; other changes save.
    stored->setAttachmentsData(std::nullopt);
    EXPECT_FALSE(view().saveIfChanged().ok());
    // The removal is still pending after the refused save. Putting the committed bytes back
    // cancels it, and the note alone is left to save.
    stored->setAttachmentsData(issued);
    stored->setHeaderNote(QStringLiteral("neu"));
    ASSERT_SAVED(view());

    // Any committed status other than "draft" freezes them, an unreadable one included.
    stored->setStatusRaw(QStringLiteral("?"));
    // Changing the status alone is allowed. It must be committed first, because the next save is
    // judged by it.
    ASSERT_SAVED(view());
    stored->setAttachmentsData(QByteArray("x"));
    EXPECT_FALSE(view().saveIfChanged().ok());
}

TEST_F(InvoiceAttachmentTest, DraftAttachmentsAndNewInvoicesAreSaved)
{
    // A new invoice, even one inserted as issued (a restore), keeps what it brings.
    Invoice* restored = invoice("paid");
    // These bytes are no property list; saving them shows that the content is not checked here.
    restored->setAttachmentsData(QByteArray("bytes"));
    ASSERT_SAVED(view());

    Invoice* draft = invoice();
    // Saved once without attachments, so the list below arrives as a change to a stored draft
    // rather than with an insert.
    ASSERT_SAVED(view());
    InvoiceAttachmentList list;
    ASSERT_TRUE(list.add(file(QStringLiteral("Bericht"), 10)).ok());
    draft->setAttachmentList(list);
    ASSERT_SAVED(view());
    EXPECT_EQ(draft->attachmentList(), list);
}
