// One editable row of the invoice, quote and recurring-invoice editors, and the rules on rows that
// the three editors share: row totals, the rows as the amount engine and the margin scheme read them,
// the stored zero-rate category, rows made from catalog items and stored lines, and the re-rating of
// rows for the agricultural flat-rate scheme.
#pragma once

#include "payments/MarginScheme.h"
#include "store/Date.h"
#include "tax/AmountLine.h"
#include "tax/CompanyCountry.h"
#include "tax/FlatRateScheme.h"
#include "tax/TaxMode.h"
#include "tax/VATChoice.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

class CatalogItem;
class CompanyProfile;
struct EInvoiceAmounts;
class Invoice;
class InvoiceLineItem;
class QuoteLineItem;

struct LineItemFormData
{
    // A row loaded from a stored line keeps that line's id; every other row gets a new one.
    QUuid id;
    // 1-based; equals the list index plus one after a move or removal.
    int position = 0;
    // The text of a text row; "--- Seitenumbruch ---" for a page break.
    QString name;
    QString itemDescription;
    QString unit;
    // Shown and edited as a positive number, also on cancellations and credit notes.
    double quantity = 1;
    // Net, or gross when the document's prices include VAT.
    double unitPrice = 0;
    // A fraction: 0.19 for 19 %.
    double vatRate = 0.19;
    std::optional<QUuid> catalogItemID;
    // "standard", "text" or "pageBreak"; only standard rows carry amounts.
    QString itemType;
    // A percentage (10 means 10 %) or an amount taken off the row total.
    double discountValue = 0;
    bool discountIsPercentage = true;
    bool isLaborCost = false;
    // Quote rows only: the invoice that billed the row, and whether the customer left it out.
    std::optional<QUuid> invoicedInvoiceID;
    bool notOrdered = false;
    // Per unit, for the margin schemes.
    std::optional<double> purchasePrice;
    // "E" exempt, "Z" zero-rated, or none for an ordinarily taxed row.
    std::optional<QString> vatCategoryRaw;

    // The boxes of a row that take a typed number.
    enum class Box { quantity, unitPrice, discount, purchasePrice };
    // What the user typed into a box of the row that the box refuses, by box. The row keeps it while
    // it closes, opens again or is built anew, until the user mends it; the number beside it is the
    // one held before, which nothing computes with meanwhile: the row's sum, its margin and the
    // document's totals are withheld, and the document is not saved.
    QMap<Box, QString> refusedTexts;

    // All eighteen fields, numbers compared exactly.
    bool operator==(const LineItemFormData&) const = default;

    // ---- Refused texts -------------------------------------------------------------------------
    bool holdsRefusedText() const { return !refusedTexts.isEmpty(); }
    // The first row that holds a refused text, none when no row does.
    static std::optional<LineItemFormData> firstRefusing(const QList<LineItemFormData>& rows);
    // Why a save writes nothing while a row holds a refused text: "Position 2 enthält eine Eingabe,
    // die nicht gelesen werden kann: „abc“"; then, while the document's own discount box holds one,
    // "Der Rabatt enthält …"; none when nothing does.
    static std::optional<QString> refusedSaveText(
        const QList<LineItemFormData>& rows, const std::optional<QString>& refusedDocumentDiscount = std::nullopt);
    // The stored rows as a reload puts them in place of the held ones. A refused text is the user's
    // own and no stored number replaces it: a held row's refused texts go onto the stored row of the
    // same id, and a held row holding one that the store lacks stays, numbered after the last.
    static QList<LineItemFormData> reloaded(QList<LineItemFormData> stored, const QList<LineItemFormData>& held);

    // ---- Rows of one kind ---------------------------------------------------------------------
    // A new id, position 0, the unit "Stück" in the interface language, quantity 1, price 0, rate
    // 0.19 without category, a percentage discount of 0, no links.
    static LineItemFormData blank(const QString& itemType);
    // The VAT rate and category a new standard row starts with: 0 % outside the regular mode; the
    // general flat rate of `flatRateDate` while the scheme applies; else the company's default VAT,
    // categorised "E" when exempt and "Z" at 0 %; 19 % without a company.
    static std::pair<double, std::optional<QString>> newRowVAT(
        TaxMode taxMode, const std::optional<Date>& flatRateDate, const CompanyProfile* company);
    // The rates a row may choose: the flat rates of `flatRateDate` while the scheme applies; else
    // the company's offered rates; the German presets in the interface language without a company.
    static QList<VATChoice> vatChoices(const std::optional<Date>& flatRateDate, const CompanyProfile* company);
    // Under regular taxation: some standard row is exempt, so the document needs a reason.
    static bool needExemptionReason(TaxMode taxMode, const QList<LineItemFormData>& rows);
    // Under regular taxation: some standard row at 0 % carries no category.
    static bool haveUncategorisedZeroRate(TaxMode taxMode, const QList<LineItemFormData>& rows);
    bool isStandard() const;
    // A standard row whose category is not "E".
    bool isTaxable() const;
    bool isExempt() const;

    // ---- Amounts -----------------------------------------------------------------------------
    // Quantity × unit price less the row discount, unrounded: a percentage counts at most 100 %, an
    // amount leaves at least 0. 0 for rows that are not standard rows.
    double discountedTotal() const;
    // What a fixed row discount larger than quantity × unit price takes instead (that product, never
    // below 0), rounded to cents; none for a percentage and for a discount taken whole.
    std::optional<double> cappedDiscount() const;
    // The category a save stores: "E" at any rate; the row's own category at exactly 0 %; none else.
    std::optional<QString> zeroRateCategory() const;
    // The rows as the amount engine reads them, each as a stored line with the document's price
    // entry: an exempt row counts at rate 0.
    static QList<AmountLine> amountLines(const QList<LineItemFormData>& rows, bool pricesIncludeVat);
    // The margin scheme over the standard rows: each row's total after its own discount, in cents,
    // less its cent share of the document discount the amounts carry, and its purchase (quantity ×
    // purchase price; none without a price, or 0 when `missingPurchaseIsZero`); the country's
    // standard rate; losses offset only in Switzerland.
    static MarginScheme marginScheme(const QList<LineItemFormData>& rows, const EInvoiceAmounts& amounts,
        CompanyCountry country, bool missingPurchaseIsZero);

    // ---- Rows made from other records ----------------------------------------------------------
    // A new id at position 0 with the catalog item's texts, price, rate, type, labour-cost flag and
    // category, its default quantity and its id; a percentage discount of 0.
    static LineItemFormData fromCatalogItem(const CatalogItem& item);
    // The stored line as it stands, with its id (quantities keep their sign); a quote line with its
    // invoice link and its order mark.
    static LineItemFormData fromLineItem(const InvoiceLineItem& line);
    static LineItemFormData fromLineItem(const QuoteLineItem& line);
    // The stored line with a new id at the index's position (index + 1); a quote line without
    // invoice link, ordered.
    static LineItemFormData copyOf(const InvoiceLineItem& line, int index);
    static LineItemFormData copyOf(const QuoteLineItem& line, int index);
    // As a copy, without purchase price; labour cost only while the invoice was not paid in cash.
    static LineItemFormData creditOf(const InvoiceLineItem& line, int index, const Invoice& invoice);

    // Appends one row per catalog item in the given order, each numbered after the highest position
    // in the list. Outside the regular mode every rate becomes 0; under it, with a flat-rate date,
    // taxable rows keep a flat rate of that day and take the general flat rate otherwise. Prices are
    // converted between net and gross where the document and the catalog differ (not for small
    // businesses and margin schemes): gross to two decimals for a whole-cent net price, else four;
    // net always to four.
    static void appendCatalogItems(const QList<const CatalogItem*>& items, QList<LineItemFormData>& rows,
        TaxMode taxMode, const std::optional<Date>& flatRateDate, bool pricesIncludeVat, bool catalogPricesIncludeVat);

    // ---- Flat-rate re-rating -------------------------------------------------------------------
    // Switched on (a scheme): a taxable row moves to the general flat rate of the date unless it
    // holds a flat rate that the company does not offer. Switched off (none): a row at a rate the
    // company does not offer moves to the company's default rate when that is positive and offered,
    // else to its country's standard rate. A re-rated row loses its category. Text rows, page
    // breaks and exempt rows stay. Without a company the German presets are offered.
    void rederiveVATRate(
        const std::optional<FlatRateScheme>& flatRateScheme, const Date& date, const CompanyProfile* company);
    static void rederiveVATRates(QList<LineItemFormData>& rows, const std::optional<FlatRateScheme>& flatRateScheme,
        const Date& date, const CompanyProfile* company);
    // Every taxable row keeps a flat rate of the date or takes the general flat rate; each loses
    // its category.
    static void adjustVATRates(QList<LineItemFormData>& rows, const Date& date);

    // The rates offered to rows: the company's rate options, the German presets without a company.
    static QList<double> offeredRates(const CompanyProfile* company);
};

size_t qHash(const LineItemFormData& row, size_t seed = 0);
