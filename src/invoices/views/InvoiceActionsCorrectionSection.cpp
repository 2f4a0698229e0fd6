// The "Korrektur" entries.
#include "invoices/views/InvoiceActionsCorrectionSection.h"

#include "invoices/editor_views/InvoiceActionColors.h"
#include "invoices/views/InvoiceActionEntryRow.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "invoices/views/InvoiceActionsPanels.h"

#include "model/CompanyProfile.h"
#include "numbering/issuing/InvoiceCorrectionService.h"
#include "store/LocalizedStrings.h"
#include "tax/CompanyCountry.h"
#include "tax/CurrencyStore.h"
#include "ui/views/DesignTokens.h"

#include <QVBoxLayout>

namespace {

// Builds up to four rows in a fixed order from the options given at construction and ties each to
// a step of the host. Cancellation goes straight to the host's confirmation, while the two credits
// and the correction fill editor inputs and hand them to presentEditor. What happens after saving
// travels along as the onSave callback, which talks to the host and not to this widget. The
// section keeps a reference to the host, so the host must outlive it.
constexpr int correctionDividerInset = 48;

} // namespace

InvoiceActionsCorrectionSection::InvoiceActionsCorrectionSection(
    InvoiceActionsHost& host, const InvoiceCorrectionOptions& options, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
    QVBoxLayout* column = InvoiceActionsPanels::sectionColumn(this);
    bool above = false;
    // Puts the divider before its row, so the last row never has one below it. With only the
    // remainder credit and the correction offered, the first is added with above still false and
    // gets no divider; the second gets one, and m_dividers ends at 1.
    auto add = [&](InvoiceActionEntryRow* entry, bool dividerFirst) {
        if (dividerFirst) {
            column->addWidget(InvoiceActionsPanels::divider(correctionDividerInset));
            ++m_dividers;
        }
        column->addWidget(entry);
        above = true;
        return entry;
    };
    const QString undo = QStringLiteral("arrow.uturn.backward.circle");
    // This row passes false for the divider because no row can stand above it; the later ones pass
    // the flag.
    if (options.offersCancellation()) {
        m_cancellation = add(new InvoiceActionEntryRow(undo, DesignTokens::orange(), QStringLiteral("Stornorechnung erstellen"),
                                 QStringLiteral("Erstellt eine neue Rechnung mit negierten Beträgen, die diese Rechnung "
                                                "vollständig aufhebt")),
            false);
        connect(m_cancellation, &QAbstractButton::clicked, this, [this] { m_host.confirmCancellation(); });
    }
    if (options.offersRemainderCredit()) {
        // Formatted before the row is made because the text carries an amount: %@ is replaced by
        // the remaining gross.
        const QString subtitle = LocalizedStrings::format(
            QStringLiteral("Schreibt die noch offenen %@ gut, je Steuersatz vorbelegt. Nach einer Gutschrift ist kein "
                           "Storno mehr möglich."),
            { CurrencyStore::format(options.remainingGross()) });
        m_remainderCredit = add(new InvoiceActionEntryRow(undo, DesignTokens::orange(),
                                    QStringLiteral("Gutschrift über den offenen Rest"), subtitle),
            above);
        connect(m_remainderCredit, &QAbstractButton::clicked, this, [this] { openCredit(true); });
    }
    if (options.offersCreditNote()) {
        m_creditNote = add(new InvoiceActionEntryRow(QStringLiteral("minus.circle"), InvoiceActionColors::purple(),
                               QStringLiteral("Gutschrift erstellen"),
                               QStringLiteral("Editierbare Rechnungskorrektur – Positionen können angepasst werden "
                                              "(Teilgutschrift möglich)")),
            above);
        connect(m_creditNote, &QAbstractButton::clicked, this, [this] { openCredit(false); });
    }
    if (options.allowsCorrection) {
        // Only a German company's correction cites its country's rule; no other country's law is named.
        const CompanyProfile* company = m_host.companyProfile();
        // Without a company an empty string is looked up, so the result still decides between the
        // two subtitles.
        const bool cites = CompanyCountry::fromStored(company ? company->country().trimmed() : QString())
                               .citesGermanCorrectionRule();
        m_correction = add(new InvoiceActionEntryRow(QStringLiteral("pencil.circle"), InvoiceActionColors::brown(),
                               QStringLiteral("Rechnungsberichtigung erstellen"),
                               cites ? QStringLiteral("correction.subtitle.germany") : QStringLiteral("correction.subtitle")),
            above);
        connect(m_correction, &QAbstractButton::clicked, this, [this] { openCorrection(); });
    }
}

void InvoiceActionsCorrectionSection::openCredit(bool remainder)
{
    // Checked on each click against the invoice as it is then, not as it was when the row was
    // built.
    if (const std::optional<InvoiceCorrectionService::CorrectionError> refusal
        = InvoiceCorrectionService::validateSource(m_host.invoice())) {
        m_host.showError(refusal->localizedDescription());
        return;
    }
    InvoiceEditorView::Inputs inputs;
    // The editor gets the address of the host's invoice, so that object has to stay alive while
    // the inputs are in use.
    inputs.creditNoteSource = &m_host.invoice();
    inputs.creditsRemainder = remainder;
    // A credit note is not opened after saving: it appears among the related documents.
    InvoiceActionsHost* host = &m_host;
    inputs.onSave = [host](const QUuid&) { host->refresh(); };
    m_host.presentEditor(std::move(inputs));
}

void InvoiceActionsCorrectionSection::openCorrection()
{
    InvoiceEditorView::Inputs inputs;
    inputs.correctionSource = &m_host.invoice();
    InvoiceActionsHost* host = &m_host;
    inputs.onSave = [host](const QUuid& id) {
        host->refresh();
        // A delay of zero still defers the step: in the host's default it runs from the event
        // loop, after onSave has returned. The id is captured by value because the reference
        // parameter ends with the callback.
        host->runLater(0, [host, id] { host->openInvoice(id); });
    };
    m_host.presentEditor(std::move(inputs));
}
