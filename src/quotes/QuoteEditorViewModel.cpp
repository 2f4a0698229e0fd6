// The quote editor's state, its company and client defaults, taxation and row operations.
#include "quotes/QuoteEditorViewModel.h"

#include "invoices/LineItemRules.h"
#include "invoices/SeededDefaults.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/DocumentLine.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "numbering/DocumentNumbering.h"
#include "store/StoredRecordWatch.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CompanyCountry.h"

#include <algorithm>

namespace {

// Used for a new model and whenever the profile gives no usable number of days.
constexpr int defaultValidityDays = 30;

} // namespace

// Sets up the watch on the stored quote first, then writes the starting values straight to the
// members, so construction announces no change.
QuoteEditorViewModel::QuoteEditorViewModel(QObject* parent)
    : QObject(parent)
    , m_storedRecord(new StoredRecordWatch(this))
{
    // A quote moved to the trash elsewhere is gone for the editor.
    m_storedRecord->setGoneTest([](const ManagedObject& record) {
        const Quote* quote = ManagedObject::as<Quote>(&record);
        // A record that is not a quote is not reported as gone by this test.
        return quote && quote->isTrashed();
    });
    // Loading and detaching both go through the existingQuote property, so this one connection
    // keeps the watch on the current quote. The signal comes after the value is stored, so the
    // member already holds the new quote or null.
    connect(this, &QuoteEditorViewModel::changed, this, [this](Field field) {
        if (field == Field::existingQuote)
            m_storedRecord->watch(m_existingQuote);
    });
    m_quoteDate = Date::now();
    m_validUntilDate = m_quoteDate.addingDays(defaultValidityDays);
    m_taxMode = TaxMode::regular;
}

QuoteEditorViewModel::~QuoteEditorViewModel() = default;

int QuoteEditorViewModel::validityDays(const CompanyProfile* profile)
{
    // A missing profile counts as 0 days, which lies outside the range and so gives the default.
    // 365 is kept, while 366 becomes 30.
    const int days = profile ? profile->quoteValidityDays() : 0;
    return days >= 1 && days <= 365 ? days : defaultValidityDays;
}

CompanyCountry QuoteEditorViewModel::companyCountry() const
{
    return CompanyProfile::countryOf(m_profile);
}

// ---- Setters with rules --------------------------------------------------------------------------

void QuoteEditorViewModel::setSelectedClient(Client* client)
{
    // Only a different client is announced, but the steps below run in either case.
    assign(m_selectedClient, client, Field::selectedClient);
    // Without a profile there are no company texts to follow, and the notes stay as they are. A
    // note the profile does not have is followed as an empty text.
    if (m_profile) {
        SeededDefaults::followTexts(*this, m_profile->quoteHeaderNote(client).value_or(QString()),
            m_profile->quoteFooterNote(client).value_or(QString()));
    }
    SeededDefaults::followTaxSetting(*this, Client::taxSettingForNewDocument(client, m_profile));
}

void QuoteEditorViewModel::setTaxMode(TaxMode mode)
{
    // This return also protects the rows: setting the mode already held does not reset their
    // rates.
    if (mode == m_taxMode)
        return;
    m_taxMode = mode;
    // The mode is announced before the rows change, so a listener to this signal still sees the
    // old rates.
    Q_EMIT changed(Field::taxMode);
    if (mode == TaxMode::regular)
        return;
    // The rates are changed on a copy and handed over in one step; if every row was already at 0,
    // no row change is announced.
    QList<LineItemFormData> rows = m_lineItems;
    for (LineItemFormData& row : rows)
        row.vatRate = 0;
    replaceLineItems(rows);
}

void QuoteEditorViewModel::setFlatRateScheme(const std::optional<FlatRateScheme>& scheme)
{
    if (scheme == m_flatRateScheme)
        return;
    m_flatRateScheme = scheme;
    Q_EMIT changed(Field::flatRateScheme);
    // Under any other mode the scheme is stored and announced, but the rows keep the rates they
    // have.
    if (m_taxMode != TaxMode::regular)
        return;
    QList<LineItemFormData> rows = m_lineItems;
    LineItemFormData::rederiveVATRates(rows, scheme, m_quoteDate, m_profile);
    replaceLineItems(rows);
}

void QuoteEditorViewModel::editRows(const std::function<void(QList<LineItemFormData>&)>& edit)
{
    // Works on the stored list itself and announces it even when the callback changed nothing,
    // unlike replaceLineItems, which compares first.
    edit(m_lineItems);
    Q_EMIT changed(Field::lineItems);
}

void QuoteEditorViewModel::replaceLineItems(const QList<LineItemFormData>& rows)
{
    assign(m_lineItems, rows, Field::lineItems);
}

// ---- Filling the model ---------------------------------------------------------------------------

void QuoteEditorViewModel::configure(ObjectContext* context, CompanyProfile* profile)
{
    // Context and profile are kept even when the profile is null; everything after that needs the
    // company. Taxation, prices and notes are overwritten even with an existing quote, so load
    // must run after configure, not before.
    setViewContext(context);
    setProfile(profile);
    if (!profile)
        return;
    const TaxSetting setting = Client::taxSettingForNewDocument(m_selectedClient, profile);
    setTaxMode(setting.taxMode);
    // Assigned directly, because setFlatRateScheme would re-rate the rows.
    assign(m_flatRateScheme, setting.flatRateScheme, Field::flatRateScheme);
    setSeededTaxSetting(setting);
    setVatExemption(VATExemption::fromStoredValue(profile->vatExemptionRaw()));
    setPricesIncludeVat(profile->defaultPricesIncludeVat());
    setHeaderNote(profile->quoteHeaderNote(m_selectedClient).value_or(QString()));
    setFooterNote(profile->quoteFooterNote(m_selectedClient).value_or(QString()));
    // The seeded copies are taken from the values just set. They are the reference for telling an
    // untouched note from one the user has edited when the client changes later.
    setSeededHeaderNote(m_headerNote);
    setSeededFooterNote(m_footerNote);
    // A stored quote has its own number and validity, so neither is derived for it.
    if (m_existingQuote)
        return;
    QString preview;
    // Without a context, or when the preview fails, the number stays empty and configuring goes
    // on.
    if (context) {
        const Result<QString> next = DocumentNumbering(*context).previewQuoteNumber(*profile);
        if (next)
            preview = next.value();
    }
    setPreviewQuoteNumber(preview);
    setValidUntilDate(m_quoteDate.addingDays(validityDays(profile)));
}

void QuoteEditorViewModel::takeQuoteValues(const Quote& quote)
{
    // A mode other than regular zeroes the rows held at this moment. Callers therefore put in the
    // quote's rows after this method, so that their stored rates survive.
    setTaxMode(TaxMode::fromStored(quote.taxModeRaw()));
    // Bypasses the setter so that the stored scheme does not re-rate any rows.
    assign(m_flatRateScheme, FlatRateScheme::fromStored(quote.flatRateSchemeRaw()), Field::flatRateScheme);
    std::optional<VATExemption> exemption = VATExemption::fromStoredValue(quote.vatExemptionRaw());
    // A quote without a readable exemption takes the company's, if a profile has been configured.
    if (!exemption && m_profile)
        exemption = VATExemption::fromStoredValue(m_profile->vatExemptionRaw());
    setVatExemption(exemption);
    setPricesIncludeVat(quote.pricesIncludeVat());
    setDiscountValue(quote.discountValue());
    setDiscountIsPercentage(quote.discountIsPercentage());
    setDiscountLabel(quote.discountLabel().value_or(QString()));
    setHeaderNote(quote.headerNote().value_or(QString()));
    setFooterNote(quote.footerNote().value_or(QString()));
}

void QuoteEditorViewModel::load(Quote& quote)
{
    // Setting the quote first also starts the watch on it, through the connection made in the
    // constructor.
    setExistingQuote(&quote);
    // Choosing the client may fill in its default texts and tax setting; takeQuoteValues has to
    // come later so that the quote's own values replace them.
    setSelectedClient(quote.client());
    setQuoteDate(quote.quoteDate());
    setValidUntilDate(quote.validUntilDate());
    takeQuoteValues(quote);
    setPreviewQuoteNumber(quote.quoteNumber());
    QList<LineItemFormData> rows;
    QSet<QUuid> known;
    for (const QuoteLineItem* line : quote.sortedLineItems()) {
        rows.append(LineItemFormData::fromLineItem(*line));
        // The ids are collected from the stored lines, so the set describes what the quote held
        // when it was loaded.
        known.insert(line->id());
    }
    replaceLineItems(LineItemFormData::reloaded(rows, m_lineItems));
    setKnownLineItemIDs(known);
}

void QuoteEditorViewModel::prefillDuplicating(const Quote& source)
{
    // The same order as in load: client defaults first, then the source's values, then the rows.
    // The existing quote is not set, so the source itself is not being edited.
    setSelectedClient(source.client());
    takeQuoteValues(source);
    // One reading of the clock serves both dates. The validity comes from the current profile, not
    // from the source's own span.
    const Date now = Date::now();
    setQuoteDate(now);
    setValidUntilDate(now.addingDays(validityDays(m_profile)));
    QList<LineItemFormData> rows;
    const QList<QuoteLineItem*> lines = source.sortedLineItems();
    for (qsizetype index = 0; index < lines.size(); ++index)
        rows.append(LineItemFormData::copyOf(*lines.at(index), int(index)));
    replaceLineItems(rows);
}

// ---- Rows ----------------------------------------------------------------------------------------

LineItemEditing::RowRating QuoteEditorViewModel::rowRating() const
{
    // The quote date is passed only while the flat-rate scheme applies; an empty date means that
    // no flat rates are in play.
    return {m_taxMode, flatRateApplies() ? std::optional(m_quoteDate) : std::nullopt, m_profile, m_pricesIncludeVat};
}

void QuoteEditorViewModel::replaceRenumbered(QList<LineItemFormData> rows)
{
    // Positions count from 1 while the list counts from 0: the row at index 0 gets position 1.
    for (qsizetype index = 0; index < rows.size(); ++index)
        rows[index].position = int(index) + 1;
    replaceLineItems(rows);
}

void QuoteEditorViewModel::removeLineItems(const QSet<qsizetype>& offsets)
{
    QList<LineItemFormData> kept;
    kept.reserve(m_lineItems.size());
    for (qsizetype index = 0; index < m_lineItems.size(); ++index) {
        // Offsets that match no row have no effect. Removing offset 0 from three rows leaves the
        // former second and third as positions 1 and 2.
        if (!offsets.contains(index))
            kept.append(m_lineItems.at(index));
    }
    replaceRenumbered(kept);
}

void QuoteEditorViewModel::moveLineItems(const QSet<qsizetype>& offsets, qsizetype destination)
{
    const qsizetype count = m_lineItems.size();
    // A destination past the end means the end, a negative one the start.
    destination = std::clamp<qsizetype>(destination, 0, count);
    QList<LineItemFormData> moved;
    QList<LineItemFormData> before;
    QList<LineItemFormData> after;
    // Splits the rows into three lists, each keeping its order. With A B C D, offset 0 and
    // destination 3, before is B C, moved is A and after is D, which gives B C A D.
    for (qsizetype index = 0; index < count; ++index) {
        const LineItemFormData& row = m_lineItems.at(index);
        if (offsets.contains(index))
            moved.append(row);
        else if (index < destination)
            before.append(row);
        else
            after.append(row);
    }
    replaceRenumbered(before + moved + after);
}

void QuoteEditorViewModel::adjustFlatRatesToQuoteDate()
{
    // Adjusts a copy, so rows that already fit the date cause no announcement.
    QList<LineItemFormData> rows = m_lineItems;
    LineItemFormData::adjustVATRates(rows, m_quoteDate);
    replaceLineItems(rows);
}

// ---- Taxation ------------------------------------------------------------------------------------

bool QuoteEditorViewModel::flatRateApplies() const
{
    // The test takes the scheme as its raw value; no scheme is passed on as an empty optional.
    const std::optional<QString> schemeRaw
        = m_flatRateScheme ? std::optional(m_flatRateScheme->rawValue()) : std::nullopt;
    return !FlatRateScheme::isExcluded(schemeRaw, m_taxMode, companyCountry());
}

bool QuoteEditorViewModel::companyOffersFlatRate() const
{
    return m_profile && m_profile->flatRateScheme().has_value();
}

bool QuoteEditorViewModel::mayShowFlatRateLeftoverHint() const
{
    return LineItemRules::mayNeedFlatRateSuggestion(m_profile, m_taxMode, m_flatRateScheme);
}

bool QuoteEditorViewModel::showsFlatRateLeftoverHint() const
{
    // The first test does not look at the rows, so they are searched only when a hint is possible
    // at all.
    return mayShowFlatRateLeftoverHint() && LineItemRules::hasUnofferedFlatRate(m_profile, m_lineItems);
}

QList<double> QuoteEditorViewModel::flatRateMismatches() const
{
    if (!flatRateApplies())
        return {};
    QList<double> rates;
    for (const LineItemFormData& row : m_lineItems) {
        // Rows that are not standard and those in category "E" or "Z" are left out, since their
        // rate is not expected to be a flat rate.
        if (row.isStandard() && row.vatCategoryRaw != QStringLiteral("E") && row.vatCategoryRaw != QStringLiteral("Z"))
            rates.append(row.vatRate);
    }
    return AgriculturalFlatRates::invalidRates(rates, m_quoteDate);
}

bool QuoteEditorViewModel::hasUncategorisedZeroRate() const
{
    return LineItemFormData::haveUncategorisedZeroRate(m_taxMode, m_lineItems);
}

bool QuoteEditorViewModel::needsExemptionReason() const
{
    return LineItemFormData::needExemptionReason(m_taxMode, m_lineItems);
}

bool QuoteEditorViewModel::usesGrossPricing() const
{
    // The gross price entry counts only under regular taxation. In other modes the flag may stay
    // set, but netsByRate then does not divide the amounts by 1 + rate.
    return m_pricesIncludeVat && m_taxMode == TaxMode::regular;
}

QList<VATChoice> QuoteEditorViewModel::vatChoices() const
{
    return LineItemFormData::vatChoices(flatRateApplies() ? std::optional(m_quoteDate) : std::nullopt, m_profile);
}

void QuoteEditorViewModel::detachFromStoredQuote()
{
    if (m_existingQuote == nullptr)
        return;
    // The rows of a deleted quote are gone with it; fresh identities keep the new ones apart.
    QList<LineItemFormData> rows = m_lineItems;
    // The ids change on a copy, which is then stored as a whole.
    for (LineItemFormData& row : rows)
        row.id = QUuid::createUuid();
    setLineItems(rows);
    // The known ids belong to the old quote's rows and match none of the new ones. Clearing the
    // quote last moves the watch to null once rows and ids are already consistent.
    setKnownLineItemIDs({});
    setExistingQuote(nullptr);
}
