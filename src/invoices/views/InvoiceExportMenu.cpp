// The export menu of the invoice detail.
#include "invoices/views/InvoiceExportMenu.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "einvoice/parties/EInvoiceFormat.h"
#include "einvoice/settings/EInvoiceSettings.h"
#include "export/views/ExportService.h"
#include "invoices/InvoiceDocumentBody.h"
#include "invoices/editor_views/InvoiceDetailEntryRow.h"
#include "invoices/views/InvoiceExportActions.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FocusReturn.h"
#include "ui/views/Hairline.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Turns an invoice into a column of export rows in two stages: readState() gathers the facts from
// invoice, company, settings and host into m_state, and the static rows() makes an ordered list of
// plain rows from such a state. rebuild() draws that list and files each row widget under its id;
// a click hands the same id to trigger(), which calls the matching export action. An id therefore
// has to agree in rows(), rebuild() and trigger(). The state is a snapshot: a changed invoice
// shows after refresh(), while opening the further formats redraws from the state already held.
const QColor brown(0xA2, 0x84, 0x5E);
const QColor green(0x34, 0xA8, 0x53);
const QColor gray(0x8E, 0x8E, 0x93);
const QColor indigo(0x58, 0x56, 0xD6);
const QColor purple(0xAF, 0x52, 0xDE);

// The column has no margins of its own, so the inset that keeps the line clear of the symbols
// needs a holder with a layout.
QWidget* menuDivider(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(48, 0, 0, 0);
    auto* line = hairline(holder);
    row->addWidget(line);
    return holder;
}

} // namespace

std::pair<bool, std::optional<QString>> InvoiceExportMenu::deliveryNoteRules(Invoice& invoice, const DeliveryNoteRules& rules)
{
    // An empty function tests false. One that is set decides alone, hint included; the checks
    // below are not applied on top of its answer.
    if (rules)
        return rules(invoice);
    const bool allowed = !invoice.isTrashed() && invoice.isIssued() && invoice.statusRaw() != QLatin1String("cancelled")
        && invoice.documentType().isOrdinaryInvoice();
    return { allowed, std::nullopt };
}

QList<InvoiceExportMenu::Row> InvoiceExportMenu::rows(const State& state)
{
    const QColor blue = DesignTokens::blue();
    // Swiss companies get the plain wording even with the preference on: hybridPreference true and
    // companyIsSwiss true give false, and the save row reads "Als PDF-Datei speichern".
    const bool hybridDefault = state.hybridPreference && !state.companyIsSwiss;
    QList<Row> rows {
        { u"preview"_qs, u"PDF-Vorschau"_qs, u"Rechnung als PDF anzeigen"_qs, u"eye"_qs, blue },
        { u"save"_qs, u"PDF speichern"_qs,
            hybridDefault ? u"Als PDF mit eingebetteter E-Rechnung speichern"_qs : u"Als PDF-Datei speichern"_qs,
            u"arrow.down.doc"_qs, blue },
        { u"print"_qs, u"Drucken"_qs, u"Auf einem Drucker ausgeben"_qs, u"printer"_qs, blue },
    };
    if (state.mailAvailable)
        rows.append({ u"mail"_qs, u"Per Mail senden"_qs, u"Mit dem E-Mail-Programm versenden"_qs, u"envelope.fill"_qs, blue });
    // Archived notes take the create row away. The hint hangs on the failure of either condition,
    // so it can also show beside archived notes; with no text, or an empty one, neither row
    // appears.
    if (!state.hasArchivedDeliveryNotes && state.allowsDeliveryNote)
        rows.append({ u"deliveryNote"_qs, u"Lieferschein erstellen"_qs, u"Gelieferte Positionen und Mengen, ohne Preise"_qs,
            u"shippingbox"_qs, brown });
    else if (state.deliveryNoteHint && !state.deliveryNoteHint->isEmpty())
        rows.append({ u"deliveryNoteHint"_qs, *state.deliveryNoteHint });
    // Swiss companies get neither the switch nor the formats, even if showMoreFormats is true in
    // the state.
    if (!state.companyIsSwiss) {
        rows.append({ u"more"_qs, u"Weitere Exportformate"_qs, {}, u"ellipsis.circle"_qs, DesignTokens::secondary() });
        if (state.showMoreFormats) {
            // Offers the counterpart of what the save row announces: with the hybrid preference
            // on, the plain PDF is the extra, otherwise the hybrid one. The company need not be
            // asked again inside this block.
            if (state.hybridPreference)
                rows.append({ u"plainPDF"_qs, u"Nur PDF (ohne E-Rechnung)"_qs, u"Als reine PDF-Datei speichern"_qs, u"doc"_qs, gray });
            else
                rows.append({ u"hybridPDF"_qs, u"Hybrid-PDF exportieren"_qs,
                    u"PDF mit eingebetteter E-Rechnung (ZUGFeRD / Factur-X)"_qs, u"doc.badge.plus"_qs, green });
            rows.append({ u"zugferd"_qs, u"ZUGFeRD XML"_qs, u"ZUGFeRD XML (CII-Format), Profil EN 16931 – Deutschland"_qs,
                u"doc.badge.gearshape"_qs, DesignTokens::orange() });
            rows.append({ u"factur-x"_qs, u"Factur-X XML"_qs, u"Factur-X XML (CII-Format), Profil EN 16931 – Frankreich"_qs,
                u"flag"_qs, blue });
            rows.append({ u"xrechnung"_qs, u"XRechnung XML"_qs, u"XRechnung 3.0 (CII-Format) – Behörden in Deutschland"_qs,
                u"building.columns"_qs, indigo });
            rows.append({ u"peppol"_qs, u"Peppol BIS XML"_qs, u"UBL 2.1 für Österreich / Peppol-Netzwerk"_qs,
                u"globe.europe.africa"_qs, purple });
        }
    }
    // The text alone decides whether the line shows; readState() sets the symbol together with it.
    if (state.archiveStatusText)
        rows.append({ u"archive"_qs, *state.archiveStatusText, {}, state.archiveStatusSymbol, DesignTokens::secondary() });
    return rows;
}

InvoiceExportMenu::InvoiceExportMenu(InvoiceExportActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Made once here and not with the print row, so a rebuild neither drops nor doubles it. Two
    // shortcuts on one key in the same window would be ambiguous, and Qt would then not emit
    // activated().
    auto* print = new QShortcut(QKeySequence::Print, this);
    print->setContext(Qt::WindowShortcut);
    connect(print, &QShortcut::activated, this, [this] { trigger(u"print"_qs); });
    refresh();
}

// Company, hybrid preference and mail program are asked anew on each call, so refresh() is also
// the way to show a changed setting, not just a changed invoice.
InvoiceExportMenu::State InvoiceExportMenu::readState() const
{
    Invoice& invoice = m_actions.invoice();
    State state;
    state.companyIsSwiss = InvoiceDocumentBody::companyIsSwiss(m_actions.company());
    state.hybridPreference = EInvoiceSettings::exportsHybrid(UserDefaults::standard());
    state.mailAvailable = ExportService::canComposeMail();
    // Data that does not decode and a decoded list without entries both count as no archived
    // notes, which leaves the create row possible.
    const std::optional<DocumentArchiveList> notes = DocumentArchiveList::decode(invoice.deliveryNotesArchiveData());
    state.hasArchivedDeliveryNotes = notes && !notes->entries.isEmpty();
    std::tie(state.allowsDeliveryNote, state.deliveryNoteHint) = deliveryNoteRules(invoice, m_actions.host().deliveryNoteRules());
    if (const std::optional<InvoiceDocumentBody::ArchiveStatus> archive = InvoiceDocumentBody::archiveStatus(invoice)) {
        state.archiveStatusText = archive->text;
        state.archiveStatusSymbol = archive->symbol;
    }
    state.showMoreFormats = m_state.showMoreFormats;
    return state;
}

void InvoiceExportMenu::refresh()
{
    // The user's choice to see the further formats outlives a new reading of the invoice.
    const bool showMoreFormats = m_state.showMoreFormats;
    m_state = readState();
    m_state.showMoreFormats = showMoreFormats;
    rebuild();
}

void InvoiceExportMenu::setMoreFormatsShown(bool shown)
{
    // An unchanged value leaves the row widgets as they are. A change redraws from m_state without
    // reading the invoice again.
    if (m_state.showMoreFormats == shown)
        return;
    m_state.showMoreFormats = shown;
    rebuild();
}

// The pointer holds until the next rebuild, which deletes the row widgets; look it up by id again
// after a refresh.
QWidget* InvoiceExportMenu::rowWidget(const QString& id) const
{
    for (const auto& [rowID, widget] : m_rows) {
        if (rowID == id)
            return widget;
    }
    return nullptr;
}

// Follows the order on screen, as rebuild() appends while it draws. Dividers are not in m_rows and
// do not count.
QStringList InvoiceExportMenu::shownRowIds() const
{
    QStringList ids;
    for (const auto& row : m_rows)
        ids.append(row.first);
    return ids;
}

void InvoiceExportMenu::rebuild()
{
    // The row that had the focus ("Weitere Exportformate", an export just made) keeps it.
    const FocusReturn::Keep keep(this);
    for (const auto& row : m_rows)
        delete row.second;
    m_rows.clear();
    // A deleted widget leaves its layout by itself, so what takeAt() still finds are the dividers,
    // which m_rows does not know.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    bool first = true;
    for (const Row& row : rows(m_state)) {
        // Lines go between rows only: preview, save, print, mail and more are five rows with four
        // lines.
        if (!first)
            m_column->addWidget(menuDivider(this));
        first = false;
        QWidget* widget = nullptr;
        if (row.id == QLatin1String("deliveryNoteHint")) {
            auto* hint = new StyledLabel(row.title, FontSpec(TextStyle::Footnote), DesignTokens::secondary(), this);
            hint->setWordWrap(true);
            // The 44 on the left lines the hint up with the archive text, whose symbol takes 32
            // and the spacing 12. Neither of these two rows is connected to trigger().
            hint->setContentsMargins(44, 10, 0, 10);
            widget = hint;
        } else if (row.id == QLatin1String("archive")) {
            widget = new QWidget(this);
            auto* line = new QHBoxLayout(widget);
            line->setContentsMargins(0, 10, 0, 10);
            line->setSpacing(12);
            auto* symbol = new SymbolView(row.symbol, FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), widget);
            symbol->setFixedWidth(32);
            auto* label = new StyledLabel(row.title, FontSpec(TextStyle::Caption), DesignTokens::secondary(), widget);
            label->setWordWrap(true);
            line->addWidget(symbol);
            line->addWidget(label, 1);
        } else {
            auto* entry = new InvoiceDetailEntryRow(row.symbol, row.tint, row.title, row.subtitle, this);
            if (row.id == QLatin1String("more"))
                entry->setTrailingSymbol(m_state.showMoreFormats ? u"chevron.up"_qs : u"chevron.down"_qs);
            if (row.id == QLatin1String("print"))
                entry->setToolTip(QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText));
            // The id is captured by value, because `row` refers to an element of a temporary list
            // that is gone after the loop.
            connect(entry, &QAbstractButton::clicked, this, [this, id = row.id] { trigger(id); });
            widget = entry;
        }
        widget->setObjectName(row.id);
        m_column->addWidget(widget);
        m_rows.append({ row.id, widget });
    }
}

// Clicks and the print shortcut meet here. An id without a branch, such as "archive", has no
// effect. "zugferd" and "factur-x" ask for the same CII format and differ just in the id passed
// along.
void InvoiceExportMenu::trigger(const QString& id)
{
    if (id == QLatin1String("preview"))
        m_actions.showPDFPreview();
    else if (id == QLatin1String("save"))
        m_actions.savePDF();
    else if (id == QLatin1String("print"))
        m_actions.printInvoice();
    else if (id == QLatin1String("mail"))
        m_actions.mailInvoice();
    else if (id == QLatin1String("deliveryNote"))
        m_actions.showDeliveryNoteSheet();
    else if (id == QLatin1String("more")) {
        setMoreFormatsShown(!m_state.showMoreFormats);
        // The setter has stored the new value by now, so a click on the closed list emits true.
        Q_EMIT moreFormatsToggled(m_state.showMoreFormats);
    } else if (id == QLatin1String("plainPDF"))
        m_actions.exportPlainPDFChecked();
    else if (id == QLatin1String("hybridPDF"))
        m_actions.exportHybridPDFChecked();
    else if (id == QLatin1String("zugferd") || id == QLatin1String("factur-x"))
        m_actions.exportXMLChecked(EInvoiceFormat::cii, id);
    else if (id == QLatin1String("xrechnung"))
        m_actions.exportXMLChecked(EInvoiceFormat::xrechnung, id);
    else if (id == QLatin1String("peppol"))
        m_actions.exportPeppolXML();
}
