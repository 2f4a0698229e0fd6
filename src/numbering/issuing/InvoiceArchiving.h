// What issuing and the trash need of the archive of issued documents, which the e-invoice
// subsystem above builds: the frozen archive of an invoice at issue, the refresh of its stored
// payment state, and the numbers in an archived list of order confirmations or delivery notes.
// The application installs the real functions once at start; tests install their own.
#pragma once

#include "store/Date.h"
#include "store/Result.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

class CompanyProfile;
class Invoice;

struct InvoiceArchiving
{
    // Builds the archive of the invoice being issued (PDF, e-invoice files, snapshots) and stores
    // it in the invoice. A failure stops the issue: it is rolled back completely, never saved
    // without its archive.
    std::function<Status(Invoice& invoice, const CompanyProfile& company, const Date& now)> build;
    // Brings the payment state stored in an issued invoice's archive up to its ledger.
    std::function<void(Invoice& invoice)> refreshPaymentState;
    // The entry numbers of a stored archive list of order confirmations or delivery notes; none
    // when the bytes do not read.
    std::function<std::optional<QStringList>(const QByteArray& archiveList)> archivedNumbers;

    // What the application installed; without an installed `build` every issue of an invoice
    // fails with an error, so that no invoice is issued without its archive.
    static const InvoiceArchiving& installed();
    static void install(InvoiceArchiving archiving);
};
