// The cards of the document defaults screen: payment terms and VAT, receipts, default texts,
// e-mail template, invoice numbers, the other number sequences, and how they follow the form.
#include "settings/defaults/views/InvoiceDefaultsView.h"

#include "settings/defaults/views/InvoiceDefaultsParts.h"
#include "settings/defaults/views/SequenceNumberFields.h"

#include "company/views/FormPieces.h"
#include "invoices/editor_views/VATChoiceHint.h"
#include "invoices/editor_views/VATExemptionPicker.h"
#include "model/CompanyProfile.h"
#include "numbering/DocumentNumbering.h"
#include "store/LocalizedStrings.h"
#include "tax/CompanyCountry.h"
#include "tax/TaxMode.h"
#include "tax/TaxRegion.h"
#include "ui/PlaceholderTokens.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/DayCountPicker.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/PlaceholderChipsView.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SelectionBinding.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using Sequence = InvoiceDefaultsForm::Sequence;
using TextGroup = InvoiceDefaultsForm::TextGroup;
using Values = InvoiceDefaultsForm::Values;

namespace {

using InvoiceDefaultsParts::text;

// Returns a parentless widget and hands its new layout out through `layout`, so the caller can
// fill the column before or after placing it. The caller must add the widget to a layout of the
// card; that gives it its parent and with it its owner.
QWidget* column(int spacing, QVBoxLayout** layout)
{
    auto* widget = new QWidget;
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

// The own-text groups in the order the card shows them, with their titles, placeholders and tips.
struct GroupLook
{
    // Selects the slot in m_textGroups and the texts in Values; the position of the row in the
    // table does not.
    TextGroup group;
    // Serves twice: translated as the heading of the block, and untranslated behind "ownTexts-" as
    // its object name, so rewording it also renames the widget.
    const char* title;
    const char* tooltip;
    // Label of the chip that shows the block while the document type has no texts of its own.
    const char* chip;
    const char* headerPlaceholder;
    const char* footerPlaceholder;
};
// The display order differs from the enum order: orderConfirmation is the second row here but has
// the enum value 3. buildTextsCard() therefore files the widgets by `group`, and rows can be moved
// without mixing up the texts. A type left out would keep an unfilled slot that refresh() still
// walks through.
const GroupLook groupLooks[] = {
    { TextGroup::quote, "Angebote", "Wieder die Rechnungstexte verwenden", "Eigene Texte für Angebote",
        "z. B. vielen Dank für Ihre Anfrage. Gerne bieten wir Ihnen an: …", "z. B. Wir freuen uns auf Ihren Auftrag." },
    { TextGroup::orderConfirmation, "Auftragsbestätigungen", "Wieder die Rechnungstexte verwenden",
        "Eigene Texte für Auftragsbestätigungen", "z. B. vielen Dank für Ihren Auftrag. Wir bestätigen Ihnen: …",
        "z. B. Wir freuen uns auf die Zusammenarbeit." },
    { TextGroup::deliveryNote, "Lieferscheine", "Lieferscheine ohne Kopf- und Fußtext", "Eigene Texte für Lieferscheine",
        "z. B. wir liefern Ihnen heute: …", "z. B. Bitte prüfen Sie die Ware bei Erhalt." },
    { TextGroup::deposit, "Abschlagsrechnungen", "Wieder die Rechnungstexte verwenden",
        "Eigene Texte für Abschlagsrechnungen", "z. B. wie vereinbart berechnen wir folgenden Abschlag: …",
        "z. B. Vielen Dank für Ihren Auftrag!" },
    { TextGroup::finalInvoice, "Schlussrechnungen", "Wieder die Rechnungstexte verwenden",
        "Eigene Texte für Schlussrechnungen", "z. B. Sehr geehrte Damen und Herren, …",
        "z. B. Vielen Dank für Ihren Auftrag!" },
};

// Shared by the invoice texts and every own-text block. Kept as UTF-8 bytes, hence the fromUtf8()
// at each use; a Latin-1 conversion would garble the umlauts.
const char* const headerLabel = "Kopftext (oberhalb der Positionen)";
const char* const footerLabel = "Fußtext (unterhalb der Summen)";

} // namespace

// ---- Shared pieces -----------------------------------------------------------------------------------

ModernToggle* InvoiceDefaultsView::addToggle(QVBoxLayout* layout, const QString& name, const QString& titleKey,
    const QString& hintKey, bool Values::* member)
{
    // Starts with the form's present value, before the signal is connected, so building the switch
    // cannot count as an edit.
    auto* toggle = new ModernToggle(titleKey, hintKey, QString(), m_form->values().*member);
    toggle->setObjectName(name);
    // The member pointer is captured by value and applied to the Values that edit() passes in, so
    // one handler serves every switch. The m_refreshing check keeps a change made by refresh()
    // from being written back as if the user had made it.
    connect(toggle, &ModernToggle::isOnChanged, this, [this, member](bool on) {
        if (!m_refreshing)
            m_form->edit([&](Values& values) { values.*member = on; });
    });
    layout->addWidget(toggle);
    // The name is also the key under which refresh() finds the Values member. A switch added here
    // needs an entry in the table there too: a missing one yields a null member pointer, which
    // refresh() would then dereference.
    m_toggles.insert(name, toggle);
    return toggle;
}

// Takes an accessor instead of a member pointer because the texts of the document types sit inside
// array elements, which a plain pointer to a Values member cannot reach. The accessor must return
// a reference into the Values it is given, since that is the object edit() changes. The area
// starts without the stored text; refresh() fills it in.
ModernTextArea* InvoiceDefaultsView::bindArea(
    const QString& labelKey, const QString& placeholderKey, const std::function<QString&(Values&)>& member)
{
    auto* area = new ModernTextArea(labelKey, placeholderKey);
    connect(area, &ModernTextArea::textChanged, this, [this, member](const QString& typed) {
        if (!m_refreshing)
            m_form->edit([&](Values& values) { member(values) = typed; });
    });
    return area;
}

// The icon has stretch 0 and sits at the top, the text has stretch 1: a tip that wraps takes the
// remaining width and keeps the icon beside its first line.
QWidget* InvoiceDefaultsView::buildTip(const QString& textKey)
{
    auto* tip = new QWidget;
    auto* row = new QHBoxLayout(tip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("arrow.triangle.2.circlepath"), { TextStyle::Subheadline },
                       DesignTokens::blue()),
        0, Qt::AlignTop);
    row->addWidget(FormPieces::wrapped(
                       new StyledLabel(LocalizedStrings::text(textKey), { TextStyle::Caption }, DesignTokens::secondary())),
        1);
    return tip;
}

QWidget* InvoiceDefaultsView::buildPlaceholderHelp()
{
    auto* help = new QWidget;
    help->setObjectName(QStringLiteral("placeholderHelp"));
    auto* row = new QHBoxLayout(help);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(
        new SymbolView(QStringLiteral("info.circle"), { TextStyle::Subheadline }, DesignTokens::secondary()), 0, Qt::AlignTop);
    QVBoxLayout* lines = nullptr;
    QWidget* linesWidget = column(2, &lines);
    lines->addWidget(new StyledLabel(text("Verfügbare Platzhalter:"), { TextStyle::Subheadline, QFont::Medium },
        DesignTokens::secondary()));
    // Some entries are German source texts and others symbolic keys; both are looked up by text().
    // Each becomes a label of its own, in this order, below the heading.
    for (const char* key : { "{YYYY} = Jahr 4-stellig · {YY} = Jahr 2-stellig", "numberPattern.withoutYear.hint",
             "{MM} = Monat 2-stellig · {M} = Monat 1-stellig", "{DD} = Tag 2-stellig · {D} = Tag 1-stellig",
             "{N} / {NN} / {NNN} / {NNNN} = Nummer 1-/2-/3-/4-stellig", "invoiceNumber.customerToken.hint" }) {
        lines->addWidget(FormPieces::wrapped(new StyledLabel(text(key), { TextStyle::Caption }, DesignTokens::secondary())));
    }
    row->addWidget(linesWidget, 1);
    return help;
}

// Reads the texts back from the labels on screen, the heading included. findChildren() searches
// recursively, so the nesting inside the help row does not matter. Needs buildInvoiceNumbersCard()
// to have run, because that creates m_placeholderHelp.
QStringList InvoiceDefaultsView::placeholderHelpLines() const
{
    QStringList texts;
    for (const StyledLabel* label : m_placeholderHelp->findChildren<StyledLabel*>())
        texts.append(label->text());
    return texts;
}

// Searches the whole page instead of a kept list, so the rows of the texts card and of the e-mail
// card are both found once those cards are on the page.
QList<PlaceholderChipsView*> InvoiceDefaultsView::placeholderChips() const
{
    return m_page->findChildren<PlaceholderChipsView*>();
}

// ---- Payment terms, VAT and gross entry ----------------------------------------------------------------

QWidget* InvoiceDefaultsView::buildPaymentCard()
{
    QVBoxLayout* layout = nullptr;
    QWidget* card = column(14, &layout);
    // The 14 repeats the initial defaultPaymentTermDays of the form; refresh() replaces it with
    // the value of the company.
    m_paymentTerm = new DayCountPicker(QStringLiteral("Standard-Zahlungsziel"), 14, 0, 365, { 7, 14, 30, 60 });
    m_paymentTerm->setObjectName(QStringLiteral("paymentTermPicker"));
    connect(m_paymentTerm, &DayCountPicker::daysChanged, this, [this](int days) {
        if (!m_refreshing)
            m_form->edit([days](Values& values) { values.defaultPaymentTermDays = days; });
    });
    layout->addWidget(m_paymentTerm);

    QVBoxLayout* print = nullptr;
    layout->addWidget(column(10, &print));
    addToggle(print, QStringLiteral("printPaymentTerms"), QStringLiteral("paymentTerms.print.title"),
        QStringLiteral("paymentTerms.print.hint"), &Values::printPaymentTerms);
    RoundedBox* offNote = InvoiceDefaultsParts::noteBox(QStringLiteral("exclamationmark.triangle"),
        DesignTokens::orange(), 0.06, text("paymentTerms.print.offNote"))
                              .box;
    offNote->setObjectName(QStringLiteral("printOffNote"));
    print->addWidget(offNote);
    // refresh() fetches the notes by these keys and uses the result without a null check, so every
    // key it asks for must have been inserted before its first run.
    m_notes.insert(QStringLiteral("printOffNote"), offNote);
    layout->addWidget(FormPieces::divider());

    QVBoxLayout* vat = nullptr;
    layout->addWidget(column(6, &vat));
    m_taxLabel = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary());
    m_taxLabel->setObjectName(QStringLiteral("vatDefaultLabel"));
    vat->addWidget(m_taxLabel);
    m_vatHint = new VATChoiceHint;
    vat->addWidget(m_vatHint);
    // Stays empty until rebuildVATCards() fills it at the end of this method; it is kept as a
    // member so that later rebuilds put their cards in the same place.
    QWidget* cards = column(6, &m_vatCardsColumn);
    vat->addWidget(cards);
    // Shared by all the rate cards: each carries the identity of its choice as its value, and the
    // binding holds the identity now selected. It outlives the cards, which are replaced on every
    // rebuild.
    m_vatSelection = new SelectionBinding(QString(), this);
    connect(m_vatSelection, &SelectionBinding::valueChanged, this, [this](const QVariant& value) {
        if (m_refreshing)
            return;
        // Translates the selected identity back into a VATChoice through the position of the card,
        // as m_vatCards and m_vatChoices run in parallel. A value that belongs to no card, such as
        // the "none" set by refresh(), changes nothing.
        for (const ModernOptionCard* card : std::as_const(m_vatCards)) {
            if (card->value() == value) {
                const VATChoice choice = m_vatChoices.value(m_vatCards.indexOf(card));
                m_form->edit([&](Values& values) {
                    values.defaultVATChoice = choice;
                    // Picking a card is what confirms the default rate. Without the flag the form
                    // would not write the choice to the profile, and the hint above the cards
                    // would stay.
                    values.defaultVATChoiceConfirmed = true;
                });
            }
        }
    });
    // A fixed place for the exemption picker, which rebuildVATCards() deletes and makes anew;
    // without the slot a new picker would land at the end of the card.
    QWidget* exemption = column(0, &m_exemptionSlot);
    layout->addWidget(exemption);
    layout->addWidget(FormPieces::divider());

    QVBoxLayout* gross = nullptr;
    layout->addWidget(column(10, &gross));
    addToggle(gross, QStringLiteral("grossEntry"), QStringLiteral("grossEntry.default.title"),
        QStringLiteral("grossEntry.default.hint"), &Values::defaultPricesIncludeVat);
    RoundedBox* grossNote = InvoiceDefaultsParts::noteBox(
        QStringLiteral("info.circle"), DesignTokens::blue(), 0.04, text("grossEntry.default.exemptNote"))
                                .box;
    grossNote->setObjectName(QStringLiteral("grossExemptNote"));
    gross->addWidget(grossNote);
    m_notes.insert(QStringLiteral("grossExemptNote"), grossNote);
    // Has to come after the label, the card column, the selection and the exemption slot exist,
    // because it uses all four.
    rebuildVATCards();
    return card;
}

// Makes everything that depends on the tax region or country of the profile anew: the rate cards,
// the tax word in the label and the exemption picker. It has to run again when one of them
// changes. The selection is not set here, so refresh() must follow to mark the card of the stored
// choice.
void InvoiceDefaultsView::rebuildVATCards()
{
    const CompanyProfile* profile = m_form->profile();
    // Deleting a widget also takes it out of its layout and its parent, so the column needs no
    // clearing of its own. The list still holds dangling pointers until it is cleared below.
    for (ModernOptionCard* card : std::as_const(m_vatCards))
        delete card;
    m_vatCards.clear();
    m_vatChoices.clear();
    // Without a profile the German preset rates stand in, so the card is never built from a
    // missing company.
    const QList<VATRate> rates = profile ? profile->vatRateOptions()
                                         : TaxRegion(TaxRegion::germany).presetRates(DocumentLanguage::german);
    // The identity is the value of the card and part of its object name, so it has to differ
    // between the choices of one list. Both lists are appended to once per round, which keeps
    // their positions equal for the selection handler.
    for (const VATChoice& choice : VATChoice::choices(rates)) {
        auto* card = new ModernOptionCard(choice.longLabel(rates), QString(), QString(), choice.identity(), m_vatSelection);
        card->setObjectName(QStringLiteral("vat-") + choice.identity());
        m_vatChoices.append(choice);
        m_vatCardsColumn->addWidget(card);
        m_vatCards.append(card);
    }
    // A region value that is not recognised counts as Germany. With the word "MwSt." the German
    // label reads "Standard-MwSt.-Satz".
    const QString word = profile ? TaxRegion::fromRawValue(profile->taxRegionRaw())
                                       .value_or(TaxRegion::germany)
                                       .taxWord(DocumentLanguage::german)
                                 : text("MwSt.");
    m_taxLabel->setText(LocalizedStrings::format(QStringLiteral("Standard-%@-Satz"), { word }));

    delete m_exemptionPicker;
    // The country is raised to upper case before the lookup, so "de" is looked up as "DE". A
    // missing profile or an unknown country gives Germany.
    const CompanyCountry country = profile
        ? CompanyCountry::fromRawValue(profile->country().toUpper()).value_or(CompanyCountry::germany)
        : CompanyCountry(CompanyCountry::germany);
    // The country is handed over at construction, which is why a change of country replaces the
    // picker. It starts with the exemption in the form, so an unsaved choice survives the rebuild.
    m_exemptionPicker = new VATExemptionPicker(
        m_form->values().defaultVATExemption, country, QStringLiteral("vatExemption.noneDefault"));
    m_exemptionPicker->setObjectName(QStringLiteral("defaultExemptionPicker"));
    connect(m_exemptionPicker, &VATExemptionPicker::exemptionChanged, this,
        [this](const std::optional<VATExemption>& exemption) {
            if (!m_refreshing)
                m_form->edit([&](Values& values) { values.defaultVATExemption = exemption; });
        });
    m_exemptionSlot->addWidget(m_exemptionPicker);
}

QString InvoiceDefaultsView::taxLabelText() const
{
    return m_taxLabel->text();
}

// ---- Receipts, texts and e-mail ------------------------------------------------------------------------

QWidget* InvoiceDefaultsView::buildReceiptCard()
{
    QVBoxLayout* layout = nullptr;
    QWidget* card = column(14, &layout);
    addToggle(layout, QStringLiteral("receiptSignature"), QStringLiteral("receipt.signature.title"),
        QStringLiteral("receipt.signature.hint"), &Values::receiptSignature);
    return card;
}

// Builds the block and the chip of every document type up front, whether or not it has own texts.
// Later only their visibility changes: the `shown` flag in the form decides, and refresh() shows
// either the block or the chip.
QWidget* InvoiceDefaultsView::buildTextsCard()
{
    QVBoxLayout* layout = nullptr;
    QWidget* card = column(14, &layout);
    layout->addWidget(FormPieces::wrapped(new StyledLabel(
        text("Gelten für neue Rechnungen – und für alle Belegtypen ohne eigene Texte."), { TextStyle::Caption },
        DesignTokens::secondary())));
    m_headerNote = bindArea(QString::fromUtf8(headerLabel), QStringLiteral("z. B. Sehr geehrte Damen und Herren, …"),
        [](Values& v) -> QString& { return v.defaultHeaderNote; });
    m_headerNote->setObjectName(QStringLiteral("defaultHeaderNote"));
    layout->addWidget(m_headerNote);
    m_footerNote = bindArea(QString::fromUtf8(footerLabel), QStringLiteral("z. B. Vielen Dank für Ihren Auftrag!"),
        [](Values& v) -> QString& { return v.defaultInvoiceNotes; });
    m_footerNote->setObjectName(QStringLiteral("defaultInvoiceNotes"));
    layout->addWidget(m_footerNote);

    QVBoxLayout* chips = nullptr;
    // Created before the loop so that each round can add its chip, but placed in the card only
    // after it. That puts all the chips below the last text block.
    m_chipsColumn = column(8, &chips);
    for (const GroupLook& look : groupLooks) {
        // Filed by enum value, not by loop position: the second round fills slot 3 for
        // orderConfirmation. refresh() relies on this when it pairs the slots with the values by
        // index.
        TextGroupWidgets& widgets = m_textGroups[size_t(look.group)];
        const TextGroup group = look.group;
        QVBoxLayout* groupLayout = nullptr;
        widgets.group = column(10, &groupLayout);
        widgets.group->setObjectName(QStringLiteral("ownTexts-") + QString::fromUtf8(look.title));
        groupLayout->addWidget(FormPieces::divider());
        auto* titleRow = new QHBoxLayout;
        titleRow->addWidget(new StyledLabel(
            LocalizedStrings::text(QString::fromUtf8(look.title)), { TextStyle::Subheadline, QFont::DemiBold },
            DesignTokens::primary()));
        titleRow->addStretch(1);
        widgets.close = new QPushButton;
        widgets.close->setFlat(true);
        widgets.close->setCursor(Qt::PointingHandCursor);
        widgets.close->setToolTip(LocalizedStrings::text(QString::fromUtf8(look.tooltip)));
        auto* closeRow = new QHBoxLayout(widgets.close);
        closeRow->setContentsMargins(0, 0, 0, 0);
        closeRow->addWidget(
            new SymbolView(QStringLiteral("xmark.circle.fill"), { TextStyle::Body }, DesignTokens::secondary()));
        // The size hint of a QPushButton counts its text and icon, not a layout placed inside it,
        // so the button needs an explicit size to fit the symbol.
        widgets.close->setFixedSize(24, 24);
        // Only the flag is cleared. Header and footer stay in the form, so opening the block again
        // through its chip brings back what was typed. No m_refreshing check is needed, because
        // refresh() does not click the button.
        connect(widgets.close, &QPushButton::clicked, this,
            [this, group] { m_form->edit([group](Values& v) { v.textGroup(group).shown = false; }); });
        titleRow->addWidget(widgets.close);
        groupLayout->addLayout(titleRow);
        // `group` is captured by value, since the accessor lives on in the signal handler long
        // after this round of the loop has ended.
        widgets.header = bindArea(QString::fromUtf8(headerLabel), QString::fromUtf8(look.headerPlaceholder),
            [group](Values& v) -> QString& { return v.textGroup(group).header; });
        widgets.footer = bindArea(QString::fromUtf8(footerLabel), QString::fromUtf8(look.footerPlaceholder),
            [group](Values& v) -> QString& { return v.textGroup(group).footer; });
        groupLayout->addWidget(widgets.header);
        groupLayout->addWidget(widgets.footer);
        layout->addWidget(widgets.group);

        widgets.chip = new AddFieldChip(QString::fromUtf8(look.chip));
        connect(widgets.chip, &AddFieldChip::clicked, this,
            [this, group] { m_form->edit([group](Values& v) { v.textGroup(group).shown = true; }); });
        widgets.chip->setReveals(this, [group = widgets.group] { return group; });
        // Left alignment keeps the chip at its own width; without it the layout would stretch it
        // across the whole column.
        chips->addWidget(widgets.chip, 0, Qt::AlignLeft);
    }
    layout->addWidget(m_chipsColumn);
    layout->addWidget(new PlaceholderChipsView(
        text("placeholders.title"), text("placeholders.hint"), PlaceholderTokens::list()));
    return card;
}

QWidget* InvoiceDefaultsView::buildEmailCard()
{
    QVBoxLayout* layout = nullptr;
    QWidget* card = column(14, &layout);
    layout->addWidget(FormPieces::wrapped(
        new StyledLabel(text("emailTemplate.hint"), { TextStyle::Caption }, DesignTokens::secondary())));
    m_emailSubject = new ModernTextField(QStringLiteral("E-Mail-Betreff"), QStringLiteral("{Belegart} {Nummer}"));
    m_emailSubject->setObjectName(QStringLiteral("emailSubjectTemplate"));
    // The subject is a single-line field, which bindArea() does not make, so it has its own
    // handler with the same m_refreshing check.
    connect(m_emailSubject, &ModernTextField::textChanged, this, [this](const QString& typed) {
        if (!m_refreshing)
            m_form->edit([&](Values& values) { values.emailSubjectTemplate = typed; });
    });
    layout->addWidget(m_emailSubject);
    m_emailBody = bindArea(QStringLiteral("E-Mail-Text"), QStringLiteral("emailTemplate.bodyPlaceholder"),
        [](Values& v) -> QString& { return v.emailBodyTemplate; });
    m_emailBody->setObjectName(QStringLiteral("emailBodyTemplate"));
    layout->addWidget(m_emailBody);
    layout->addWidget(new PlaceholderChipsView(
        text("placeholders.email.title"), text("placeholders.email.hint"), PlaceholderTokens::list()));
    return card;
}

// This and the two lookups below index by enum value, matching how buildTextsCard() files the
// widgets, and have nothing to give before that method has run.
QWidget* InvoiceDefaultsView::textGroup(TextGroup group) const
{
    return m_textGroups[size_t(group)].group;
}

AddFieldChip* InvoiceDefaultsView::textGroupChip(TextGroup group) const
{
    return m_textGroups[size_t(group)].chip;
}

QPushButton* InvoiceDefaultsView::textGroupCloseButton(TextGroup group) const
{
    return m_textGroups[size_t(group)].close;
}

// ---- Number sequences ------------------------------------------------------------------------------------

QWidget* InvoiceDefaultsView::buildInvoiceNumbersCard()
{
    QVBoxLayout* layout = nullptr;
    QWidget* card = column(14, &layout);
    auto* fields = new SequenceNumberFields(*m_form, Sequence::invoice, 180);
    // Every number field is registered here, because refresh() passes each change of the form on
    // through this list.
    m_numberFields.append(fields);
    layout->addWidget(fields);
    // Kept as a member because it is hidden together with the next number it speaks of.
    m_invoiceTip = buildTip(QStringLiteral(
        "Tipp: Wenn Sie aus einem anderen Programm wechseln, passen Sie die nächste Nummer für das laufende Jahr an."));
    layout->addWidget(m_invoiceTip);

    QVBoxLayout* daily = nullptr;
    // Shown only while the pattern holds a full date. With a pattern such as "{YYYY}-{NN}" a daily
    // restart would give the first invoices of two days in the same year the same number; with
    // year, month and day in the pattern they differ.
    m_dailyResetBlock = column(14, &daily);
    daily->addWidget(FormPieces::divider());
    addToggle(daily, QStringLiteral("dailyReset"), QStringLiteral("Nummer täglich zurücksetzen"),
        QStringLiteral("Eigene fortlaufende Reihe je Tag – beginnt jeden Tag wieder bei 1. Das Datum in der Nummer hält "
                       "jede Nummer eindeutig."),
        &Values::invoiceNumberDailyReset);
    layout->addWidget(m_dailyResetBlock);

    auto* perCustomer = new QWidget;
    perCustomer->setObjectName(QStringLiteral("perCustomerCaption"));
    auto* perCustomerRow = new QHBoxLayout(perCustomer);
    perCustomerRow->setContentsMargins(0, 0, 0, 0);
    perCustomerRow->setSpacing(8);
    perCustomerRow->addWidget(
        new SymbolView(QStringLiteral("person.2"), { TextStyle::Caption }, DesignTokens::blue()), 0, Qt::AlignTop);
    perCustomerRow->addWidget(FormPieces::wrapped(new StyledLabel(
                                  text("invoiceNumber.perCustomer.caption"), { TextStyle::Caption }, DesignTokens::secondary())),
        1);
    layout->addWidget(perCustomer);
    m_notes.insert(QStringLiteral("perCustomerCaption"), perCustomer);

    m_placeholderHelp = buildPlaceholderHelp();
    layout->addWidget(m_placeholderHelp);

    QVBoxLayout* own = nullptr;
    m_customNumbersBlock = column(12, &own);
    own->addWidget(FormPieces::divider());
    ModernToggle* custom = addToggle(own, QStringLiteral("customNumbers"),
        QStringLiteral("Rechnungsnummern selbst vergeben"), QStringLiteral("customNumbers.caption"),
        &Values::customInvoiceNumbers);
    // Turning on asks first; the switch follows the answer.
    disconnect(custom, &ModernToggle::isOnChanged, this, nullptr);
    // Takes the place of the handler from addToggle(), which would write customInvoiceNumbers at
    // once. disconnect() with a null slot drops every connection of this signal from the switch to
    // the view, so this one must be made after it.
    connect(custom, &ModernToggle::isOnChanged, this, [this](bool on) {
        if (!m_refreshing)
            requestCustomNumbers(on);
    });
    RoundedBox* responsibility = InvoiceDefaultsParts::noteBox(QStringLiteral("exclamationmark.triangle.fill"),
        DesignTokens::red(), 0.08, text("customNumbers.responsibility"))
                                     .box;
    responsibility->setObjectName(QStringLiteral("customNumbersResponsibility"));
    // Sits inside the block of the switch, so hiding the block hides the note as well, whatever
    // the setting says.
    own->addWidget(responsibility);
    m_notes.insert(QStringLiteral("customNumbersResponsibility"), responsibility);
    layout->addWidget(m_customNumbersBlock);
    return card;
}

// One card per sequence, with extras for two of them: the validity period for quotes and the
// signature switch for delivery notes. refresh() uses m_quoteValidity unconditionally, so the
// quote card must have been built before it runs.
QWidget* InvoiceDefaultsView::buildSequenceCard(Sequence sequence, int rowWidth)
{
    QVBoxLayout* layout = nullptr;
    QWidget* card = column(14, &layout);
    auto* fields = new SequenceNumberFields(*m_form, sequence, rowWidth);
    m_numberFields.append(fields);
    layout->addWidget(fields);
    if (sequence == Sequence::quote) {
        layout->addWidget(FormPieces::divider());
        // The 30 repeats the initial quoteValidityDays of the form until refresh() sets the stored
        // value.
        m_quoteValidity = new DayCountPicker(QStringLiteral("Angebote gültig für"), 30, 1, 365, { 14, 30, 60, 90 });
        m_quoteValidity->setObjectName(QStringLiteral("quoteValidityPicker"));
        connect(m_quoteValidity, &DayCountPicker::daysChanged, this, [this](int days) {
            if (!m_refreshing)
                m_form->edit([days](Values& values) { values.quoteValidityDays = days; });
        });
        layout->addWidget(m_quoteValidity);
    }
    if (sequence == Sequence::deliveryNote) {
        layout->addWidget(FormPieces::divider());
        addToggle(layout, QStringLiteral("deliveryNoteSignature"), QStringLiteral("deliveryNote.signature.title"),
            QStringLiteral("deliveryNote.signature.hint"), &Values::deliveryNoteSignature);
    }
    return card;
}

// Customer and article numbers share one card, as they have no pattern and no extra settings here.
// The divider is added only before the second sequence, so it separates the two and does not open
// the card.
QWidget* InvoiceDefaultsView::buildFurtherNumbersCard()
{
    QVBoxLayout* layout = nullptr;
    QWidget* card = column(14, &layout);
    for (const Sequence sequence : { Sequence::customer, Sequence::article }) {
        if (sequence == Sequence::article)
            layout->addWidget(FormPieces::divider());
        auto* fields = new SequenceNumberFields(*m_form, sequence, 0);
        m_numberFields.append(fields);
        layout->addWidget(fields);
    }
    layout->addWidget(buildTip(QStringLiteral(
        "Tipp: Beim Wechsel aus einer anderen Software einfach die nächste freie Nummer eintragen – der Nummernkreis "
        "läuft nahtlos weiter. Bereits vergebene Nummern werden bei der automatischen Vergabe übersprungen.")));
    return card;
}

// ---- Following the form ------------------------------------------------------------------------------

void InvoiceDefaultsView::refresh()
{
    // While this is set the input handlers ignore changes, so filling the widgets cannot write
    // values back to the form. It is a plain flag, cleared on the last line: an early return in
    // between would leave the screen ignoring the user, and a nested call would clear it too soon.
    // All cards must exist by now, since their widgets are used without null checks.
    m_refreshing = true;
    const Values& v = m_form->values();
    m_paymentTerm->setDays(int(v.defaultPaymentTermDays));
    m_quoteValidity->setDays(int(v.quoteValidityDays));
    for (auto it = m_toggles.cbegin(); it != m_toggles.cend(); ++it) {
        // Pairs the names given to addToggle() with the members they show. Static, so the table is
        // built on the first call and reused.
        static const QHash<QString, bool Values::*> members {
            { QStringLiteral("printPaymentTerms"), &Values::printPaymentTerms },
            { QStringLiteral("grossEntry"), &Values::defaultPricesIncludeVat },
            { QStringLiteral("receiptSignature"), &Values::receiptSignature },
            { QStringLiteral("dailyReset"), &Values::invoiceNumberDailyReset },
            { QStringLiteral("customNumbers"), &Values::customInvoiceNumbers },
            { QStringLiteral("deliveryNoteSignature"), &Values::deliveryNoteSignature },
        };
        it.value()->setOn(v.*members.value(it.key()));
    }
    m_notes.value(QStringLiteral("printOffNote"))->setVisible(!v.printPaymentTerms);
    const CompanyProfile* profile = m_form->profile();
    // Empty without a profile, and then the note on gross entry stays hidden. It appears only when
    // gross entry is on and the tax mode is known and not the regular one.
    const std::optional<TaxMode> mode
        = profile ? TaxMode::fromRawValue(profile->taxModeRaw()) : std::optional<TaxMode>();
    m_notes.value(QStringLiteral("grossExemptNote"))
        ->setVisible(v.defaultPricesIncludeVat && mode && *mode != TaxMode::regular);

    // No card is selected while the default rate is not confirmed.
    m_vatHint->setVisible(!v.defaultVATChoiceConfirmed);
    // "none" stands for no selection and works because it matches no card, so no identity of a
    // choice may ever have that text.
    m_vatSelection->setValue(v.defaultVATChoiceConfirmed ? v.defaultVATChoice.identity() : QStringLiteral("none"));
    if (m_exemptionPicker->exemption() != v.defaultVATExemption)
        m_exemptionPicker->setExemption(v.defaultVATExemption);

    // Leaves an area alone when it already shows the text, as is the case right after the user
    // typed it. Setting it regardless would replace the text being edited on every refresh.
    const auto showArea = [](ModernTextArea* area, const QString& typed) {
        if (area->text() != typed)
            area->setText(typed);
    };
    showArea(m_headerNote, v.defaultHeaderNote);
    showArea(m_footerNote, v.defaultInvoiceNotes);
    bool allShown = true;
    // One index serves both arrays, as each is ordered by the TextGroup enum.
    for (size_t i = 0; i < m_textGroups.size(); ++i) {
        const InvoiceDefaultsForm::TextGroupValues& group = v.textGroups[i];
        TextGroupWidgets& widgets = m_textGroups[i];
        widgets.group->setVisible(group.shown);
        widgets.chip->setVisible(!group.shown);
        showArea(widgets.header, group.header);
        showArea(widgets.footer, group.footer);
        allShown = allShown && group.shown;
    }
    // Once all five blocks are open no chip is left. Hiding the column then also removes the gap
    // that an empty but visible widget would leave in the card.
    m_chipsColumn->setVisible(!allShown);
    if (m_emailSubject->text() != v.emailSubjectTemplate)
        m_emailSubject->setText(v.emailSubjectTemplate);
    showArea(m_emailBody, v.emailBodyTemplate);

    for (SequenceNumberFields* fields : std::as_const(m_numberFields))
        fields->refresh();
    const QString& invoicePattern = v.sequence(Sequence::invoice).pattern;
    // Both conditions count: a pattern with {KD} does not bring up the caption for a company whose
    // country does not allow sequences per customer.
    const bool perCustomer = m_form->allowsPerCustomerNumbers() && invoicePattern.contains(QStringLiteral("{KD}"));
    m_invoiceTip->setVisible(!m_form->hidesInvoiceNextNumber());
    m_dailyResetBlock->setVisible(DocumentNumbering::patternHasFullDate(invoicePattern));
    m_notes.value(QStringLiteral("perCustomerCaption"))->setVisible(perCustomer);
    m_customNumbersBlock->setVisible(m_form->allowsPerCustomerNumbers());
    m_notes.value(QStringLiteral("customNumbersResponsibility"))->setVisible(v.customInvoiceNumbers);
    // Cleared last, after the number fields and the visibility changes, so that nothing above can
    // reach the form as an edit.
    m_refreshing = false;
}
