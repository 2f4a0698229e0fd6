// The frozen record of an issued invoice: the PDF as issued, the e-invoice XML made for it, the
// digests of its attachments and the seller, client and payment snapshots. It lives in the
// invoice's `documentArchiveData` as a binary property list.
#pragma once

#include "einvoice/archive/ArchivedSeller.h"
#include "einvoice/archive/InvoiceDocumentsFailure.h"
#include "einvoice/parties/ArchivedClient.h"
#include "einvoice/parties/EInvoiceClientValues.h"
#include "einvoice/parties/EInvoiceFormat.h"
#include "model/InvoiceAttachment.h"
#include "model/InvoiceAttachmentList.h"
#include "payments/DocumentPaymentState.h"
#include "store/Date.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class Invoice;
struct InvoiceDocuments;

struct InvoiceArchive
{
    Date createdAt;
    // False for an archive built at issue; true for one built later for an invoice that had none.
    bool isBackfilled = false;
    QByteArray pdf;
    // Keyed by the archive key of the format ("cii", "xrechnung", "peppol").
    QMap<QString, QByteArray> eInvoices;
    // The SHA-256 texts of the invoice's attachments at issue, in their order; absent when back-filled.
    std::optional<QStringList> attachmentDigests;
    std::optional<ArchivedSeller> seller;
    std::optional<ArchivedClient> client;
    std::optional<DocumentPaymentState> payments;

    bool operator==(const InvoiceArchive&) const = default;

    // ---- Stored form ------------------------------------------------------------------------
    // None when the attribute is nil or its bytes do not decode; the bytes stay as they are.
    static std::optional<InvoiceArchive> load(const Invoice& invoice);
    // Writes the archive (nil for none) into the invoice; the caller saves.
    static void store(const std::optional<InvoiceArchive>& archive, Invoice& invoice);
    // Whether the invoice holds archive bytes that do not decode: producers must not replace them.
    static bool isUnreadable(const Invoice& invoice);

    QByteArray toPropertyList() const;
    static std::optional<InvoiceArchive> fromPropertyList(const QByteArray& bytes);

    // ---- Building at issue ------------------------------------------------------------------
    // Builds the archive of the invoice being issued and stores it in the invoice, replacing what
    // was stored: the PDF, the CII XML when the company is not Swiss and the checks find nothing,
    // the attachment digests and the seller, client and payment snapshots. Called by the issuer
    // after number, totals and status are set and before it saves. Fails, storing nothing, when no
    // PDF can be drawn; the issuer then rolls the issue back.
    static Result<void, InvoiceDocumentsFailure> build(const InvoiceDocuments& documents);

    // Gives the archive of an issued ordinary invoice the payment state of its ledger when the
    // archive holds none yet, so that a change of its payments or status about to be made leaves the
    // sealed state as it was before. A state already archived is never replaced; an archive that
    // does not read is left alone. The caller saves.
    static void refreshPaymentState(Invoice& invoice);

    // ---- Reading ----------------------------------------------------------------------------
    std::optional<QByteArray> eInvoice(EInvoiceFormat format) const;
    // Issued, archived and holding XML of the format.
    static bool hasArchivedEInvoice(const Invoice& invoice, EInvoiceFormat format);
    // The attachments of the time of issue that are still attached, in the archived order.
    static QList<InvoiceAttachment> attachmentList(const Invoice& invoice, const InvoiceArchive& archive);
    // The same over the invoice's stored attachment list (readers of rows rather than objects).
    static QList<InvoiceAttachment> attachmentList(const std::optional<InvoiceAttachmentList>& current,
        const InvoiceArchive& archive);
    // The buyer every XML writer and buyer check reads: the archived client of an issued invoice
    // (with the live client where the snapshot recorded nothing), else the current client.
    static std::optional<EInvoiceClientValues> withClientSnapshot(const Invoice& invoice);
};
