// The invoice archive and its stored form.
#include "einvoice/archive/InvoiceArchive.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "payments/InvoicePaymentLedger.h"
#include "model/InvoiceAttachmentList.h"
#include "store/PropertyList.h"

#include <QHash>

// Keeps an invoice's PDF, its e-invoice XML files and snapshots of seller, client and payments as
// one binary property list in an attribute of the invoice. Methods work on a decoded copy, so a
// change lasts only after a load, an edit and a store. Reading is all or nothing: one unreadable
// part yields no archive, which load reports just like an absent one, and isUnreadable tells the
// two apart. Attachments stay with the invoice; the archive holds only their digests and finds
// them again through these. The payment state can be added later to an archive that lacks it.
std::optional<InvoiceArchive> InvoiceArchive::load(const Invoice& invoice)
{
    const std::optional<QByteArray> data = invoice.documentArchiveData();
    return data ? fromPropertyList(*data) : std::nullopt;
}

// Passing none erases the stored archive. Since load also gives none for unreadable bytes, its
// result must be checked before it is passed on, as refreshPaymentState does.
void InvoiceArchive::store(const std::optional<InvoiceArchive>& archive, Invoice& invoice)
{
    if (!archive) {
        invoice.setDocumentArchiveData(std::nullopt);
        return;
    }
    const QByteArray bytes = archive->toPropertyList();
    // An encoder failure leaves the previous bytes in place rather than half an archive.
    if (bytes.startsWith("bplist00"))
        invoice.setDocumentArchiveData(bytes);
}

bool InvoiceArchive::isUnreadable(const Invoice& invoice)
{
    const std::optional<QByteArray> data = invoice.documentArchiveData();
    // Decodes the whole archive, PDF included, to give the answer.
    return data && !fromPropertyList(*data);
}

QByteArray InvoiceArchive::toPropertyList() const
{
    PropertyList::Node root(plist_new_dict());
    plist_dict_set_item(root.get(), "createdAt", PropertyList::newDate(createdAt));
    plist_dict_set_item(root.get(), "isBackfilled", plist_new_bool(isBackfilled));
    plist_dict_set_item(root.get(), "pdf", plist_new_data(pdf.constData(), uint64_t(pdf.size())));
    // Written even when there are no files, because fromPropertyList requires this dictionary.
    plist_t files = plist_new_dict();
    for (auto it = eInvoices.constBegin(); it != eInvoices.constEnd(); ++it)
        plist_dict_set_item(files, it.key().toUtf8().constData(),
            plist_new_data(it.value().constData(), uint64_t(it.value().size())));
    plist_dict_set_item(root.get(), "eInvoices", files);
    // An absent list leaves out the key and an empty one writes an empty array, so the two remain
    // distinct after reading.
    if (attachmentDigests) {
        plist_t digests = plist_new_array();
        for (const QString& digest : *attachmentDigests)
            plist_array_append_item(digests, PropertyList::newString(digest));
        plist_dict_set_item(root.get(), "attachmentDigests", digests);
    }
    if (seller)
        plist_dict_set_item(root.get(), "seller", seller->toPropertyList());
    if (client)
        plist_dict_set_item(root.get(), "client", client->toPropertyList());
    if (payments)
        plist_dict_set_item(root.get(), "payments", payments->toPropertyList());
    return PropertyList::toBinary(root.get());
}

std::optional<InvoiceArchive> InvoiceArchive::fromPropertyList(const QByteArray& bytes)
{
    // Only the binary form is read here, whereas DocumentArchiveList also accepts XML.
    const PropertyList::Node root = PropertyList::fromBinary(bytes);
    if (!root || !PropertyList::isDictionary(root.get()))
        return std::nullopt;
    plist_t node = root.get();
    InvoiceArchive archive;
    const std::optional<Date> createdAt = PropertyList::date(plist_dict_get_item(node, "createdAt"));
    const std::optional<bool> backfilled = PropertyList::boolean(plist_dict_get_item(node, "isBackfilled"));
    const std::optional<QByteArray> pdf = PropertyList::data(plist_dict_get_item(node, "pdf"));
    plist_t files = plist_dict_get_item(node, "eInvoices");
    // These four parts must be present and readable; everything read after the files may be
    // missing.
    if (!createdAt || !backfilled || !pdf || !PropertyList::isDictionary(files))
        return std::nullopt;
    archive.createdAt = *createdAt;
    archive.isBackfilled = *backfilled;
    archive.pdf = *pdf;
    // Only the formats listed here are read back, so a new one must be added to this list or its
    // file is lost on the next load and store.
    for (EInvoiceFormat format : { EInvoiceFormat::cii, EInvoiceFormat::xrechnung, EInvoiceFormat::peppol }) {
        const QString key = archiveKey(format);
        plist_t item = plist_dict_get_item(files, key.toUtf8().constData());
        if (!item)
            continue;
        const std::optional<QByteArray> xml = PropertyList::data(item);
        if (!xml)
            return std::nullopt;
        archive.eInvoices.insert(key, *xml);
    }
    if (plist_t digests = plist_dict_get_item(node, "attachmentDigests")) {
        if (!PropertyList::isArray(digests))
            return std::nullopt;
        QStringList texts;
        for (uint32_t i = 0; i < plist_array_get_size(digests); ++i) {
            const std::optional<QString> text = PropertyList::string(plist_array_get_item(digests, i));
            // A single element that is not text rejects the archive, since leaving it out would
            // hide an attachment that belonged to the invoice.
            if (!text)
                return std::nullopt;
            texts.append(*text);
        }
        archive.attachmentDigests = texts;
    }
    // Seller, client and payments follow one pattern: a missing key leaves the snapshot absent, an
    // unreadable one rejects the archive. A partly read archive therefore cannot be stored over
    // the complete one.
    if (plist_t seller = plist_dict_get_item(node, "seller")) {
        archive.seller = ArchivedSeller::fromPropertyList(seller);
        if (!archive.seller)
            return std::nullopt;
    }
    if (plist_t client = plist_dict_get_item(node, "client")) {
        archive.client = ArchivedClient::fromPropertyList(client);
        if (!archive.client)
            return std::nullopt;
    }
    if (plist_t payments = plist_dict_get_item(node, "payments")) {
        archive.payments = DocumentPaymentState::fromPropertyList(payments);
        if (!archive.payments)
            return std::nullopt;
    }
    return archive;
}

// None means that no file was archived for the format; a file with empty bytes is still returned.
std::optional<QByteArray> InvoiceArchive::eInvoice(EInvoiceFormat format) const
{
    const auto found = eInvoices.constFind(archiveKey(format));
    if (found == eInvoices.constEnd())
        return std::nullopt;
    return *found;
}

bool InvoiceArchive::hasArchivedEInvoice(const Invoice& invoice, EInvoiceFormat format)
{
    // An invoice that is not issued counts as having none, whatever its archive attribute holds.
    if (!invoice.isIssued())
        return false;
    const std::optional<InvoiceArchive> archive = load(invoice);
    return archive && archive->eInvoice(format);
}

QList<InvoiceAttachment> InvoiceArchive::attachmentList(const Invoice& invoice, const InvoiceArchive& archive)
{
    // Checked before the invoice is asked for its attachments, which are not needed when there is
    // nothing to match.
    if (!archive.attachmentDigests || archive.attachmentDigests->isEmpty())
        return {};
    return attachmentList(invoice.attachmentList(), archive);
}

QList<InvoiceAttachment> InvoiceArchive::attachmentList(const std::optional<InvoiceAttachmentList>& current,
    const InvoiceArchive& archive)
{
    // Repeated because this overload can be called directly, and the loop below dereferences the
    // digests.
    if (!archive.attachmentDigests || archive.attachmentDigests->isEmpty())
        return {};
    QHash<QString, InvoiceAttachment> byDigest;
    // Of several attachments with the same digest the first is kept. Without a current list the
    // table stays empty, and so does the result.
    if (current)
        for (const InvoiceAttachment& attachment : current->items)
            if (!byDigest.contains(attachment.sha256))
                byDigest.insert(attachment.sha256, attachment);
    QList<InvoiceAttachment> result;
    // Order and repetition follow the digests: for digests B, A, B and current attachments A, B, C
    // the result is B, A, B. A digest with no current attachment is passed over, so the result can
    // be shorter than the digest list.
    for (const QString& digest : *archive.attachmentDigests)
        if (const auto found = byDigest.constFind(digest); found != byDigest.constEnd())
            result.append(*found);
    return result;
}

std::optional<EInvoiceClientValues> InvoiceArchive::withClientSnapshot(const Invoice& invoice)
{
    // Reads no archive itself; the choice of values lies with EInvoiceClientValues::of.
    return EInvoiceClientValues::of(invoice);
}

void InvoiceArchive::refreshPaymentState(Invoice& invoice)
{
    // Invoices that are not issued and documents other than ordinary invoices are left unchanged.
    if (!invoice.isIssued() || !invoice.documentType().isOrdinaryInvoice())
        return;
    std::optional<InvoiceArchive> archive = load(invoice);
    // A state once archived is not overwritten, so repeated calls change nothing. An absent or
    // unreadable archive ends here as well, before store could erase its bytes.
    if (!archive || archive->payments)
        return;
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    // The ledger uses amounts computed now, so the state is that of this call and not of the day
    // the invoice was issued.
    archive->payments = DocumentPaymentState::fromLedger(InvoicePaymentLedger(invoice, amounts));
    store(archive, invoice);
}
