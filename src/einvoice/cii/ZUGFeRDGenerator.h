// The CII XML of one invoice for EN 16931: the Factur-X/ZUGFeRD file of the hybrid PDF and the
// XRechnung file. Amounts come from the amount engine, the seller from its e-invoice values.
#pragma once

#include "einvoice/cii/ZUGFeRDProfile.h"

#include "model/InvoiceAttachment.h"

#include <QByteArray>
#include <QList>

class CompanyProfile;
class Invoice;
struct EInvoiceSellerValues;

class ZUGFeRDGenerator
{
public:
    explicit ZUGFeRDGenerator(ZUGFeRDProfile profile = ZUGFeRDProfile::comfort)
        : m_profile(profile)
    { }

    ZUGFeRDProfile profile() const { return m_profile; }

    // The UTF-8 bytes of the document; never fails: missing data leaves its element out or empty.
    QByteArray generate(const Invoice& invoice, const CompanyProfile& company,
        const QList<InvoiceAttachment>& attachments = {}) const;
    QByteArray generate(const Invoice& invoice, const EInvoiceSellerValues& seller,
        const QList<InvoiceAttachment>& attachments = {}) const;

private:
    ZUGFeRDProfile m_profile;
};
