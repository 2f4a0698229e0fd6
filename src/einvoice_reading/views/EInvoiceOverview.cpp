// The overview tab of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceOverview.h"

#include "einvoice_reading/views/EInvoiceBadge.h"
#include "einvoice_reading/views/EInvoicePartyCard.h"
#include "einvoice_reading/views/EInvoicePresentation.h"
#include "einvoice_reading/views/EInvoiceRow.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "format/DateFormatting.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <limits>

namespace {

using EInvoiceViewParts::TextOptions;
using LocalizedStrings::text;

// Builds a column of cards from one e-invoice reading, all of it inside the constructor. The
// constructor decides which cards the document has data for and calls one add method per card, so
// the order of those calls is the order on screen. Most add methods get an empty card from
// addCard, which registers it, and then fill its content layout with rows, stacks and split lines.
// The currency is settled before the first card because nearly every amount is formatted with it.
// Value alignment comes last, over the list of registered cards, once their rows exist.
const QString minusPrefix = QStringLiteral("\u2212 ");
const QString plusPrefix = QStringLiteral("+ ");
const QString dotSeparator = QStringLiteral(" \u00B7 ");

// Takes finished text, unlike text(), which in this file looks up a key of the string tables. A
// key passed here directly would appear on screen as it stands.
StyledLabel* label(const QString& value, const FontSpec& font, const QColor& color, TextOptions options = {})
{
    return EInvoiceViewParts::text(value, font, color, options);
}

// A stack of texts on the leading side and, when given, one on the trailing side.
QWidget* splitLine(QWidget* leading, QWidget* trailing)
{
    auto* line = new QWidget;
    QHBoxLayout* layout = EInvoiceViewParts::row(line, 10);
    // The stretch of 1 gives the leading side all spare width, which pushes the trailing widget,
    // added with stretch 0, to the far edge at its own width. Both stick to the top, so an amount
    // stays level with the first line of a text that wraps.
    layout->addWidget(leading, 1, Qt::AlignTop);
    // A null trailing widget is allowed and leaves the leading side alone on the line; addSkonto
    // relies on this for a tier without a computed amount.
    if (trailing)
        layout->addWidget(trailing, 0, Qt::AlignTop);
    return line;
}

// With an alignment set, a layout gives each part only its preferred width. That suits short
// captions, but a wrapping text or a split line needs the full width, so callers with such parts
// pass an empty alignment or clear it afterwards.
QWidget* stack(const QList<QWidget*>& parts, int spacing, Qt::Alignment alignment = Qt::AlignLeading)
{
    auto* holder = new QWidget;
    QVBoxLayout* layout = EInvoiceViewParts::column(holder, spacing);
    for (QWidget* part : parts)
        layout->addWidget(part, 0, alignment);
    return holder;
}

// The label is a key and is looked up here, while the value is shown as passed. Labels that are
// already filled in, or are the same in every language, go straight into an EInvoiceRow instead.
void addRow(CardContainer* card, const QString& labelKey, const QString& value, EInvoiceRow::Options options = {})
{
    card->contentLayout()->addWidget(new EInvoiceRow(text(labelKey), value, options));
}

// An absent amount and a stated zero both give false, so an allowance total of 0.00 adds no row.
// Totals such as net and gross are tested for presence only and do show a zero.
bool presentAndNotZero(const std::optional<Decimal>& amount)
{
    return amount && !amount->isZero();
}

} // namespace

// The currency is set in the initializer list because the add methods called in the body read it
// through the member.
EInvoiceOverview::EInvoiceOverview(const EInvoiceReading& reading, QWidget* parent)
    : EInvoiceScroll(parent)
    , m_currency(EInvoicePresentation::currencyCode(reading.document))
{
    setObjectName(QStringLiteral("eInvoiceOverview"));
    const EInvoiceDocument& document = reading.document;
    // The amounts card is added without a condition, which is why addAmounts has a text of its own
    // for a document that states nothing.
    addAmounts(reading);
    if (!reading.skonto.isEmpty())
        addSkonto(reading);
    // Due date and terms are fields of the document rather than of the payment instructions, so
    // either of them can call for the card while payment is empty.
    if (document.payment || document.dueDate || document.paymentTermsText)
        addPayment(document);
    // A party card fills itself in its constructor and is a type of its own, so it cannot come
    // from addCard. The object name and the entry in the section list are therefore repeated here;
    // without the entry the card would be missing from sections() and from the alignment pass.
    auto addParty = [this](const QString& title, const QString& icon, const EInvoiceDocument::Party& party) {
        auto* card = new EInvoicePartyCard(title, icon, party);
        card->setObjectName(QStringLiteral("section.") + title);
        m_sections << card;
        addSection(card);
    };
    addParty(QStringLiteral("Verkäufer"), QStringLiteral("building.2"), document.seller);
    addParty(QStringLiteral("Käufer"), QStringLiteral("person.crop.square"), document.buyer);
    // The same static list decides on the card and later fills it, so the card cannot come out
    // empty.
    if (!references(document).isEmpty())
        addReferences(document);
    if (document.billingPeriod || document.delivery)
        addDelivery(document);
    // This asks for the effective breakdown, which may be derived; addVATBreakdown marks that case
    // with a badge.
    if (!document.effectiveVATBreakdown().isEmpty())
        addVATBreakdown(document);
    if (!document.allowances.isEmpty() || !document.charges.isEmpty())
        addAllowancesAndCharges(document);
    if (!document.notes.isEmpty())
        addNotes(document);
    // Runs after the last add method, as it works on the rows a card holds by then. It goes card
    // by card, and as_const keeps the loop from detaching the list.
    for (CardContainer* section : std::as_const(m_sections))
        EInvoiceRow::alignValues(section);
}

QList<CardContainer*> EInvoiceOverview::sections() const
{
    // The list is a copy, but its pointers are the live cards of this view.
    return m_sections;
}

// Returns the card empty but already registered and placed, so callers may add content in any
// number of steps. The title serves both the card and its object name, exactly as passed, so
// changing a title also changes the name by which the card is found.
CardContainer* EInvoiceOverview::addCard(const QString& title, const QString& icon, int spacing)
{
    auto* card = new CardContainer(title, icon);
    card->setObjectName(QStringLiteral("section.") + title);
    card->contentLayout()->setSpacing(spacing);
    m_sections << card;
    addSection(card);
    return card;
}

void EInvoiceOverview::addAmounts(const EInvoiceReading& reading)
{
    const EInvoiceDocument::Totals& totals = reading.document.totals;
    CardContainer* card = addCard(QStringLiteral("Beträge"), QStringLiteral("banknote"), 7);
    // Formats in the document's currency. The two VAT totals bypass it because each can have a
    // currency of its own.
    const auto amount
        = [this](const std::optional<Decimal>& value) { return EInvoicePresentation::centsText(value, m_currency); };
    const EInvoiceRow::Options isAmount { .isAmount = true };
    if (totals.lineTotal)
        addRow(card, QStringLiteral("Summe Positionen"), amount(totals.lineTotal), isAmount);
    // The minus sign is put in front of the text and not computed: an allowance total of 5 reads
    // as a minus, a space and the formatted 5. The stated number itself is left unchanged.
    if (presentAndNotZero(totals.allowanceTotal))
        addRow(card, QStringLiteral("Nachlässe"), minusPrefix + amount(totals.allowanceTotal), isAmount);
    if (presentAndNotZero(totals.chargeTotal))
        addRow(card, QStringLiteral("Zuschläge"), plusPrefix + amount(totals.chargeTotal), isAmount);
    if (totals.netTotal)
        addRow(card, QStringLiteral("Netto"), amount(totals.netTotal), isAmount);
    // The VAT total may name its own currency, and the document's currency applies only when it
    // does not.
    if (totals.vatTotal)
        addRow(card, EInvoicePresentation::companyText(QStringLiteral("Umsatzsteuer")),
            EInvoicePresentation::centsText(totals.vatTotal, totals.vatTotalCurrency.value_or(m_currency)), isAmount);
    // The VAT total in the tax currency needs both the amount and that currency's code. With the
    // code missing the row is left out, since the amount would otherwise appear under the wrong
    // currency.
    if (totals.vatTotalInTaxCurrency && reading.document.taxCurrencyCode)
        card->contentLayout()->addWidget(new EInvoiceRow(
            LocalizedStrings::fill(EInvoicePresentation::companyText(QStringLiteral("einvoice.vatInCurrency")),
                { *reading.document.taxCurrencyCode }),
            EInvoicePresentation::centsText(totals.vatTotalInTaxCurrency, *reading.document.taxCurrencyCode),
            isAmount));
    if (totals.grossTotal)
        addRow(card, QStringLiteral("Brutto"), amount(totals.grossTotal), isAmount);
    if (presentAndNotZero(totals.prepaid))
        addRow(card, QStringLiteral("Bereits gezahlt"), minusPrefix + amount(totals.prepaid), isAmount);
    // Rounding can go either way, so it gets no fixed prefix and shows the sign of its own number.
    if (presentAndNotZero(totals.roundingAmount))
        addRow(card, QStringLiteral("Rundung"), amount(totals.roundingAmount), isAmount);
    if (totals.due) {
        // The divider sets the amount due apart from the sums that lead to it. The line is a split
        // line rather than a row because it uses a larger, accented font.
        card->contentLayout()->addWidget(EInvoiceViewParts::divider(2));
        auto* due = label(
            amount(totals.due), { TextStyle::Body, QFont::Bold, true }, DesignTokens::accent(), { .selectable = true });
        due->setObjectName(QStringLiteral("amountDue"));
        card->contentLayout()->addWidget(
            splitLine(label(text(QStringLiteral("Fälliger Betrag")), { TextStyle::Subheadline, QFont::DemiBold },
                          DesignTokens::primary()),
                due));
    }
    // A document that states no amount at all says so instead of leaving the card blank.
    if (card->contentLayout()->count() == 0) {
        // This check has to follow all rows, as it counts what they added. A document whose only
        // totals are a zero allowance, charge, prepaid or rounding amount ends up here too,
        // because those add nothing.
        auto* none = label(text(QStringLiteral("einvoice.amounts.empty")), { TextStyle::Subheadline },
            DesignTokens::secondary(), { .wraps = true });
        none->setObjectName(QStringLiteral("amountsEmpty"));
        card->contentLayout()->addWidget(none);
    }
}

// Adds one line per discount tier: on the leading side the terms and the last day to use them, on
// the trailing side the reduced amount above the one it replaces.
void EInvoiceOverview::addSkonto(const EInvoiceReading& reading)
{
    const EInvoiceDocument& document = reading.document;
    CardContainer* card = addCard(QStringLiteral("Skonto"), QStringLiteral("percent"), 8);
    // Empty when the document has no usable issue date; the tiers are then shown without a last
    // day.
    const std::optional<Date> issueDay = EInvoiceReading::localDay(document.issueDate);
    for (const SkontoParser::Tier& tier : reading.skonto) {
        // The number of days is passed twice: as a double it selects the singular or plural form,
        // and in the list it fills the text.
        QList<QWidget*> leading { label(
            LocalizedStrings::plural(QStringLiteral("einvoice.skonto.tier %lld"), double(tier.days),
                { EInvoicePresentation::percentText(tier.percent), tier.days }),
            { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary(), { .wraps = true }) };
        // The day count is wider than int, so it is checked against the upper limit before the
        // cast below; a huge count read from free text would otherwise wrap to some other day.
        if (issueDay && tier.days <= std::numeric_limits<int>::max()) {
            // An unchanged day is taken to mean that the addition failed. Only for a tier of 0
            // days is the issue date itself the right answer: 1 March plus 14 days must differ
            // from 1 March, plus 0 days must not.
            const Date until = issueDay->addingDays(int(tier.days));
            // A day the calendar cannot form leaves the date out.
            if (until != *issueDay || tier.days == 0) {
                auto* untilText = label(
                    LocalizedStrings::format(QStringLiteral("einvoice.skonto.until"),
                        { DateFormatting::localDate(until) }),
                    { TextStyle::Caption }, DesignTokens::secondary());
                untilText->setObjectName(QStringLiteral("skontoUntil"));
                leading << untilText;
            }
        }
        QWidget* trailing = nullptr;
        // Calculated from the amount due, not from the gross total. When it gives no value the
        // trailing side stays null, and splitLine copes with that.
        if (const std::optional<Decimal> after = tier.amountAfterDiscount(document.totals.due)) {
            auto* afterText = label(EInvoicePresentation::centsText(after, m_currency),
                { TextStyle::Subheadline, QFont::DemiBold, true }, DesignTokens::green());
            afterText->setObjectName(QStringLiteral("skontoAmount"));
            afterText->setAlignment(Qt::AlignTrailing);
            auto* instead = label(LocalizedStrings::format(QStringLiteral("einvoice.skonto.instead"),
                                      { EInvoicePresentation::centsText(document.totals.due, m_currency) }),
                { TextStyle::Caption2 }, DesignTokens::secondary());
            instead->setAlignment(Qt::AlignTrailing);
            // The alignment places the two labels at the trailing edge although their widths
            // differ, while setAlignment above governs the text inside each label.
            trailing = stack({ afterText, instead }, 2, Qt::AlignTrailing);
        }
        card->contentLayout()->addWidget(splitLine(stack(leading, 2), trailing));
    }
}

void EInvoiceOverview::addPayment(const EInvoiceDocument& document)
{
    CardContainer* card = addCard(QStringLiteral("Zahlung"), QStringLiteral("creditcard"), 7);
    const std::optional<EInvoiceDocument::PaymentInstructions>& payment = document.payment;
    const EInvoiceRow::Options mono { .isMono = true };
    // The row depends on the type code. The document's own wording wins over the label derived
    // from the code.
    if (payment && payment->meansTypeCode)
        addRow(card, QStringLiteral("Zahlungsart"),
            payment->meansText.value_or(EInvoicePresentation::paymentMeansLabel(*payment->meansTypeCode)));
    if (document.dueDate)
        addRow(card, QStringLiteral("Fällig am"), EInvoicePresentation::dateText(document.dueDate));
    if (payment) {
        // All rows of one transfer are added before the next begins, so with several accounts each
        // IBAN stays next to its BIC and holder.
        for (const EInvoiceDocument::PaymentInstructions::CreditTransfer& transfer : payment->creditTransfers) {
            if (transfer.iban) {
                // The IBAN is shown in groups of four but copied without any whitespace: "DE12
                // 3456" goes to the clipboard as "DE123456".
                QString compact = *transfer.iban;
                compact.remove(QRegularExpression(QStringLiteral("\\s")));
                card->contentLayout()->addWidget(new EInvoiceRow(QStringLiteral("IBAN"),
                    EInvoicePresentation::formattedIBAN(*transfer.iban), { .isMono = true, .copyValue = compact }));
            }
            if (transfer.bic)
                card->contentLayout()->addWidget(new EInvoiceRow(QStringLiteral("BIC"), *transfer.bic, mono));
            if (transfer.accountName)
                addRow(card, QStringLiteral("Kontoinhaber"), *transfer.accountName);
        }
        // The copied value equals the shown one, so the payment reference can be taken over
        // exactly as the document has it.
        if (payment->remittanceInfo)
            addRow(card, QStringLiteral("Verwendungszweck"), *payment->remittanceInfo,
                { .copyValue = *payment->remittanceInfo });
        if (const auto& paymentCard = payment->card) {
            // Joining a list puts the dot only between two parts, so a card with just a number or
            // just a holder shows that part alone.
            QStringList parts;
            if (paymentCard->maskedNumber)
                parts << *paymentCard->maskedNumber;
            if (paymentCard->holderName)
                parts << *paymentCard->holderName;
            addRow(card, QStringLiteral("Karte"), parts.join(dotSeparator));
        }
        if (const auto& debit = payment->directDebit) {
            if (debit->mandateReference)
                addRow(card, QStringLiteral("Mandatsreferenz"), *debit->mandateReference, mono);
            if (debit->creditorID)
                addRow(card, QStringLiteral("Gläubiger-ID"), *debit->creditorID, mono);
            if (debit->debitedIBAN)
                addRow(card, QStringLiteral("Belastetes Konto"),
                    EInvoicePresentation::formattedIBAN(*debit->debitedIBAN), mono);
        }
    }
    // The discount lines are taken out of the terms here. When nothing is returned, whether
    // because the terms were absent or because no text remained, the block is left out.
    if (const std::optional<QString> terms = SkontoParser::removeSkontoLines(document.paymentTermsText)) {
        auto* block = stack(
            { label(text(QStringLiteral("Zahlungsbedingungen")), { TextStyle::Caption }, DesignTokens::secondary()),
                label(*terms, { TextStyle::Subheadline }, DesignTokens::primary(),
                    { .selectable = true, .wraps = true }) },
            3);
        block->setObjectName(QStringLiteral("paymentTerms"));
        block->layout()->setContentsMargins(0, 4, 0, 0);
        // Clears the leading alignment that stack() gave both labels, so that the wrapping terms
        // use the full card width. The labels were created inline and are reached through the
        // layout items.
        for (int index = 0; index < block->layout()->count(); ++index)
            block->layout()->setAlignment(block->layout()->itemAt(index)->widget(), {});
        card->contentLayout()->addWidget(block);
    }
}

// Static and free of widgets: it depends only on the document, so the constructor can call it
// before any card exists.
QList<EInvoiceOverview::ReferenceRow> EInvoiceOverview::references(const EInvoiceDocument& document)
{
    QList<ReferenceRow> rows;
    // An absent field and an empty string are treated alike. The label key is resolved here, so a
    // finished row holds display text and no key.
    const auto add = [&rows](const QString& labelKey, const EInvoiceDocument::Text& value, bool isMono, bool copyable) {
        if (value && !value->isEmpty())
            rows << ReferenceRow { text(labelKey), *value, isMono, copyable };
    };
    // One field with two labels: in an XRechnung the buyer reference is the Leitweg-ID, elsewhere
    // a plain buyer reference. It is the only row that offers a copy value.
    add(document.profile.kind() == EInvoiceProfile::Kind::xrechnung ? QStringLiteral("Leitweg-ID")
                                                                    : QStringLiteral("Käuferreferenz"),
        document.buyerReference, true, true);
    add(QStringLiteral("Bestellnummer"), document.orderReference, true, false);
    add(QStringLiteral("Auftragsnummer"), document.salesOrderReference, true, false);
    add(QStringLiteral("Vertragsnummer"), document.contractReference, true, false);
    add(QStringLiteral("Projekt"), document.projectReference, false, false);
    add(QStringLiteral("Ausschreibung"), document.tenderReference, true, false);
    add(QStringLiteral("Objektkennung"), document.invoicedObjectID, true, false);
    add(QStringLiteral("Buchungskonto"), document.accountingCost, true, false);
    add(QStringLiteral("Lieferavis"), document.despatchAdviceReference, true, false);
    add(QStringLiteral("Wareneingang"), document.receivingAdviceReference, true, false);
    for (const EInvoiceDocument::PrecedingInvoice& preceding : document.precedingInvoices) {
        // Number and date are each optional. Both give the combined text, one alone gives that
        // one, and neither leaves the value empty, so the entry is skipped below.
        QString value;
        if (preceding.number && preceding.issueDate)
            value = LocalizedStrings::format(QStringLiteral("einvoice.precedingInvoice"),
                { *preceding.number, EInvoicePresentation::dateText(preceding.issueDate) });
        else if (preceding.number)
            value = *preceding.number;
        else if (preceding.issueDate)
            value = EInvoicePresentation::dateText(preceding.issueDate);
        if (!value.isEmpty())
            rows << ReferenceRow { text(QStringLiteral("Vorausgegangene Rechnung")), value, false, false };
    }
    return rows;
}

void EInvoiceOverview::addReferences(const EInvoiceDocument& document)
{
    CardContainer* card = addCard(QStringLiteral("Referenzen"), QStringLiteral("number"), 7);
    // Both branches of the copy value must have one type, hence the explicit optional. An empty
    // optional marks a row without a copy value.
    for (const ReferenceRow& row : references(document))
        card->contentLayout()->addWidget(new EInvoiceRow(row.label, row.value,
            { .isMono = row.isMono, .copyValue = row.copyable ? std::optional<QString>(row.value) : std::nullopt }));
}

void EInvoiceOverview::addDelivery(const EInvoiceDocument& document)
{
    CardContainer* card = addCard(QStringLiteral("Leistung und Lieferung"), QStringLiteral("calendar"), 7);
    // Start and end are formatted separately, so a period with one open end shows the placeholder
    // on that side of the dash.
    if (const auto& period = document.billingPeriod)
        addRow(card, QStringLiteral("Leistungszeitraum"),
            EInvoicePresentation::dateText(period->start) + QStringLiteral(" \u2013 ")
                + EInvoicePresentation::dateText(period->end));
    if (const auto& delivery = document.delivery) {
        if (delivery->date)
            addRow(card, QStringLiteral("Lieferdatum"), EInvoicePresentation::dateText(delivery->date));
        if (delivery->partyName)
            addRow(card, QStringLiteral("Empfänger"), *delivery->partyName);
        // The address uses the same lines as the party card, joined by commas into a single row
        // value. An address that is present but empty adds no row.
        if (delivery->address && !delivery->address->isEmpty())
            addRow(card, QStringLiteral("Lieferadresse"),
                EInvoicePartyCard::addressLines(*delivery->address).join(QStringLiteral(", ")));
        if (delivery->locationID)
            addRow(card, QStringLiteral("Lieferort-ID"), delivery->locationID->value, { .isMono = true });
    }
}

void EInvoiceOverview::addVATBreakdown(const EInvoiceDocument& document)
{
    CardContainer* card = addCard(EInvoicePresentation::companyText(QStringLiteral("Umsatzsteuer-Aufschlüsselung")), QStringLiteral("percent"), 8);
    // Kept in a local list because the loop also compares each entry with the last one of the same
    // list.
    const QList<EInvoiceDocument::VATBreakdownEntry> entries = document.effectiveVATBreakdown();
    for (const EInvoiceDocument::VATBreakdownEntry& entry : entries) {
        // The title consists of whatever the entry states: a rate of 19 with category S gives the
        // percentage, a middle dot and the name of S.
        QStringList titleParts;
        if (entry.rate)
            titleParts << EInvoicePresentation::percentText(entry.rate);
        if (entry.categoryCode)
            titleParts << EInvoicePresentation::vatCategoryName(*entry.categoryCode);
        // The comparison ignores case, and an entry without a tax type counts as VAT. Only a
        // different stated type gets the extra words.
        if (entry.taxTypeCode && entry.taxTypeCode->toUpper() != u"VAT")
            titleParts << text(QStringLiteral("einvoice.vat.otherTax"));
        const QString title
            = titleParts.isEmpty() ? EInvoicePresentation::companyText(QStringLiteral("Umsatzsteuer")) : titleParts.join(dotSeparator);
        QList<QWidget*> parts { splitLine(
            label(title, { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary(), { .wraps = true }),
            label(EInvoicePresentation::centsText(entry.taxAmount, m_currency),
                { TextStyle::Subheadline, QFont::DemiBold, true }, DesignTokens::primary(), { .selectable = true })) };
        parts << label(LocalizedStrings::format(QStringLiteral("einvoice.vat.basis"),
                           { EInvoicePresentation::centsText(entry.basisAmount, m_currency) }),
            { TextStyle::Caption }, DesignTokens::secondary());
        // The reason written in the document wins. A code is translated only when there is no
        // reason text, and a code without a label leaves the line out.
        std::optional<QString> exemption = entry.exemptionReason;
        if (!exemption && entry.exemptionReasonCode)
            exemption = EInvoicePresentation::exemptionReasonLabel(*entry.exemptionReasonCode);
        if (exemption)
            parts << label(*exemption, { TextStyle::Caption }, DesignTokens::secondary(), { .wraps = true });
        QWidget* block = stack(parts, 3);
        // The first part is a split line and must span the card for its amount to reach the
        // trailing edge; the exemption text needs the width to wrap.
        for (QWidget* part : parts)
            block->layout()->setAlignment(part, {});
        block->setObjectName(QStringLiteral("vatEntry"));
        card->contentLayout()->addWidget(block);
        // Entries are told apart by id, so the ids must be unique within the list for the divider
        // to be missing after the last entry only.
        if (entry.id != entries.last().id) {
            QWidget* line = EInvoiceViewParts::divider();
            line->setObjectName(QStringLiteral("vatDivider"));
            card->contentLayout()->addWidget(line);
        }
    }
    // The badge tells the reader that these entries were derived and not stated by the document.
    // Its leading alignment keeps it at its own width.
    if (document.hasDerivedVATBreakdown()) {
        EInvoiceBadge::Style style;
        style.font = FontSpec(TextStyle::Caption2, QFont::Bold);
        style.horizontalPadding = 7;
        style.fillOpacity = 0.14;
        style.symbol = QStringLiteral("exclamationmark.triangle");
        auto* badge = new EInvoiceBadge(text(QStringLiteral("einvoice.vat.derived")), DesignTokens::orange(), style);
        badge->setObjectName(QStringLiteral("derivedBadge"));
        card->contentLayout()->addWidget(badge, 0, Qt::AlignLeading);
    }
}

void EInvoiceOverview::addAllowancesAndCharges(const EInvoiceDocument& document)
{
    CardContainer* card = addCard(QStringLiteral("Nachlässe und Zuschläge"), QStringLiteral("tag"), 7);
    // The list is a copy, so appending the charges leaves the document unchanged. Allowances come
    // first, and from here on only isCharge tells the two kinds apart.
    QList<EInvoiceDocument::AllowanceCharge> entries = document.allowances;
    entries << document.charges;
    for (const EInvoiceDocument::AllowanceCharge& entry : entries) {
        QList<QWidget*> leading { label(
            entry.reason.value_or(text(entry.isCharge ? QStringLiteral("Zuschlag") : QStringLiteral("Nachlass"))),
            { TextStyle::Subheadline }, DesignTokens::primary(), { .wraps = true }) };
        // The percentage is shown only together with the amount it applies to, since the text
        // names both.
        if (entry.percent && entry.baseAmount)
            leading << label(LocalizedStrings::format(QStringLiteral("einvoice.percentOf"),
                                 { EInvoicePresentation::percentText(entry.percent),
                                     EInvoicePresentation::centsText(entry.baseAmount, m_currency) }),
                { TextStyle::Caption }, DesignTokens::secondary());
        // The sign follows from the kind of entry and not from the number: a charge of 10 gets the
        // plus prefix, an allowance of 10 the minus prefix.
        auto* amount = label(
            (entry.isCharge ? plusPrefix : minusPrefix) + EInvoicePresentation::centsText(entry.amount, m_currency),
            { TextStyle::Subheadline, QFont::Medium, true }, DesignTokens::primary(), { .selectable = true });
        // The reason wraps: it takes the whole width beside the amount, as a note's text does.
        card->contentLayout()->addWidget(splitLine(stack(leading, 2, {}), amount));
    }
}

void EInvoiceOverview::addNotes(const EInvoiceDocument& document)
{
    CardContainer* card = addCard(QStringLiteral("Bemerkungen"), QStringLiteral("text.alignleft"), 10);
    for (const EInvoiceDocument::Note& note : document.notes) {
        QList<QWidget*> parts;
        // A subject code without a known label drops only the heading; the text of the note is
        // shown in any case.
        if (note.subjectCode)
            if (const std::optional<QString> subject = EInvoicePresentation::noteSubjectLabel(*note.subjectCode))
                parts << label(*subject, { TextStyle::Caption, QFont::Medium }, DesignTokens::secondary());
        parts << label(
            note.text, { TextStyle::Subheadline }, DesignTokens::primary(), { .selectable = true, .wraps = true });
        QWidget* block = stack(parts, 2);
        // The note must wrap across the whole card, so the alignment set by stack() is cleared
        // again.
        for (QWidget* part : parts)
            block->layout()->setAlignment(part, {});
        card->contentLayout()->addWidget(block);
    }
}
