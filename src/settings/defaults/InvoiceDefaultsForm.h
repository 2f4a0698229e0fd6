// The document defaults of one company as the settings screen edits them: payment term, VAT
// default, print switches, prefix, pattern and next number of every number sequence, the default
// texts and the e-mail template. A copy of the profile and its counters, written back only by
// save(), with the snapshot that tells unsaved changes, the number previews and checks, and the
// numbering reset.
#pragma once

#include "numbering/TakenNumbers.h"
#include "store/Date.h"
#include "store/Result.h"
#include "tax/VATChoice.h"
#include "tax/VATExemption.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class CompanyProfile;
class NumberAuthority;
class ObjectContext;

class InvoiceDefaultsForm : public QObject
{
    Q_OBJECT

public:
    // The ten number sequences, in the order every list of the screen runs through them.
    enum class Sequence { invoice, quote, orderConfirmation, deliveryNote, cancellation, correction, creditNote,
        deposit, customer, article };
    static constexpr int sequenceCount = 10;
    // The eight sequences with a pattern come first.
    static constexpr int documentSequenceCount = 8;
    // The document types that may have texts of their own, in the order the profile stores them.
    enum class TextGroup { quote, deposit, finalInvoice, orderConfirmation, deliveryNote };
    static constexpr int textGroupCount = 5;

    struct SequenceValues
    {
        QString prefix;
        // Empty (and unused) for customer and article numbers.
        QString pattern;
        // As typed; read by parseNextNumber().
        QString nextNumberText = QStringLiteral("1");
        bool operator==(const SequenceValues&) const = default;
    };
    struct TextGroupValues
    {
        bool shown = false;
        QString header;
        QString footer;
        bool operator==(const TextGroupValues&) const = default;
    };
    struct Values
    {
        qint64 defaultPaymentTermDays = 14;
        qint64 quoteValidityDays = 30;
        VATChoice defaultVATChoice { 0.19, false };
        // Off while the profile stores no default rate; only a confirmed choice is written.
        bool defaultVATChoiceConfirmed = true;
        std::optional<VATExemption> defaultVATExemption;
        bool defaultPricesIncludeVat = false;
        bool printPaymentTerms = true;
        bool deliveryNoteSignature = false;
        bool receiptSignature = false;
        bool invoiceNumberDailyReset = false;
        bool customInvoiceNumbers = false;
        std::array<SequenceValues, sequenceCount> sequences = initialSequences();
        QString defaultHeaderNote;
        QString defaultInvoiceNotes;
        std::array<TextGroupValues, textGroupCount> textGroups;
        QString emailSubjectTemplate;
        QString emailBodyTemplate;

        SequenceValues& sequence(Sequence sequence) { return sequences[size_t(sequence)]; }
        const SequenceValues& sequence(Sequence sequence) const { return sequences[size_t(sequence)]; }
        TextGroupValues& textGroup(TextGroup group) { return textGroups[size_t(group)]; }
        const TextGroupValues& textGroup(TextGroup group) const { return textGroups[size_t(group)]; }
        static std::array<SequenceValues, sequenceCount> initialSequences();
    };

    // What one sequence is called: its base, the label of its next number and the names under
    // which its values stand in the snapshot.
    struct SequenceInfo
    {
        Sequence sequence;
        QString base;
        QString labelKey;
        // The title of its card, naming the sequence in messages.
        QString cardTitleKey;
        QString prefixAttribute;
        // Empty for customer and article numbers.
        QString patternAttribute;
        QString nextNumberName;
        QString initialPrefix;
    };
    static const std::array<SequenceInfo, sequenceCount>& sequenceInfos();
    static const SequenceInfo& info(Sequence sequence) { return sequenceInfos()[size_t(sequence)]; }

    // A typed next number: unchanged (the loaded one), invalid, or changed to a number.
    struct ParsedNumber
    {
        enum class Kind { unchanged, invalid, changed };
        Kind kind = Kind::invalid;
        qint64 number = 0;
        bool operator==(const ParsedNumber&) const = default;
    };
    static ParsedNumber parseNextNumber(const QString& text, qint64 loaded);

    // The alert that refuses a save because of a number setting.
    struct NextNumberAlert
    {
        QString title;
        QString message;
        bool operator==(const NextNumberAlert&) const = default;
    };

    enum class SaveOutcome { saved, noProfile, refused, failed };

    // `authority` answers the shared counter database in use (none for local counters only);
    // `now` is the clock of previews and counters.
    InvoiceDefaultsForm(ObjectContext& viewContext,
        std::function<std::shared_ptr<NumberAuthority>()> authority = {}, std::function<Date()> now = &Date::now,
        QObject* parent = nullptr);
    ~InvoiceDefaultsForm() override;

    // ---- Company ---------------------------------------------------------------------------------
    // The profile edited; none leaves the initial values and makes saves refuse silently.
    void setProfile(CompanyProfile* profile);
    CompanyProfile* profile() const { return m_profile; }
    // Own numbers and per-customer sequences are offered everywhere but in France.
    bool allowsPerCustomerNumbers() const;

    // ---- Values ----------------------------------------------------------------------------------
    const Values& values() const { return m_values; }
    // Applies an edit, then the reactions to changed patterns (daily reset off without a full date,
    // proposed next numbers of the new counting period).
    void edit(const std::function<void(Values&)>& change);
    // Whether the invoice's next number stands hidden (and unchecked): daily reset or per-customer.
    bool hidesInvoiceNextNumber() const;
    bool dailyResetActive() const;
    const QMap<Sequence, qint64>& loadedNextNumbers() const { return m_loadedNextNumbers; }
    const TakenNumbers& takenNumbers() const { return m_takenNumbers; }
    // Counts the readings of the used numbers (load, save): a check made before may differ after.
    int usedNumbersRevision() const { return m_usedNumbersRevision; }

    // ---- Load and unsaved changes ----------------------------------------------------------------
    // Fills the values from the profile and the counters (proposing next numbers that are free).
    void load();
    // Loads once, finds whether the reset is offered and takes the snapshot; shown again it keeps
    // the edits.
    void loadIfNeeded();
    bool isLoaded() const { return m_loadedSnapshot.has_value(); }
    // The 58 values that count for unsaved changes, by the names of the screen's state.
    QMap<QString, QVariant> snapshot() const;
    bool hasUnsavedChanges() const;

    // ---- Save ------------------------------------------------------------------------------------
    // Checks the patterns and next numbers, writes the profile and the changed counters and saves.
    // Refused: nextNumberAlert() says why, nothing is written. Failed: rolled back, logged and
    // reported as "Speichern fehlgeschlagen"; the values stay as typed and unsaved.
    SaveOutcome save();
    const std::optional<NextNumberAlert>& nextNumberAlert() const { return m_nextNumberAlert; }
    void clearNextNumberAlert() { m_nextNumberAlert.reset(); }

    // ---- Numbers -----------------------------------------------------------------------------------
    // The sample number of a sequence for today with its typed next number (1 when that is none).
    QString preview(Sequence sequence) const;
    // The text of number n in a sequence as edited now.
    QString numberText(Sequence sequence, qint64 number) const;
    // Whether a number text is already used in the sequence (per-customer invoice numbers never are).
    bool isTaken(Sequence sequence, const QString& text) const;
    // The live warning under a next-number field: none for text that is no valid number or for a
    // free number.
    std::optional<QString> nextNumberWarning(Sequence sequence) const;
    // The hint under the number fields of a sequence whose documents a DATEV export books, while the
    // company exports to DATEV: its numbers hold characters Belegfeld 1 does not take, and what
    // the sample number becomes there.
    std::optional<QString> datevDocumentFieldHint(Sequence sequence) const;
    // A literal current year in prefix or pattern: the year's text when it could become {YYYY}.
    std::optional<int> literalYear(Sequence sequence) const;
    // Puts {YYYY} in place of the literal year and moves the next number up to that year's counter.
    void replaceLiteralYear(Sequence sequence);
    // Whether a pattern holds a running number ({N}, {NN}, {NNN} or {NNNN}).
    static bool patternHasNumberToken(const QString& pattern);

    // ---- Numbering reset -----------------------------------------------------------------------------
    // Offered while the company has issued nothing (and that could be checked).
    bool resetAllowed() const { return m_resetAllowed; }
    bool isResetting() const { return m_resetting; }
    // Resets the counters (at the shared database too while one is attached); done hears whether
    // it reset and saved. Afterwards the form is loaded again when it did.
    void startNumberingReset(std::function<void(bool)> done = {});

Q_SIGNALS:
    void valuesChanged();
    void hasUnsavedChangesChanged(bool hasChanges);
    void resetStateChanged();

private:
    void proposeNextNumbers();
    std::optional<qint64> freeNumberFrom(Sequence sequence, qint64 from) const;
    void refreshNextNumber(Sequence sequence);
    void reloadTakenNumbers();
    void updateResetAllowed();
    void finishNumberingReset(bool succeeded);
    Status writeProfile(CompanyProfile& profile, const QList<std::pair<Sequence, qint64>>& changes);
    std::optional<NextNumberAlert> checkPatterns() const;
    void emitChanges();

    ObjectContext& m_context;
    std::function<std::shared_ptr<NumberAuthority>()> m_authority;
    std::function<Date()> m_now;
    CompanyProfile* m_profile = nullptr;
    Values m_values;
    QMap<Sequence, qint64> m_loadedNextNumbers;
    TakenNumbers m_takenNumbers;
    std::optional<QMap<QString, QVariant>> m_loadedSnapshot;
    std::optional<NextNumberAlert> m_nextNumberAlert;
    bool m_resetAllowed = false;
    bool m_resetting = false;
    bool m_lastReportedChanges = false;
    int m_usedNumbersRevision = 0;
};
