// What the benchmark programs over a generated store share: elapsed milliseconds, a scratch store
// with its own defaults, the save of the generated records, fetching every object of a kind, and
// the one-line invoices and payments the generators make.
#pragma once

#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "store/FetchRequest.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "tax/Money.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace BenchSupport {

inline double ms(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// A store file and defaults in a folder of their own, removed at the end.
struct ScratchStore
{
    QTemporaryDir folder;
    UserDefaults defaults { folder.filePath(QStringLiteral("defaults.ini")) };

    QString storePath() const { return folder.filePath(QStringLiteral("Tallwick.sqlite")); }
};

// Saves what the generator inserted; says so on the error stream when that fails.
inline bool saveGenerated(ObjectContext& context)
{
    if (context.saveIfChanged().ok())
        return true;
    std::fprintf(stderr, "saving the generated records failed\n");
    return false;
}

// Every object the request finds; a failed fetch ends the program.
template <typename T> QList<T*> fetchAll(ObjectContext& context, const FetchRequest& request)
{
    const Result<QList<T*>> fetched = context.fetch<T>(request);
    if (!fetched)
        qFatal("fetching failed");
    return fetched.value();
}

template <typename T> QList<T*> fetchAll(ObjectContext& context)
{
    return fetchAll<T>(context, FetchRequest(T::entityDescription()));
}

// Gives the invoice one line of the net amount at the rate and its totals; answers the gross amount.
inline double addSingleLine(ObjectContext& context, Invoice* invoice, double net, double rate)
{
    auto* line = context.insert<InvoiceLineItem>();
    line->setQuantity(1);
    line->setUnitPrice(net);
    line->setVatRate(rate);
    line->setInvoice(invoice);
    const double gross = Money::roundedToCents(net * (1 + rate));
    invoice->setNetTotal(net);
    invoice->setVatTotal(gross - net);
    invoice->setGrossTotal(gross);
    return gross;
}

// A bank transfer received for the invoice on that day.
inline void addPayment(ObjectContext& context, Invoice* invoice, double amount, const Date& on)
{
    auto* payment = context.insert<InvoicePayment>();
    payment->setKindRaw(QStringLiteral("payment"));
    payment->setAmount(amount);
    payment->setDate(on);
    payment->setCreatedAt(on);
    payment->setMethodRaw(QStringLiteral("bankTransfer"));
    payment->setInvoice(invoice);
}

} // namespace BenchSupport
