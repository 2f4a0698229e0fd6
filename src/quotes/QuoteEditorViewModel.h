// The editing state behind one open quote form: client, dates, taxation, discount, rows and texts,
// with the company and client defaults, the totals the summary shows, the change snapshot and the
// save that writes the quote as a draft without a number.
#pragma once

#include "invoices/EditorStateFields.h"
#include "invoices/LineItemEditing.h"
#include "invoices/LineItemFormData.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "payments/MarginScheme.h"
#include "store/Date.h"
#include "store/Error.h"
#include "store/Result.h"
#include "tax/DocumentTotals.h"
#include "tax/FlatRateScheme.h"
#include "tax/TaxMode.h"
#include "tax/TaxSetting.h"
#include "tax/VATChoice.h"
#include "tax/VATExemption.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>

class CatalogItem;
class Client;
class CompanyProfile;
class ObjectContext;
class Quote;
class QuoteLineItem;
class StoredRecordWatch;

// Every stored property of the editor, in declaration order: type, name, and the name in setters.
// The properties of the second kind run a rule when assigned and have hand-written setters.
#define TALLWICK_QUOTE_EDITOR_STATE(FIELD, FIELD_WITH_RULE)                                                            \
    FIELD_WITH_RULE(Client*, selectedClient, SelectedClient)                                                           \
    FIELD(Date, quoteDate, QuoteDate)                                                                                  \
    FIELD(Date, validUntilDate, ValidUntilDate)                                                                        \
    FIELD_WITH_RULE(TaxMode, taxMode, TaxMode)                                                                         \
    FIELD_WITH_RULE(std::optional<FlatRateScheme>, flatRateScheme, FlatRateScheme)                                     \
    TALLWICK_DOCUMENT_EDITOR_ROWS_STATE(FIELD)                                                                         \
    FIELD(QString, headerNote, HeaderNote)                                                                             \
    FIELD(QString, footerNote, FooterNote)                                                                             \
    FIELD(std::optional<VATExemption>, vatExemption, VatExemption)                                                     \
    FIELD(QString, previewQuoteNumber, PreviewQuoteNumber)                                                             \
    FIELD(Quote*, existingQuote, ExistingQuote)                                                                        \
    FIELD(QSet<QUuid>, knownLineItemIDs, KnownLineItemIDs)                                                             \
    FIELD(ObjectContext*, viewContext, ViewContext)                                                                    \
    FIELD(CompanyProfile*, profile, Profile)                                                                           \
    FIELD(QString, seededHeaderNote, SeededHeaderNote)                                                                 \
    FIELD(QString, seededFooterNote, SeededFooterNote)                                                                 \
    FIELD(TaxSetting, seededTaxSetting, SeededTaxSetting)

class QuoteEditorViewModel : public QObject, public LineItemEditing
{
    Q_OBJECT

public:
    // Names each stored property in the change signals.
    TALLWICK_EDITOR_FIELDS(TALLWICK_QUOTE_EDITOR_STATE)

    // The editable values under fixed keys; two snapshots differ when some key's values differ.
    using Snapshot = QHash<QString, QVariant>;

    // Dated now, valid for 30 calendar days, regular taxation with net prices, no rows.
    explicit QuoteEditorViewModel(QObject* parent = nullptr);
    ~QuoteEditorViewModel() override;

    // ---- State ---------------------------------------------------------------------------------
    // Assigning the value a property holds announces nothing; any other value is announced after
    // it is stored. Values compare exactly; records by identity.
    TALLWICK_EDITOR_ACCESSORS(TALLWICK_QUOTE_EDITOR_STATE)

    // Stores the client, also the one already chosen, and then re-derives the texts and the tax
    // setting the user has not changed since they were filled in.
    void setSelectedClient(Client* client);
    // A new mode other than regular puts every row at 0 %; switching back restores nothing.
    void setTaxMode(TaxMode mode);
    // The switch the user flips: setting the value it holds changes nothing; otherwise, under
    // regular taxation, the rows are re-rated for the quote date.
    void setFlatRateScheme(const std::optional<FlatRateScheme>& scheme);

    // Finding, replacing and adding rows, and their first rates: see LineItemEditing.

    // ---- Filling the model (once, before the form takes its snapshot) ------------------------------
    // Keeps the context and the profile; with a profile, the company's tax setting, exemption, price
    // entry, quote texts, the number a new quote would get (not claimed) and its validity.
    void configure(ObjectContext* context, CompanyProfile* profile);
    // Every value of a saved quote; its rows keep their ids and links.
    void load(Quote& quote);
    // A new quote with the source's client, taxation, discount, texts and rows (new ids, no invoice
    // links, all ordered), dated now with a fresh validity.
    void prefillDuplicating(const Quote& source);
    // The validity a new quote takes: the profile's days when they lie in 1 … 365, else 30.
    static int validityDays(const CompanyProfile* profile);

    // ---- Rows ----------------------------------------------------------------------------------
    // Offsets refer to the list before the removal; every row is renumbered 1 … n.
    void removeLineItems(const QSet<qsizetype>& offsets);
    // Moves the rows at the offsets before `destination`, which counts rows before the move; every
    // row is renumbered 1 … n. Offsets outside the list are ignored.
    void moveLineItems(const QSet<qsizetype>& offsets, qsizetype destination);
    // Every taxable row to a flat rate of the quote date.
    void adjustFlatRatesToQuoteDate();

    // ---- Taxation ------------------------------------------------------------------------------
    // Regular mode, a scheme chosen and a German company (or none, or an unknown country).
    bool flatRateApplies() const;
    bool companyOffersFlatRate() const;
    // The company works under the scheme, this quote does not, and a row holds a flat rate the
    // company does not offer.
    bool showsFlatRateLeftoverHint() const;
    // The company works under the scheme and this quote does not: a row may come to hold one.
    bool mayShowFlatRateLeftoverHint() const;
    // While the scheme applies: the rates of taxable standard rows (neither "E" nor "Z") that are no
    // flat rate of the quote date, each once.
    QList<double> flatRateMismatches() const;
    bool hasUncategorisedZeroRate() const;
    bool needsExemptionReason() const;
    bool usesGrossPricing() const;
    QList<VATChoice> vatChoices() const;

    // ---- Totals --------------------------------------------------------------------------------
    // A row or the quote's discount holds a text its box refused: every total is withheld.
    bool holdsRefusedText() const;
    // The rows' amounts under the quote's tax settings, by the engine of the e-invoice.
    EInvoiceAmounts amounts() const;
    // Per exact rate the net of the standard rows and its share of the document discount.
    DocumentTotals documentTotals() const;
    // The labour-cost rows after their share of the discount: gross under regular taxation, net
    // otherwise; rounded to cents.
    double laborCostGross() const;
    // Under the three margin modes only.
    std::optional<MarginScheme> marginScheme() const;

    // ---- Unsaved changes -----------------------------------------------------------------------
    // The 13 editable values; the number preview, the link to the saved quote and the seeded copies
    // stay out.
    Snapshot changeSnapshot() const;

    // ---- Save ----------------------------------------------------------------------------------
    enum class SaveError { lockedQuote, deletedElsewhere };
    static constexpr char saveErrorDomain[] = "Tallwick.QuoteEditor";
    static Error saveError(SaveError kind);
    // Writes the quote (a new draft without a number, or the loaded one) with its rows, client
    // snapshots and totals and saves the context. A quote that is accepted, confirmed or invoiced is
    // refused before anything changes. A failed store save rolls the context back; the model keeps
    // every value.
    Result<Quote*> save(CompanyProfile* profile);
    // The stored rows of the quote by id: relationship and fetch together, by position; deleted rows
    // skipped; a repeated id under a fresh key of its own.
    static QHash<QUuid, QuoteLineItem*> existingLineItems(Quote& quote, ObjectContext& context);

    // ---- The stored quote ----------------------------------------------------------------------
    // What another window or process did to the quote being edited since it was loaded or saved
    // here. While it is deleted elsewhere the save refuses, and the input stays.
    StoredRecordWatch& storedRecord() const { return *m_storedRecord; }
    // Lets go of the stored quote, so that the next save writes the input as a new quote; its rows
    // get new identities. Nothing without a stored quote.
    void detachFromStoredQuote();

protected:
    const QList<LineItemFormData>& editedRows() const override { return m_lineItems; }
    void editRows(const std::function<void(QList<LineItemFormData>&)>& edit) override;
    RowRating rowRating() const override;

Q_SIGNALS:
    // After every change of one property, also of one in-place edit of the rows.
    void changed(QuoteEditorViewModel::Field field);

private:
    StoredRecordWatch* m_storedRecord;
    template <typename T> void assign(T& member, const T& value, Field field)
    {
        if (member == value)
            return;
        member = value;
        Q_EMIT changed(field);
    }
    void replaceLineItems(const QList<LineItemFormData>& rows);
    // Stores the rows numbered 1 … n in list order.
    void replaceRenumbered(QList<LineItemFormData> rows);
    // Tax mode (unknown → regular), scheme, exemption (else the profile's), prices, discount and
    // texts of a stored quote.
    void takeQuoteValues(const Quote& quote);
    CompanyCountry companyCountry() const;

    TALLWICK_EDITOR_MEMBERS(TALLWICK_QUOTE_EDITOR_STATE)
};
