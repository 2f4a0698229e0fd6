// Payment receipts of a paid invoice: whether one may be made, the payment summary it prints, and
// the PDF versions kept in the invoice's receipt archive; a new version only when the printed
// payment data changed since the current one.
#pragma once

#include "quotes/ReceiptPayment.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "store/Date.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

class CompanyProfile;
class Invoice;
class ObjectContext;

class ReceiptService
{
public:
    using Payment = ReceiptPayment;
    using Method = ReceiptPayment::Method;

    struct Failure
    {
        enum class Kind { notAllowed, unreadableArchive };
        Kind kind = Kind::notAllowed;
        QString description() const;
        bool operator==(const Failure&) const = default;
    };

    ReceiptService(ObjectContext& viewContext, bool reportsSaveFailures, std::function<Date()> now = &Date::now);

    // Paid, an ordinary invoice with a number, not trashed, more than half a cent received.
    static bool isAllowed(const Invoice& invoice);
    static Payment payments(const Invoice& invoice);
    // "receipt-11900|2024-3-5|bankTransfer": amount in cents, day or days, method.
    static QString contentFingerprint(const Payment& payment);
    // The raw value a method is stored and fingerprinted with.
    static QString methodRawValue(Method method);

    // The current version when its payments are unchanged, else a new one (saved). None when the
    // new version could not be stored (the context is as before; a failed save was reported).
    std::variant<std::optional<DocumentArchiveList::Entry>, Failure> create(Invoice& invoice,
        const CompanyProfile& company) const;

    // "Quittung RE-2024-001.pdf" in the invoice's document language, never a path.
    static QString fileName(const Invoice& invoice);

private:
    ObjectContext* m_context;
    bool m_reportsSaveFailures;
    std::function<Date()> m_now;
};
