// The document defaults form: load, snapshot, checks and save of a company's defaults.
#include "settings/defaults/InvoiceDefaultsForm.h"

#include "datev/DatevCSVWriter.h"
#include "format/AmountInput.h"

#include "company/CompanyDirectory.h"
#include "model/CompanyProfile.h"
#include "numbering/DocumentNumbering.h"
#include "numbering/NumberPattern.h"
#include "numbering/SequenceKey.h"
#include "numbering/issuing/CounterReset.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

using Sequence = InvoiceDefaultsForm::Sequence;
using TextGroup = InvoiceDefaultsForm::TextGroup;

// Upper bound for a typed next number, checked in parseNextNumber() and nextNumberWarning();
// save() also names it in the refusal text.
constexpr qint64 largestNextNumber = 999999999;

QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// A whole decimal number with an optional sign and nothing else around it.
std::optional<qint64> wholeNumber(const QString& text)
{
    // Static, so the expression is compiled once. It refuses what toLongLong() might let through,
    // such as surrounding spaces; callers that want to tolerate those trim first.
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // Digits alone are not enough: a number too long for 64 bits passes the expression but fails
    // here, and comes back as none rather than as a wrong value.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// These two sequences are checked against the documents through DocumentIssuing in isTaken(), not
// against the loaded set of taken numbers.
bool isFollowUp(Sequence sequence)
{
    return sequence == Sequence::orderConfirmation || sequence == Sequence::deliveryNote;
}

bool hasPattern(Sequence sequence)
{
    // Relies on the order of the enum: the document sequences come first, customer and article
    // after them. A new document sequence has to go before those two and raise the count.
    return int(sequence) < InvoiceDefaultsForm::documentSequenceCount;
}

// Stands for the customer's number inside a pattern. A pattern with it cannot be turned into a
// finished number without a customer, so isTaken(), preview() and save() treat it separately.
const QString customerToken = QStringLiteral("{KD}");

// Where the texts of a group stand: in the snapshot and in the profile.
struct TextGroupInfo
{
    // The first three are keys of the snapshot map and serve only to detect changes; nothing is
    // stored under them.
    QString shownName;
    QString headerName;
    QString footerName;
    // Keys for CompanyProfile::value() and setValue(); a wrong name here would read and write the
    // wrong stored text.
    QString headerAttribute;
    QString footerAttribute;
};

const std::array<TextGroupInfo, InvoiceDefaultsForm::textGroupCount>& textGroupInfos()
{
    // The position counts: entry i describes textGroups[i] in load(), snapshot() and
    // writeProfile(), so a reordered table would swap the texts between document kinds.
    static const std::array<TextGroupInfo, InvoiceDefaultsForm::textGroupCount> infos { {
        { QStringLiteral("showQuoteTexts"), QStringLiteral("quoteHeaderNote"), QStringLiteral("quoteFooterNote"),
            QStringLiteral("defaultQuoteHeaderNote"), QStringLiteral("defaultQuoteFooterNote") },
        { QStringLiteral("showDepositTexts"), QStringLiteral("depositHeaderNote"), QStringLiteral("depositFooterNote"),
            QStringLiteral("defaultDepositHeaderNote"), QStringLiteral("defaultDepositFooterNote") },
        { QStringLiteral("showFinalTexts"), QStringLiteral("finalHeaderNote"), QStringLiteral("finalFooterNote"),
            QStringLiteral("defaultFinalInvoiceHeaderNote"), QStringLiteral("defaultFinalInvoiceFooterNote") },
        { QStringLiteral("showOrderConfirmationTexts"), QStringLiteral("orderConfirmationHeaderNote"),
            QStringLiteral("orderConfirmationFooterNote"), QStringLiteral("defaultOrderConfirmationHeaderNote"),
            QStringLiteral("defaultOrderConfirmationFooterNote") },
        { QStringLiteral("showDeliveryNoteTexts"), QStringLiteral("deliveryNoteHeaderNote"),
            QStringLiteral("deliveryNoteFooterNote"), QStringLiteral("defaultDeliveryNoteHeaderNote"),
            QStringLiteral("defaultDeliveryNoteFooterNote") },
    } };
    return infos;
}

std::optional<QString> optionalText(const QVariant& value)
{
    // Keeps "nothing stored" apart from "stored but empty". An empty stored text is still a valid
    // variant, and load() then shows its group as switched on.
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

// ---- Tables ----------------------------------------------------------------------------------------

const std::array<InvoiceDefaultsForm::SequenceInfo, InvoiceDefaultsForm::sequenceCount>&
InvoiceDefaultsForm::sequenceInfos()
{
    // The entries must stand in the order of the enum, because checkPatterns() picks the card
    // title by position. Customer and article have an empty pattern attribute, which tells load(),
    // snapshot() and writeProfile() to leave the pattern out.
    static const std::array<SequenceInfo, sequenceCount> infos { {
        { Sequence::invoice, QStringLiteral("invoice"), QStringLiteral("Nächste Rechnungsnummer"),
            QStringLiteral("Rechnungsnummern"), QStringLiteral("invoiceNumberPrefix"),
            QStringLiteral("invoiceNumberPattern"), QStringLiteral("nextInvoiceNumberText"), QStringLiteral("RE-") },
        { Sequence::quote, QStringLiteral("quote"), QStringLiteral("Nächste Angebotsnummer"), QStringLiteral("Angebote"),
            QStringLiteral("quoteNumberPrefix"), QStringLiteral("quoteNumberPattern"),
            QStringLiteral("nextQuoteNumberText"), QStringLiteral("AN-") },
        { Sequence::orderConfirmation, QStringLiteral("orderConfirmation"), QStringLiteral("Nächste AB-Nummer"),
            QStringLiteral("Auftragsbestätigungen"), QStringLiteral("orderConfirmationNumberPrefix"),
            QStringLiteral("orderConfirmationNumberPattern"), QStringLiteral("nextOrderConfirmationNumberText"),
            QStringLiteral("AB-") },
        { Sequence::deliveryNote, QStringLiteral("deliveryNote"), QStringLiteral("Nächste Lieferscheinnummer"),
            QStringLiteral("Lieferscheine"), QStringLiteral("deliveryNoteNumberPrefix"),
            QStringLiteral("deliveryNoteNumberPattern"), QStringLiteral("nextDeliveryNoteNumberText"),
            QStringLiteral("LS-") },
        { Sequence::cancellation, QStringLiteral("cancellation"), QStringLiteral("Nächste Stornorechnungsnummer"),
            QStringLiteral("Stornorechnungen"), QStringLiteral("cancellationNumberPrefix"),
            QStringLiteral("cancellationNumberPattern"), QStringLiteral("nextCancellationNumberText"),
            QStringLiteral("ST-") },
        { Sequence::correction, QStringLiteral("correction"), QStringLiteral("Nächste Berichtigungsnummer"),
            QStringLiteral("Rechnungsberichtigungen"), QStringLiteral("correctionNumberPrefix"),
            QStringLiteral("correctionNumberPattern"), QStringLiteral("nextCorrectionNumberText"),
            QStringLiteral("RB-") },
        { Sequence::creditNote, QStringLiteral("creditNote"), QStringLiteral("Nächste Gutschriftsnummer"),
            QStringLiteral("Gutschriften"), QStringLiteral("creditNoteNumberPrefix"),
            QStringLiteral("creditNoteNumberPattern"), QStringLiteral("nextCreditNoteNumberText"),
            QStringLiteral("GS-") },
        { Sequence::deposit, QStringLiteral("deposit"), QStringLiteral("Nächste Abschlagsnummer"),
            QStringLiteral("Abschlagsrechnungen"), QStringLiteral("depositNumberPrefix"),
            QStringLiteral("depositNumberPattern"), QStringLiteral("nextDepositNumberText"), QStringLiteral("AZ-") },
        { Sequence::customer, QStringLiteral("customer"), QStringLiteral("Nächste Kundennummer"),
            QStringLiteral("Weitere Nummernkreise"), QStringLiteral("customerNumberPrefix"), QString(),
            QStringLiteral("nextCustomerNumberText"), QStringLiteral("K-") },
        { Sequence::article, QStringLiteral("article"), QStringLiteral("Nächste Artikelnummer"),
            QStringLiteral("Weitere Nummernkreise"), QStringLiteral("articleNumberPrefix"), QString(),
            QStringLiteral("nextArticleNumberText"), QStringLiteral("ART-") },
    } };
    return infos;
}

// Start values for a form that has not read a profile yet; load() replaces prefixes and patterns
// with the stored ones.
std::array<InvoiceDefaultsForm::SequenceValues, InvoiceDefaultsForm::sequenceCount>
InvoiceDefaultsForm::Values::initialSequences()
{
    std::array<SequenceValues, sequenceCount> sequences;
    for (const SequenceInfo& info : sequenceInfos()) {
        // Placed by enum value rather than by table position, since Values::sequence() is asked by
        // enum value too.
        SequenceValues& values = sequences[size_t(info.sequence)];
        values.prefix = info.initialPrefix;
        if (hasPattern(info.sequence))
            values.pattern = QStringLiteral("{YYYY}-{NNN}");
    }
    return sequences;
}

// Tells an untouched number from a new one, so that save() checks and writes only what was
// changed. With 7 loaded, "7" and "007" are unchanged, "12" is changed, and "0", "abc" or an empty
// text is invalid.
InvoiceDefaultsForm::ParsedNumber InvoiceDefaultsForm::parseNextNumber(const QString& typed, qint64 loaded)
{
    const QString trimmed = typed.trimmed();
    // Compared before the range check: a loaded number above the limit must not block saving as
    // long as nobody touches it.
    if (trimmed == QString::number(loaded))
        return { ParsedNumber::Kind::unchanged, loaded };
    const std::optional<qint64> number = wholeNumber(trimmed);
    if (!number || *number < 1 || *number > largestNextNumber)
        return { ParsedNumber::Kind::invalid, 0 };
    // Catches other spellings of the loaded number, such as leading zeros, which the text
    // comparison above misses.
    if (*number == loaded)
        return { ParsedNumber::Kind::unchanged, loaded };
    return { ParsedNumber::Kind::changed, *number };
}

bool InvoiceDefaultsForm::patternHasNumberToken(const QString& pattern)
{
    // {NNNN} and the shorter tokens all contain "{N" followed by N's and "}".
    static const QRegularExpression token(QStringLiteral("\\{N{1,4}\\}"));
    // One to four N's count. "{YYYY}-{NNN}" passes, while "{YYYY}" alone or "{NNNNN}" does not,
    // and checkPatterns() then refuses to save.
    return token.match(pattern).hasMatch();
}

// ---- Company ---------------------------------------------------------------------------------------

InvoiceDefaultsForm::InvoiceDefaultsForm(ObjectContext& viewContext,
    std::function<std::shared_ptr<NumberAuthority>()> authority, std::function<Date()> now, QObject* parent)
    : QObject(parent)
    , m_context(viewContext)
    , m_authority(std::move(authority))
    , m_now(std::move(now))
{ }

InvoiceDefaultsForm::~InvoiceDefaultsForm() = default;

void InvoiceDefaultsForm::setProfile(CompanyProfile* profile)
{
    // Reads nothing from the profile; the values come in through loadIfNeeded() or load().
    m_profile = profile;
}

bool InvoiceDefaultsForm::allowsPerCustomerNumbers() const
{
    // Without a profile they are allowed. The country code is compared in upper case, so "fr"
    // counts as "FR".
    return !m_profile || m_profile->country().toUpper() != QLatin1String("FR");
}

// ---- Values ----------------------------------------------------------------------------------------

void InvoiceDefaultsForm::edit(const std::function<void(Values&)>& change)
{
    // The copy shows afterwards what the callback changed, so the callback may alter several
    // values at once and the follow-up work still runs once.
    const Values before = m_values;
    change(m_values);
    const QString& invoicePattern = m_values.sequence(Sequence::invoice).pattern;
    // The daily reset needs a full date in the invoice pattern. Taking the date out switches the
    // reset off for good: putting the date back does not switch it on again.
    if (invoicePattern != before.sequence(Sequence::invoice).pattern
        && !DocumentNumbering::patternHasFullDate(invoicePattern))
        m_values.invoiceNumberDailyReset = false;
    for (int i = 0; i < documentSequenceCount; ++i) {
        // Only a changed pattern asks for a new proposal, since the pattern can move the counter
        // to another period. A changed prefix leaves the next number as it stands.
        if (m_values.sequences[size_t(i)].pattern != before.sequences[size_t(i)].pattern)
            refreshNextNumber(Sequence(i));
    }
    // Comes last, so that listeners see the cleared reset and the new proposals together with the
    // edit itself.
    emitChanges();
}

bool InvoiceDefaultsForm::dailyResetActive() const
{
    // The switch alone is not enough. This combined value is what the snapshot compares and what
    // writeProfile() stores.
    return m_values.invoiceNumberDailyReset
        && DocumentNumbering::patternHasFullDate(m_values.sequence(Sequence::invoice).pattern);
}

bool InvoiceDefaultsForm::hidesInvoiceNextNumber() const
{
    // The field has no use when the counter restarts by day or runs per customer. For a company in
    // France the customer token does not hide it, because per-customer numbers are not allowed
    // there.
    return m_values.invoiceNumberDailyReset
        || (allowsPerCustomerNumbers() && m_values.sequence(Sequence::invoice).pattern.contains(customerToken));
}

void InvoiceDefaultsForm::emitChanges()
{
    Q_EMIT valuesChanged();
    // Builds a whole snapshot to compare, so the answer is kept and the second signal goes out
    // only when it flips, not on every keystroke.
    const bool changes = hasUnsavedChanges();
    if (changes != m_lastReportedChanges) {
        m_lastReportedChanges = changes;
        Q_EMIT hasUnsavedChangesChanged(changes);
    }
}

// ---- Load and unsaved changes ----------------------------------------------------------------------

void InvoiceDefaultsForm::load()
{
    if (!m_profile)
        return;
    const CompanyProfile& profile = *m_profile;
    Values& v = m_values;
    v.defaultPaymentTermDays = profile.defaultPaymentTermDays();
    const int validity = profile.quoteValidityDays();
    // A stored value outside 1 to 365, such as 0 or 400, becomes 30. The snapshot is taken after
    // loading, so this replacement does not count as an unsaved change.
    v.quoteValidityDays = validity >= 1 && validity <= 365 ? validity : 30;
    v.defaultVATChoice = profile.defaultVAT();
    // A rate of 0 without a category means that no choice was stored yet; a rate of 0 with a
    // category is a deliberate one. writeProfile() leaves rate and category alone while the choice
    // is unconfirmed.
    v.defaultVATChoiceConfirmed = profile.defaultVATRate() != 0 || profile.defaultVATCategoryRaw().has_value();
    v.defaultVATExemption = VATExemption::fromStoredValue(profile.vatExemptionRaw());
    v.defaultPricesIncludeVat = profile.defaultPricesIncludeVat();
    const DesignSettings design = profile.designSettings();
    v.printPaymentTerms = design.showPaymentTerms;
    v.deliveryNoteSignature = design.deliveryNoteSignature;
    v.receiptSignature = design.receiptSignature;
    v.invoiceNumberDailyReset = profile.invoiceNumberDailyReset();
    v.customInvoiceNumbers = profile.customInvoiceNumbers();
    for (const SequenceInfo& info : sequenceInfos()) {
        SequenceValues& values = v.sequence(info.sequence);
        values.prefix = profile.value(info.prefixAttribute).toString();
        if (!info.patternAttribute.isEmpty())
            values.pattern = profile.value(info.patternAttribute).toString();
    }
    v.defaultHeaderNote = profile.defaultHeaderNote().value_or(QString());
    v.defaultInvoiceNotes = profile.defaultInvoiceNotes().value_or(QString());
    for (size_t i = 0; i < textGroupInfos().size(); ++i) {
        const TextGroupInfo& info = textGroupInfos()[i];
        const std::optional<QString> header = optionalText(profile.value(info.headerAttribute));
        const std::optional<QString> footer = optionalText(profile.value(info.footerAttribute));
        // One stored text is enough to switch the group on, even an empty one; the missing partner
        // then shows as empty.
        v.textGroups[i] = { header.has_value() || footer.has_value(), header.value_or(QString()),
            footer.value_or(QString()) };
    }
    v.emailSubjectTemplate = profile.emailSubjectTemplate().value_or(QString());
    v.emailBodyTemplate = profile.emailBodyTemplate().value_or(QString());
    // The order matters: the proposals are tested as finished numbers, which needs the prefixes
    // and patterns read above and the taken numbers loaded here.
    reloadTakenNumbers();
    proposeNextNumbers();
    emitChanges();
}

void InvoiceDefaultsForm::reloadTakenNumbers()
{
    // Without a profile the main company's scope is used.
    const CompanyScope scope = m_profile ? CompanyDirectory::scope(*m_profile) : CompanyScope::main();
    Result<TakenNumbers> loaded = TakenNumbers::load(scope, m_context);
    // A failed load leaves an empty set, so the form still opens with its proposals. save() loads
    // the numbers again itself and stops if that fails.
    m_takenNumbers = loaded ? std::move(loaded).value() : TakenNumbers();
    // Counts up on every reload, a failed one included, so a change in it means the set was
    // replaced.
    ++m_usedNumbersRevision;
}

void InvoiceDefaultsForm::proposeNextNumbers()
{
    const DocumentNumbering numbering(m_context, m_now);
    QMap<Sequence, qint64> proposed;
    for (const SequenceInfo& info : sequenceInfos()) {
        // The key depends on the company as well as on the sequence, and the year on the key, so
        // both are worked out anew for each sequence.
        const QString key = SequenceKey::storageKey(info.base, m_profile);
        const qint32 year = DocumentNumbering::sequenceYear(key, m_profile, m_now());
        // A counter that cannot be read is treated like one that has not started, so the search
        // begins at 1. With 41 as the last number it begins at 42.
        const qint64 last = numbering.lastNumber(key, year).valueOr(0);
        // When no free number turns up the counter's own next one stands, and its warning says why.
        const qint64 next = freeNumberFrom(info.sequence, last + 1).value_or(last + 1);
        proposed.insert(info.sequence, next);
        m_values.sequence(info.sequence).nextNumberText = QString::number(next);
    }
    // The baseline for later: parseNextNumber() compares the typed text with it, and
    // refreshNextNumber() uses it to see whether the user has changed the field.
    m_loadedNextNumbers = proposed;
}

void InvoiceDefaultsForm::updateResetAllowed()
{
    const CompanyScope scope = m_profile ? CompanyDirectory::scope(*m_profile) : CompanyScope::main();
    // Closed when the documents cannot be counted.
    m_resetAllowed = DocumentNumbering::hasNoIssuedDocuments(scope, m_context);
}

void InvoiceDefaultsForm::loadIfNeeded()
{
    // A second call must not read the profile again, as that would throw away what the user has
    // typed since.
    if (m_loadedSnapshot)
        return;
    load();
    updateResetAllowed();
    // Taken after load(), so that corrected values and proposed numbers belong to the starting
    // state and the form opens without unsaved changes.
    m_loadedSnapshot = snapshot();
    emitChanges();
    Q_EMIT resetStateChanged();
}

// Flattens the values into a map that can be compared as a whole. A new field of the form has to
// be added here too, otherwise changing it would not be seen as unsaved.
QMap<QString, QVariant> InvoiceDefaultsForm::snapshot() const
{
    const Values& v = m_values;
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("defaultPaymentTermDays"), v.defaultPaymentTermDays);
    map.insert(QStringLiteral("quoteValidityDays"), v.quoteValidityDays);
    map.insert(QStringLiteral("defaultVATChoice"), v.defaultVATChoice.identity());
    map.insert(QStringLiteral("defaultVATChoiceConfirmed"), v.defaultVATChoiceConfirmed);
    // The kind goes in beside the text, so switching between a preset and an own exemption with
    // the same text still counts as a change. No exemption is an invalid variant, which differs
    // from an empty text.
    map.insert(QStringLiteral("defaultVATExemption"),
        v.defaultVATExemption ? QVariant(QStringList { v.defaultVATExemption->isPreset() ? QStringLiteral("preset")
                                                                                            : QStringLiteral("custom"),
                                    v.defaultVATExemption->storedValue() })
                              : QVariant());
    map.insert(QStringLiteral("defaultPricesIncludeVat"), v.defaultPricesIncludeVat);
    map.insert(QStringLiteral("printPaymentTerms"), v.printPaymentTerms);
    map.insert(QStringLiteral("deliveryNoteSignature"), v.deliveryNoteSignature);
    map.insert(QStringLiteral("receiptSignature"), v.receiptSignature);
    // Both as they would be stored.
    map.insert(QStringLiteral("invoiceNumberDailyReset"), dailyResetActive());
    // Where per-customer numbers are not allowed this is false whatever the switch says, so
    // flipping it there is no change.
    map.insert(QStringLiteral("customInvoiceNumbers"), v.customInvoiceNumbers && allowsPerCustomerNumbers());
    for (const SequenceInfo& info : sequenceInfos()) {
        const SequenceValues& values = v.sequence(info.sequence);
        map.insert(info.prefixAttribute, values.prefix);
        if (!info.patternAttribute.isEmpty())
            map.insert(info.patternAttribute, values.pattern);
        // Kept as typed, not as a number: "007" in place of "7" shows as an unsaved change,
        // although save() then finds the counter unchanged.
        map.insert(info.nextNumberName, values.nextNumberText);
    }
    map.insert(QStringLiteral("defaultHeaderNote"), v.defaultHeaderNote);
    map.insert(QStringLiteral("defaultInvoiceNotes"), v.defaultInvoiceNotes);
    for (size_t i = 0; i < textGroupInfos().size(); ++i) {
        const TextGroupInfo& info = textGroupInfos()[i];
        const TextGroupValues& group = v.textGroups[i];
        map.insert(info.shownName, group.shown);
        // Texts of a switched-off group are left out, because they would not be stored. They stay
        // in m_values, so switching the group on again brings them back.
        map.insert(info.headerName, group.shown ? group.header : QString());
        map.insert(info.footerName, group.shown ? group.footer : QString());
    }
    map.insert(QStringLiteral("emailSubjectTemplate"), v.emailSubjectTemplate);
    map.insert(QStringLiteral("emailBodyTemplate"), v.emailBodyTemplate);
    return map;
}

bool InvoiceDefaultsForm::hasUnsavedChanges() const
{
    // Before the first snapshot there is nothing to compare with, and the answer is false.
    return m_loadedSnapshot && *m_loadedSnapshot != snapshot();
}

// ---- Numbers ---------------------------------------------------------------------------------------

QString InvoiceDefaultsForm::numberText(Sequence sequence, qint64 number) const
{
    // Uses the prefix and pattern in the form, not the stored ones, so checks and proposals follow
    // unsaved edits. Customer and article numbers pass no pattern.
    const SequenceValues& values = m_values.sequence(sequence);
    return TakenNumbers::numberText(number, values.prefix,
        hasPattern(sequence) ? std::optional<QString>(values.pattern) : std::nullopt, m_now());
}

bool InvoiceDefaultsForm::isTaken(Sequence sequence, const QString& number) const
{
    const SequenceValues& values = m_values.sequence(sequence);
    // The finished number differs from customer to customer, so it cannot be looked up here and is
    // reported as free.
    if (hasPattern(sequence) && values.pattern.contains(customerToken))
        return false;
    // Without a profile there are no documents of a company to check against.
    if (isFollowUp(sequence)) {
        if (!m_profile)
            return false;
        // The same test issuing makes; a number that cannot be checked counts as used.
        const DocumentIssuing issuing(m_context, false, nullptr, m_now);
        return issuing.isFollowUpNumberUsed(sequence == Sequence::deliveryNote, number, *m_profile).valueOr(true);
    }
    // The set was read by reloadTakenNumbers() or save(); numbers used since then are not in it.
    // That is why save() reads it again before it checks.
    return m_takenNumbers.contains(number, info(sequence).base, true);
}

// Candidates are judged by their finished text, so the same counter value can be taken under one
// prefix and free under another. None means that the search found no free number.
std::optional<qint64> InvoiceDefaultsForm::freeNumberFrom(Sequence sequence, qint64 from) const
{
    return TakenNumbers::nextFreeNumber(
        from, std::nullopt, [this, sequence](qint64 n) { return numberText(sequence, n); },
        [this, sequence](const QString& number) { return isTaken(sequence, number); });
}

QString InvoiceDefaultsForm::preview(Sequence sequence) const
{
    const SequenceValues& values = m_values.sequence(sequence);
    // An empty or unreadable text and anything below 1 are previewed as 1, so the sample stays
    // complete while the user is typing.
    qint64 number = std::max<qint64>(1, wholeNumber(values.nextNumberText).value_or(1));
    if (!hasPattern(sequence))
        return DocumentNumbering::masterDataNumber(values.prefix, number);
    if (sequence != Sequence::invoice)
        return numberText(sequence, number);
    // With a counter per customer the number in the field does not apply; the sample shows a
    // customer's first invoice.
    if (allowsPerCustomerNumbers() && values.pattern.contains(customerToken))
        number = 1;
    const DocumentNumbering::DateParts today = DocumentNumbering::dateParts(m_now());
    // The invoice is expanded here instead of through numberText(), because the customer token
    // still has to be filled with a sample.
    QString core = expandNumberPattern(values.pattern, today.year, today.month, today.day, number);
    // The sample customer follows the customer prefix in the form: "K-" gives "K-001".
    const QString sampleCustomer = (m_values.sequence(Sequence::customer).prefix + QStringLiteral("001")).trimmed();
    if (!sampleCustomer.isEmpty())
        core.replace(customerToken, sampleCustomer);
    return values.prefix + core;
}

std::optional<QString> InvoiceDefaultsForm::datevDocumentFieldHint(Sequence sequence) const
{
    // The hint is limited to these five sequences; quotes, order confirmations, delivery notes and
    // master data numbers get none.
    static const QList<Sequence> booked { Sequence::invoice, Sequence::cancellation, Sequence::correction,
        Sequence::creditNote, Sequence::deposit };
    if (!m_profile || !m_profile->datevEnabled() || !booked.contains(sequence))
        return std::nullopt;
    const QString sample = preview(sequence);
    const QString inBelegfeld = DatevCSVWriter::documentFieldText(sample);
    // The hint appears only if the export would change the number. It then shows both spellings,
    // using the same sample as the preview.
    if (inBelegfeld == sample)
        return std::nullopt;
    return LocalizedStrings::format(
        QStringLiteral("numberPattern.datevDocumentField.hint %@ %@"), { sample, inBelegfeld });
}

std::optional<QString> InvoiceDefaultsForm::nextNumberWarning(Sequence sequence) const
{
    const std::optional<qint64> number = wholeNumber(m_values.sequence(sequence).nextNumberText.trimmed());
    // Unreadable or out-of-range input gets no warning here; save() refuses it with a message of
    // its own.
    if (!number || *number < 1 || *number > largestNextNumber)
        return std::nullopt;
    // The same check that save() makes, but against the numbers loaded last, so save() can still
    // refuse a number that showed no warning here.
    return TakenNumbers::checkNextNumber(
        *number, std::nullopt, [this, sequence](qint64 n) { return numberText(sequence, n); },
        [this, sequence](const QString& text) { return isTaken(sequence, text); });
}

std::optional<int> InvoiceDefaultsForm::literalYear(Sequence sequence) const
{
    if (!hasPattern(sequence))
        return std::nullopt;
    const int year = DocumentNumbering::dateParts(m_now()).year;
    const SequenceValues& values = m_values.sequence(sequence);
    // The suggestion is worked out only to learn whether there is one; replaceLiteralYear()
    // computes it again when the user accepts.
    if (!DocumentNumbering::yearTokenSuggestion(values.prefix, values.pattern, year))
        return std::nullopt;
    return year;
}

void InvoiceDefaultsForm::replaceLiteralYear(Sequence sequence)
{
    if (!hasPattern(sequence))
        return;
    const int year = DocumentNumbering::dateParts(m_now()).year;
    const SequenceValues& values = m_values.sequence(sequence);
    const std::optional<DocumentNumbering::YearTokenSuggestion> fix
        = DocumentNumbering::yearTokenSuggestion(values.prefix, values.pattern, year);
    if (!fix)
        return;
    qint64 counterNext = 1;
    if (m_profile) {
        const QString key = SequenceKey::storageKey(info(sequence).base, m_profile);
        // Asked with the suggested pattern, not the current one, because the pattern decides the
        // period in which the counter runs. If the counter cannot be read, 1 is used.
        counterNext = DocumentNumbering(m_context, m_now).peekNext(key, m_profile, fix->pattern).valueOr(1);
    }
    // A copy, because the edit below overwrites the field that `values` refers to.
    QString typedText = values.nextNumberText;
    while (!typedText.isEmpty() && (typedText.front() == u' ' || typedText.front() == u'\t'))
        typedText.remove(0, 1);
    while (!typedText.isEmpty() && (typedText.back() == u' ' || typedText.back() == u'\t'))
        typedText.chop(1);
    const qint64 typed = wholeNumber(typedText).value_or(1);
    // Must be set before edit(): the changed pattern leads to refreshNextNumber(), which compares
    // the field with this baseline to tell a proposal from a typed number.
    m_loadedNextNumbers.insert(sequence, counterNext);
    edit([&](Values& v) {
        SequenceValues& edited = v.sequence(sequence);
        // The larger number wins, so the counter is not proposed backwards. With 5 as the
        // counter's next, a typed 12 stays 12, while a typed 3 becomes 5 and then counts as a
        // proposal.
        edited.nextNumberText = QString::number(std::max(typed, counterNext));
        edited.prefix = fix->prefix;
        edited.pattern = fix->pattern;
    });
}

void InvoiceDefaultsForm::refreshNextNumber(Sequence sequence)
{
    // Nothing is proposed before load() has set a baseline, or without a company whose counter
    // could be asked.
    if (!m_profile || !m_loadedNextNumbers.contains(sequence))
        return;
    const qint64 loaded = m_loadedNextNumbers.value(sequence);
    SequenceValues& values = m_values.sequence(sequence);
    // A number the user typed stays.
    if (values.nextNumberText != QString::number(loaded))
        return;
    const QString key = SequenceKey::storageKey(info(sequence).base, m_profile);
    const Result<qint64> next = DocumentNumbering(m_context, m_now).peekNext(key, m_profile, values.pattern);
    // If the counter cannot be read, the old proposal stays in the field.
    if (!next)
        return;
    const std::optional<qint64> free = freeNumberFrom(sequence, next.value());
    if (!free || *free == loaded)
        return;
    // Baseline and field move together. The new number thus still counts as untouched: save() does
    // not write it to the counter, and the next change of pattern may replace it.
    m_loadedNextNumbers.insert(sequence, *free);
    values.nextNumberText = QString::number(*free);
}

// ---- Save ------------------------------------------------------------------------------------------

std::optional<InvoiceDefaultsForm::NextNumberAlert> InvoiceDefaultsForm::checkPatterns() const
{
    // Without a running number every document of the sequence would get the same number.
    for (int i = 0; i < documentSequenceCount; ++i) {
        // Looks at the pattern alone; a number token in the prefix does not count. The first
        // failing sequence ends the check, so the user sees one alert at a time.
        if (!patternHasNumberToken(m_values.sequences[size_t(i)].pattern)) {
            return NextNumberAlert { text("numbering.pattern.noNumber.title"),
                LocalizedStrings::format(QStringLiteral("numbering.pattern.noNumber.message %@"),
                    { LocalizedStrings::text(sequenceInfos()[size_t(i)].cardTitleKey) }) };
        }
    }
    return std::nullopt;
}

InvoiceDefaultsForm::SaveOutcome InvoiceDefaultsForm::save()
{
    if (!m_profile)
        return SaveOutcome::noProfile;
    // An alert from an earlier attempt must not outlive it, whatever this attempt ends with.
    m_nextNumberAlert.reset();
    const CompanyScope scope = CompanyDirectory::scope(*m_profile);
    Result<TakenNumbers> taken = TakenNumbers::load(scope, m_context);
    if (!taken) {
        // Used numbers that cannot be read cannot be checked: nothing is written.
        logSaveFailure(taken.error(), text("Aktion"));
        presentSaveFailureAlert(text("Speichern fehlgeschlagen"), saveFailureMessage(taken.error(), AfterSaveFailure::InputKept));
        return SaveOutcome::failed;
    }
    // The fresh set has to be in place before the loop below, because isTaken() reads it from the
    // member.
    m_takenNumbers = std::move(taken).value();
    ++m_usedNumbersRevision;
    if (std::optional<NextNumberAlert> alert = checkPatterns()) {
        m_nextNumberAlert = alert;
        return SaveOutcome::refused;
    }
    // When the invoice counter restarts by day or runs per customer, its next number field is
    // hidden. Leftover text in it must then neither block saving nor reach the counter.
    const bool includeInvoice = !dailyResetActive()
        && !(allowsPerCustomerNumbers() && m_values.sequence(Sequence::invoice).pattern.contains(customerToken));
    // Collected first and written later: every number has to pass before the profile is touched,
    // so a refusal leaves nothing to undo.
    QList<std::pair<Sequence, qint64>> changes;
    for (const SequenceInfo& info : sequenceInfos()) {
        if (info.sequence == Sequence::invoice && !includeInvoice)
            continue;
        const QString label = LocalizedStrings::text(info.labelKey);
        // A sequence without a baseline is compared with 1.
        const ParsedNumber parsed
            = parseNextNumber(m_values.sequence(info.sequence).nextNumberText, m_loadedNextNumbers.value(info.sequence, 1));
        if (parsed.kind == ParsedNumber::Kind::invalid) {
            m_nextNumberAlert = NextNumberAlert { text("numbering.next.invalid.title"),
                LocalizedStrings::format(QStringLiteral("numbering.next.invalid.message %@ %@"),
                    { label, AmountInput::quantityText(double(largestNextNumber), CurrencyStore::notation()) }) };
            return SaveOutcome::refused;
        }
        // An untouched number is neither checked nor written. A proposal that went past used
        // numbers therefore does not move the counter by itself.
        if (parsed.kind == ParsedNumber::Kind::unchanged)
            continue;
        const Sequence sequence = info.sequence;
        const std::optional<QString> refusal = TakenNumbers::checkNextNumber(
            parsed.number, std::nullopt, [this, sequence](qint64 n) { return numberText(sequence, n); },
            [this, sequence](const QString& number) { return isTaken(sequence, number); });
        if (refusal) {
            // The refusal gets a closing sentence saying that nothing was saved, which the same
            // text shown as a warning in the form does not carry.
            m_nextNumberAlert = NextNumberAlert { label, *refusal + QLatin1Char(' ') + text("numbering.next.notSaved") };
            return SaveOutcome::refused;
        }
        changes.append({ sequence, parsed.number });
    }

    // Taken before the first setter runs, so a failure at any later step can undo profile fields
    // and counters together.
    const ChangeSnapshot before = m_context.changeSnapshot();
    Status saved = writeProfile(*m_profile, changes);
    if (saved.ok())
        saved = m_context.saveIfChanged();
    if (!saved.ok()) {
        // The input in m_values is not touched, so the user can try again, as the message says.
        m_context.rollBack(before);
        logSaveFailure(saved.error(), text("Aktion"));
        presentSaveFailureAlert(text("Speichern fehlgeschlagen"), saveFailureMessage(saved.error(), AfterSaveFailure::InputKept));
        return SaveOutcome::failed;
    }
    // Moved only after a successful save. The written numbers become the baseline, so saving again
    // finds them unchanged.
    for (const auto& [sequence, number] : std::as_const(changes))
        m_loadedNextNumbers.insert(sequence, number);
    // The saved state is the new starting point; emitChanges() then reports that nothing is
    // unsaved.
    m_loadedSnapshot = snapshot();
    emitChanges();
    return SaveOutcome::saved;
}

// Sets the fields and counters but does not save the context; save() does that and rolls back if
// this returns a failure.
Status InvoiceDefaultsForm::writeProfile(CompanyProfile& profile, const QList<std::pair<Sequence, qint64>>& changes)
{
    const Values& v = m_values;
    // Clamps instead of letting the conversion wrap: 3000000000 becomes 2147483647.
    const auto int32 = [](qint64 value) { return int(std::clamp<qint64>(value, INT32_MIN, INT32_MAX)); };
    profile.setDefaultPaymentTermDays(int32(v.defaultPaymentTermDays));
    profile.setQuoteValidityDays(int32(v.quoteValidityDays));
    if (v.defaultVATChoiceConfirmed) {
        profile.setDefaultVATRate(v.defaultVATChoice.rate);
        // The exemption is tested first, because an exempt choice may also have rate 0. Exempt
        // gives "E", any other zero rate "Z", and a positive rate no category. Without a category,
        // load() would take a zero rate for an unconfirmed choice.
        if (v.defaultVATChoice.isExempt)
            profile.setDefaultVATCategoryRaw(QStringLiteral("E"));
        else if (v.defaultVATChoice.rate == 0)
            profile.setDefaultVATCategoryRaw(QStringLiteral("Z"));
        else
            profile.setDefaultVATCategoryRaw(std::nullopt);
    }
    profile.setVatExemptionRaw(
        v.defaultVATExemption ? std::optional<QString>(v.defaultVATExemption->storedValue()) : std::nullopt);
    profile.setDefaultPricesIncludeVat(v.defaultPricesIncludeVat);
    const DesignSettings stored = profile.designSettings();
    // Starts from the stored settings, so design options that this form does not show keep their
    // values; the setter runs only if one of the three differs.
    DesignSettings design = stored;
    design.showPaymentTerms = v.printPaymentTerms;
    design.deliveryNoteSignature = v.deliveryNoteSignature;
    design.receiptSignature = v.receiptSignature;
    if (!(design == stored))
        profile.setDesignSettings(design);
    // Stores the effective value: a switch left on without a full date in the invoice pattern is
    // written as off.
    profile.setInvoiceNumberDailyReset(dailyResetActive());
    profile.setCustomInvoiceNumbers(v.customInvoiceNumbers && allowsPerCustomerNumbers());
    for (const SequenceInfo& info : sequenceInfos()) {
        const SequenceValues& values = v.sequence(info.sequence);
        profile.setValue(info.prefixAttribute, values.prefix);
        if (!info.patternAttribute.isEmpty())
            profile.setValue(info.patternAttribute, values.pattern);
    }
    // Spaces alone are kept as a note here, while the mail templates below use a stricter rule and
    // drop text that is blank.
    const auto noneWhenEmpty
        = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
    profile.setDefaultHeaderNote(noneWhenEmpty(v.defaultHeaderNote));
    profile.setDefaultInvoiceNotes(noneWhenEmpty(v.defaultInvoiceNotes));
    for (size_t i = 0; i < textGroupInfos().size(); ++i) {
        const TextGroupInfo& info = textGroupInfos()[i];
        const TextGroupValues& group = v.textGroups[i];
        // An own text switched on is stored even when empty: the documents then carry none.
        profile.setValue(info.headerAttribute, group.shown ? QVariant(group.header) : QVariant());
        profile.setValue(info.footerAttribute, group.shown ? QVariant(group.footer) : QVariant());
    }
    const auto noneWhenBlank
        = [](const QString& text) { return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text); };
    profile.setEmailSubjectTemplate(noneWhenBlank(v.emailSubjectTemplate));
    profile.setEmailBodyTemplate(noneWhenBlank(v.emailBodyTemplate));
    // One moment for the time stamp and all counters, so a save around midnight cannot put them
    // into different periods.
    const Date now = m_now();
    profile.setUpdatedAt(now);
    // The counters count in the period of the profile as just written, so a new pattern counts.
    DocumentNumbering numbering(m_context, [now] { return now; });
    for (const auto& [sequence, number] : changes) {
        const QString key = SequenceKey::storageKey(info(sequence).base, &profile);
        // Stops at the first counter that fails; the ones already set are undone by the caller's
        // rollback.
        if (Status written = numbering.resetNextNumber(key, &profile, number); !written.ok())
            return written;
    }
    return {};
}

// ---- Numbering reset -------------------------------------------------------------------------------

void InvoiceDefaultsForm::startNumberingReset(std::function<void(bool)> done)
{
    // One reset at a time. A call that is ignored here does not run `done`.
    if (!m_profile || m_resetting)
        return;
    // Set before the reset starts, so a second call is turned away and listeners already see the
    // form as busy.
    m_resetting = true;
    Q_EMIT resetStateChanged();
    // The form may be gone by the time the reset reports back. The pointer is then null, and
    // neither the form nor `done` is called.
    QPointer<InvoiceDefaultsForm> self(this);
    CounterReset(m_context, m_authority ? m_authority() : nullptr, m_now)
        .resetAll(*m_profile, [self, done = std::move(done)](bool succeeded) {
            if (!self)
                return;
            // The form finishes first, so `done` finds the new numbers loaded and the form ready
            // for another reset.
            self->finishNumberingReset(succeeded);
            if (done)
                done(succeeded);
        });
}

void InvoiceDefaultsForm::finishNumberingReset(bool succeeded)
{
    m_resetting = false;
    // Asked again after success and failure alike.
    updateResetAllowed();
    if (succeeded) {
        // Reads everything from the profile again, so unsaved edits are lost with a successful
        // reset. After a failed one the values, the edits and the snapshot stay as they were.
        load();
        // load() has already compared the new values with the old snapshot. Renewing it and
        // emitting once more makes the reloaded state count as saved.
        m_loadedSnapshot = snapshot();
        emitChanges();
    }
    Q_EMIT resetStateChanged();
}
