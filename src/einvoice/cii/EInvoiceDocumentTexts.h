// What the CII and the UBL writer state alike about an invoice: its notes, the type codes they
// share, the seller's country code, the numbered lines and the line's VAT category.
#pragma once

#include "einvoice/cii/EInvoiceParty.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/TaxMode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class Invoice;
class InvoiceLineItem;
struct CIINote;
struct EInvoiceSellerValues;

namespace EInvoiceDocumentTexts {

// The notes in document order: header, tax mode, flat rate, Luxembourg, (French mandatory notes
// when asked for), footer, deposits, labour cost, service days. Header and footer have their
// placeholders filled and are trimmed.
QList<CIINote> notes(const Invoice& invoice, const EInvoiceSellerValues& seller, bool withFrenchNotes);
// The document type code (UNTDID 1001) where both syntaxes give the same: 380 for a standard or a
// final invoice and for one without a stored type, 381 for a credit note. None for a deposit, a
// cancellation and a correction, whose code each writer decides.
std::optional<QString> sharedTypeCode(const Invoice& invoice);
// The standard lines in position order with their numbers 1, 2, 3 …; other items are left out.
QList<std::pair<int, const InvoiceLineItem*>> numberedStandardLines(const Invoice& invoice);
// The VAT category and rate of a line: the tax mode's own code at rate 0, else "E" for an exempt
// line, "Z" for rate 0 and "S" with its rate.
std::pair<QString, double> lineCategory(const InvoiceLineItem& item, TaxMode mode);
// The seller's country as an ISO code: the stored text when it is one, else the code of the
// country it names, else the company country's code.
QString sellerCountryCode(const EInvoiceSellerValues& seller);
// The seller's name, address, registrations, contacts and legal information; the VAT number
// trimmed and upper-case, the SIREN of a French seller's SIRET, the chamber-of-commerce number of a
// Dutch one. What registers the VAT number is for the writer to say.
EInvoiceParty sellerParty(const EInvoiceSellerValues& seller);
// The buyer from the invoice's snapshots and its client: the street is the second-to-last address
// line (empty with fewer than two lines); the country the client's ISO code where it resolves, else
// its country as entered, "DE" without a client; the SIREN that of a French buyer's SIRET.
EInvoiceParty buyerParty(const Invoice& invoice);

} // namespace EInvoiceDocumentTexts
