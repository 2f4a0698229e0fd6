// The client editor's widgets over its model.
#include "partners/views/ClientEditorView.h"

#include "company/views/CompanyContextLine.h"
#include "model/Client.h"
#include "numbering/vocabulary/ClientSalutation.h"
#include "partners/views/ClientTypeOption.h"
#include "partners/views/PartnerFormControls.h"
#include "store/LocalizedStrings.h"
#include "ui/ChipFlowLayout.h"
#include "ui/PlaceholderTokens.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/CountryPickerField.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernMenuField.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/PlaceholderChipsView.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"
#include "ui/views/TypedInputCheck.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using PartnerFormControls::card;
using PartnerFormControls::hint;
using PartnerFormControls::menuPicker;

namespace {

// The gap between the blocks of further contacts and between the fields of the direct debit card,
// so both stacks share one rhythm.
constexpr int cardSpacing = 14;

// A widget with a maximum width of its own gets stretch 0, the others share what is left with
// stretch 1. With the postal code capped at 140 and the city uncapped, a wider row gives its extra
// room to the city. Set the cap before calling, since it is read here once, and pass no null
// pointer, since each widget is dereferenced.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 12)
{
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // At the top: a field that keeps room for its hint below stands beside one that keeps none.
    for (QWidget* widget : widgets)
        layout->addWidget(widget, widget->maximumWidth() < QWIDGETSIZE_MAX ? 0 : 1, Qt::AlignTop);
    return container;
}

// The title and the names side by side while each box shows its whole example; one above the other
// where the row is too narrow for that, as at the largest text size in a small window.
class NameRow : public QWidget
{
public:
    // The stretch factors are settled here from the maximum widths, so a field that is to stay
    // narrow needs its cap before it is handed in; the title gets its 110 just before the row is
    // built.
    explicit NameRow(std::initializer_list<ModernTextField*> fields)
        : m_fields(fields)
    {
        // Side by side is just the starting direction; the first resize brings the real width and
        // lets fit() decide.
        m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(12);
        for (ModernTextField* field : m_fields) {
            m_layout->addWidget(field, field->maximumWidth() < QWIDGETSIZE_MAX ? 0 : 1, Qt::AlignTop);
            // A new text size widens the examples.
            field->lineEdit()->installEventFilter(this);
        }
    }

protected:
    // Stacking changes the height the row asks for, which can bring another resize. The choice
    // rests on the width alone, so at the same width the next fit() finds the direction already
    // set and the exchange ends there.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        fit();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A larger text size can leave the row's width as it is, so resizeEvent() alone would miss
        // it. The event is just observed: the base class's answer is passed on and the line edit
        // still handles the change itself.
        if (event->type() == QEvent::FontChange)
            fit();
        return QWidget::eventFilter(watched, event);
    }

private:
    // The width at which every box beside the others still shows its example whole; the boxes that
    // grow share the room equally, so each is given what the widest example asks for.
    int widthSideBySide() const
    {
        // Example with three fields and spacing 12: the gaps make 24 and the title capped at 110
        // brings the fixed part to 134. If the wider of the two names needs 150, the row stays
        // side by side from 134 + 2 * 150 = 434 upwards.
        int fixed = m_layout->spacing() * int(m_fields.size() - 1);
        int growing = 0;
        int widest = 0;
        for (const ModernTextField* field : m_fields) {
            // A capped field is counted at its full cap, whatever its example needs, and stays out
            // of the search for the widest example.
            if (field->maximumWidth() < QWIDGETSIZE_MAX) {
                fixed += field->maximumWidth();
                continue;
            }
            const QLineEdit* edit = field->lineEdit();
            const QMargins margins = edit->textMargins();
            // The field's frame and padding around its line edit.
            const int frame = std::max(0, field->sizeHint().width() - edit->sizeHint().width());
            // The width is measured from the placeholder in the current font, not from the text
            // typed, so the row does not change direction while somebody types.
            widest = std::max(widest,
                edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 6 + margins.left() + margins.right() + frame);
            ++growing;
        }
        return fixed + growing * widest;
    }
    // A width exactly equal to the one needed still counts as enough. The direction is set just
    // when it differs, so that a resize without a change leaves the layout alone.
    void fit()
    {
        const QBoxLayout::Direction direction
            = width() >= widthSideBySide() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_layout->direction() != direction)
            m_layout->setDirection(direction);
    }

    // The row keeps the fields in a list to measure them again at each fit; as widgets they belong
    // to the row through its layout, so nothing is deleted by hand.
    QList<ModernTextField*> m_fields;
    QBoxLayout* m_layout;
};

// Returns a container without a parent: the caller has to put it into a layout, which then takes
// it over. More widgets are added through columnLayout().
QWidget* column(int spacing)
{
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return container;
}

// The cast is unchecked, so it may be used just on containers made by column(). One made by row()
// holds a horizontal layout, and the cast would be undefined behaviour.
QVBoxLayout* columnLayout(QWidget* container)
{
    return static_cast<QVBoxLayout*>(container->layout());
}

// A caption line with a leading symbol, moved up towards the field above it.
// A symbol line under a field that comes and goes keeps the room of the tallest of `texts`.
void keepRoom(QWidget* line, const QStringList& texts)
{
    // Expects a line made by symbolLine(): the label is found by its type, and a widget without a
    // StyledLabel below it would give a null pointer here.
    line->findChild<StyledLabel*>()->keepRoomFor(texts);
    // sizePolicy() returns a copy, so the changed policy has to be set back. With the size
    // retained, hiding the line leaves its gap in the layout and the widgets below stay where they
    // are.
    QSizePolicy policy = line->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    line->setSizePolicy(policy);
}

// Orange colours the symbol and the text alike; with any other colour the text is secondary.
// `text` may be null when the caller needs no access to the label, which belongs to the line. It
// is handed out as a QLabel but is a StyledLabel, which the tax card relies on when it casts it
// back.
QWidget* symbolLine(const QString& symbol, const QColor& color, QLabel** text)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    // The negative top margin takes back part of the spacing of the surrounding column. A caller
    // that places the line elsewhere resets it, as the tax card does.
    layout->setContentsMargins(0, -8, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolView(symbol, {TextStyle::Caption}, color), 0, Qt::AlignTop);
    auto* label = new StyledLabel(QString(), {TextStyle::Caption}, color == DesignTokens::orange() ? color : DesignTokens::secondary());
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    if (text)
        *text = label;
    return line;
}

// The label, the picker box and the line below of the salutation, tax-mode and language choices.
QWidget* pickerBlock(const QString& label, const QString& icon, QComboBox* picker, QWidget* below)
{
    // The picker fills its box, the chevron at the box's end as in the other forms.
    picker->setMinimumContentsLength(0);
    QWidget* block = column(5);
    columnLayout(block)->addWidget(new ModernMenuField(label, icon, picker));
    columnLayout(block)->addWidget(below);
    return block;
}

// Selects the entry of the value; a stored value none of the entries carries is offered as it is.
void selectOrAdd(QComboBox* picker, const QString& value)
{
    // Example: a stored language "it" is not among the default and the five languages at 0 to 5,
    // so it is appended at 6 with its raw code as the name. The entry stays in the list, so a
    // second call with the same value finds it and adds no duplicate. Selecting from code does not
    // emit activated, so nothing is written back to the model.
    int index = picker->findData(value);
    if (index < 0) {
        picker->addItem(value, value);
        index = picker->count() - 1;
    }
    picker->setCurrentIndex(index);
}

} // namespace

// The order in the body matters: the cards are built first, then the checks are attached to their
// fields, and the connection and refresh() come last, because refresh() touches widgets from all
// the cards. The body reads m_inputs, as the parameter has been moved from by then.
ClientEditorView::ClientEditorView(ObjectContext& context, const CompanyScope& scope, const CompanyProfile* profile,
    Inputs inputs, QWidget* parent)
    : PartnerEditorFrame(inputs.onDismiss, parent)
    , m_model(new ClientEditorModel(context, scope, profile, inputs.existingClient, this))
    , m_inputs(std::move(inputs))
    , m_fields(this, m_model)
{
    // Without an active company there is no context line, and buildPage() receives a null entry in
    // its list.
    QWidget* contextLine = m_inputs.activeCompany ? new CompanyContextLine(*m_inputs.activeCompany, scope) : nullptr;
    QVBoxLayout* pageColumn = buildPage(m_model->title(), {contextLine});
    pageColumn->addWidget(buildTypeCard());

    // The closing stretch in each column takes up the spare height, so the cards of the shorter
    // column stay at the top with their own height.
    const Columns columns = addColumns(pageColumn);
    columns.left->addWidget(buildNameCard());
    columns.left->addWidget(buildAddressCard());
    columns.left->addStretch(1);
    columns.right->addWidget(buildContactCard());
    columns.right->addWidget(buildTaxCard());
    columns.right->addWidget(buildDirectDebitCard());
    columns.right->addStretch(1);

    // These calls come after the cards, whose build functions add the fields named here. The VAT
    // ID is missing from the checks below because buildTaxCard() prepares that field itself with
    // its own texts.
    m_fields.typedAsTheyAre({&ClientForm::email, &ClientForm::vatID, &ClientForm::debtorIBAN, &ClientForm::leitwegID});
    m_fields.checkedAs({ { &ClientForm::phone, IdentifierChecks::Kind::phone }, { &ClientForm::debtorIBAN, IdentifierChecks::Kind::iban },
        { &ClientForm::postalCode, IdentifierChecks::Kind::postalCode },
        { &ClientForm::leitwegID, IdentifierChecks::Kind::leitwegID } });
    // The e-mail line says also what becomes of further addresses.
    IdentifierHints::prepare(field(&ClientForm::email), IdentifierChecks::Kind::email,
        { LocalizedStrings::text(QStringLiteral("client.email.multipleHint")) });
    // From here on a change runs in one direction: a widget writes to the model, the model emits
    // formChanged, and refresh() brings the widgets in line. The direct call covers the state
    // before the first signal; the stored texts are filled in by showForm().
    connect(m_model, &ClientEditorModel::formChanged, this, &ClientEditorView::refresh);
    refresh();
}

void ClientEditorView::saveInputAsNew()
{
    // The model has to be detached before saving, otherwise save() would work on a model that is
    // still tied to the stored client.
    m_model->detachFromStoredClient();
    save();
}

QWidget* ClientEditorView::contactBlock(int index) const
{
    // value() returns a default pair for an index outside the list, so a caller gets null there
    // instead of an invalid access.
    return m_contactBlocks.value(index).second;
}

QWidget* ClientEditorView::buildTypeCard()
{
    auto* typeCard = new CardContainer(QStringLiteral("Kundentyp"), QStringLiteral("person.2"));
    m_person = new ClientTypeOption(QStringLiteral("Privatperson"), QStringLiteral("person"));
    m_companyOption = new ClientTypeOption(QStringLiteral("Unternehmen"), QStringLiteral("building.2"));
    // The two options are not tied together by a button group. Each click just sets the flag in
    // the model, and refresh() then marks exactly one of them from isCompany, so the marks cannot
    // drift away from the form.
    connect(m_person, &QAbstractButton::clicked, this, [this] { m_model->setFlag(&ClientForm::isCompany, false); });
    connect(m_companyOption, &QAbstractButton::clicked, this, [this] { m_model->setFlag(&ClientForm::isCompany, true); });
    typeCard->contentLayout()->addWidget(row({m_person, m_companyOption}, 8));
    return typeCard;
}

QWidget* ClientEditorView::buildNameCard()
{
    // The card is kept as a member because refresh() swaps its symbol between person and building.
    m_nameCard = card(QStringLiteral("Name"), QStringLiteral("person"));
    QVBoxLayout* fields = m_nameCard->contentLayout();
    // The company name and the additional line are created for private persons too; refresh()
    // hides them, so switching the client type back and forth needs no rebuilding and leaves the
    // typed text in the fields.
    m_companyNameField = m_fields.add(&ClientForm::companyName, QStringLiteral("Firmenname *"),
        QStringLiteral("z. B. Nordlicht Design GmbH"), QStringLiteral("building.2"));
    fields->addWidget(m_companyNameField);
    m_additionalLineField = m_fields.add(&ClientForm::additionalLine, QStringLiteral("Zusatz (optional)"),
        QStringLiteral("z. B. Abt. Buchhaltung"), QString());
    fields->addWidget(m_additionalLineField);

    // The data of each entry is the value stored in the form; the translated text is for display
    // alone. A translation can change freely, a changed data value would no longer match stored
    // clients.
    m_salutation = menuPicker();
    m_salutation->addItem(LocalizedStrings::text(QStringLiteral("client.salutation.none")), QString());
    m_salutation->addItem(LocalizedStrings::text(QStringLiteral("salutation.herr")), QStringLiteral("herr"));
    m_salutation->addItem(LocalizedStrings::text(QStringLiteral("salutation.frau")), QStringLiteral("frau"));
    m_salutation->addItem(LocalizedStrings::text(QStringLiteral("client.salutation.neutral")), QStringLiteral("neutral"));
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so filling the
    // form does not write the salutation back to the model.
    connect(m_salutation, &QComboBox::activated, this, [this](int index) {
        m_model->setText(&ClientForm::salutation, m_salutation->itemData(index).toString());
    });
    fields->addWidget(pickerBlock(QStringLiteral("Anrede"), QStringLiteral("person.text.rectangle"), m_salutation,
        hint(QStringLiteral("client.salutation.hint"))));

    ModernTextField* title = m_fields.add(&ClientForm::academicTitle, QStringLiteral("Titel"), QStringLiteral("Dr."), {});
    // The cap comes before the NameRow is constructed, because that is when the row reads it to
    // keep this field from growing.
    title->setMaximumWidth(110);
    fields->addWidget(new NameRow({ title,
        m_fields.add(&ClientForm::firstName, QStringLiteral("Vorname"), QStringLiteral("z. B. Julia"), {}),
        m_fields.add(&ClientForm::lastName, QStringLiteral("Nachname *"), QStringLiteral("z. B. Hoffmann"), {}) }));
    return m_nameCard;
}

// The examples follow the country of the company, not the one chosen for the client. They are
// looked up while the fields are built, so choosing another country for the client leaves them as
// they are.
QString ClientEditorView::placeholder(const QString& key) const
{
    return m_model->company().companyCountry().localizedText(key);
}

QWidget* ClientEditorView::buildAddressCard()
{
    CardContainer* address = card(QStringLiteral("Adresse"), QStringLiteral("mappin.circle"));
    QVBoxLayout* fields = address->contentLayout();
    fields->addWidget(m_fields.add(&ClientForm::street, QStringLiteral("Straße und Hausnummer *"),
        placeholder(QStringLiteral("placeholder.street")), {}));
    ModernTextField* postalCode = m_fields.add(&ClientForm::postalCode, QStringLiteral("PLZ *"), placeholder(QStringLiteral("placeholder.postalCode")), {});
    // The cap is what makes row() leave the growing to the city field, so it has to be set before
    // the row is built.
    postalCode->setMaximumWidth(140);
    fields->addWidget(row({postalCode, m_fields.add(&ClientForm::city, QStringLiteral("Ort *"), placeholder(QStringLiteral("placeholder.city")), {})}));
    // The picker starts with the country the model holds at this moment; showForm() sets it again
    // once the client has been loaded.
    m_country = new CountryPickerField(QStringLiteral("Land"), m_model->form().country, m_model->company().homeCountry());
    connect(m_country, &CountryPickerField::countryChanged, this, [this](const QString& country) {
        m_model->setText(&ClientForm::country, country);
    });
    fields->addWidget(m_country);
    return address;
}

QWidget* ClientEditorView::buildContactCard()
{
    CardContainer* contact = card(QStringLiteral("Kontakt"), QStringLiteral("envelope"));
    QVBoxLayout* fields = contact->contentLayout();
    fields->addWidget(m_fields.add(&ClientForm::email, QStringLiteral("E-Mail"), placeholder(QStringLiteral("placeholder.clientEmail")),
        QStringLiteral("envelope")));
    fields->addWidget(
        m_fields.add(&ClientForm::phone, QStringLiteral("Telefon"), placeholder(QStringLiteral("placeholder.phone")), QStringLiteral("phone")));

    QLabel* unreadable = nullptr;
    // The note and the chip for a further contact exclude each other: while the stored contacts
    // cannot be read, refresh() shows the note and hides the chip, so no contact can be added from
    // here.
    m_contactsNote = symbolLine(QStringLiteral("exclamationmark.triangle.fill"), DesignTokens::orange(), &unreadable);
    unreadable->setText(LocalizedStrings::text(QStringLiteral("client.contacts.unreadable")));
    fields->addWidget(m_contactsNote);

    // This column starts empty. rebuildContacts() fills it from the model and replaces its blocks
    // when the list of contacts changes.
    QWidget* contacts = column(cardSpacing);
    m_contactsColumn = columnLayout(contacts);
    fields->addWidget(contacts);

    auto* chipArea = new QWidget;
    auto* flow = new CustomLayout(ChipFlowLayout(8, 0), chipArea);
    m_addContact = new AddFieldChip(QStringLiteral("Weiterer Kontakt"));
    m_emailTemplateChip = new AddFieldChip(QStringLiteral("Eigene E-Mail-Vorlage"));
    flow->addWidget(m_addContact);
    flow->addWidget(m_emailTemplateChip);
    // The chips change the model and create no widgets themselves. The new contact block or the
    // template section appears when the model's change leads to refresh().
    connect(m_addContact, &QAbstractButton::clicked, this, [this] { m_model->addContact(); });
    connect(m_emailTemplateChip, &QAbstractButton::clicked, this, [this] { m_model->setEmailTemplateShown(true); });
    fields->addWidget(chipArea);

    QWidget* templateFields = column(10);
    templateFields->layout()->addWidget(m_fields.add(
        &ClientForm::emailSubjectTemplate, QStringLiteral("E-Mail-Betreff"), QStringLiteral("{Belegart} {Nummer}"), {}));
    auto* body = new ModernTextArea(QStringLiteral("E-Mail-Text"), QStringLiteral("emailTemplate.bodyPlaceholder"));
    connect(body, &ModernTextArea::textChanged, this, [this](const QString& text) {
        // While showForm() fills the area, textChanged reports stored text and not typing, so the
        // guard keeps it from being written back. The same guard stands at the other text areas
        // and at the direct debit switch.
        if (!isFilling())
            m_model->setText(&ClientForm::emailBodyTemplate, text);
    });
    // Text areas are not part of m_fields, so each is listed here with the form member it shows.
    // An area left out of this list would write to the model but stay empty when a stored client
    // is loaded.
    m_areas.append({&ClientForm::emailBodyTemplate, body});
    templateFields->layout()->addWidget(body);
    // The closing button tells the model that the section is no longer shown; refresh() then hides
    // the whole editor and brings its chip back.
    m_emailTemplate = buildTextsEditor(QStringLiteral("client.emailTemplate.title"),
        QStringLiteral("client.emailTemplate.remove"), templateFields, QStringLiteral("client.emailTemplate.hint"),
        QStringLiteral("placeholders.email.title"), QStringLiteral("placeholders.email.hint"),
        [this] { m_model->setEmailTemplateShown(false); });
    fields->addWidget(m_emailTemplate);
    // A new contact is the last block; its name takes what is typed next.
    m_addContact->setReveals(
        this, [this] { return m_contactBlocks.isEmpty() ? nullptr : m_contactBlocks.last().second; });
    m_emailTemplateChip->setReveals(this, [this] { return m_emailTemplate; });
    return contact;
}

// Shared by the e-mail template and the document texts. The strings are keys that are looked up
// here, not finished texts. `fields` is taken into the returned widget, so hiding that one widget
// hides the heading, the inputs, the hint and the placeholder chips together.
QWidget* ClientEditorView::buildTextsEditor(const QString& titleKey, const QString& removeKey, QWidget* fields,
    const QString& hintKey, const QString& tokensTitleKey, const QString& tokensHintKey,
    const std::function<void()>& remove)
{
    QWidget* editor = column(10);
    QVBoxLayout* layout = columnLayout(editor);
    layout->addWidget(PartnerFormControls::divider());
    auto* header = new QHBoxLayout;
    header->addWidget(new StyledLabel(LocalizedStrings::text(titleKey), {TextStyle::Subheadline, QFont::DemiBold},
        DesignTokens::primary()));
    header->addStretch(1);
    auto* close = new SymbolButton(QStringLiteral("xmark.circle.fill"), {TextStyle::Body});
    close->setColors(DesignTokens::secondary(), DesignTokens::tertiary());
    close->setToolTip(LocalizedStrings::text(removeKey));
    close->setAccessibleName(LocalizedStrings::text(removeKey));
    // connect() stores a copy of the function, so the caller may pass a temporary lambda by
    // reference. With this view as the context, the connection ends when the view is destroyed.
    connect(close, &SymbolButton::clicked, this, remove);
    header->addWidget(close);
    layout->addLayout(header);
    layout->addWidget(fields);
    layout->addWidget(hint(hintKey));
    layout->addWidget(new PlaceholderChipsView(
        LocalizedStrings::text(tokensTitleKey), LocalizedStrings::text(tokensHintKey), PlaceholderTokens::list()));
    return editor;
}

QWidget* ClientEditorView::buildTaxCard()
{
    CardContainer* tax = card(QStringLiteral("Steuer & Zahlung"), QStringLiteral("percent"));
    QVBoxLayout* fields = tax->contentLayout();
    fields->addWidget(m_fields.add(&ClientForm::vatID,
        LocalizedStrings::format(QStringLiteral("client.vatID.caption %@"), { m_model->company().companyCountry().vatIDLabel() }),
        placeholder(QStringLiteral("placeholder.vatID")), QStringLiteral("number.circle")));
    // Typing the number brings one of these up and takes it away again; a long country name stands
    // for every other.
    IdentifierHints::prepare(field(&ClientForm::vatID), IdentifierChecks::Kind::vatID,
        { LocalizedStrings::text(QStringLiteral("client.vatID.prefixMissing")),
            LocalizedStrings::format(QStringLiteral("client.vatID.otherCountry %@ %@"),
                { QStringLiteral("DE"), QStringLiteral("Vereinigtes Königreich") }) });
    fields->addWidget(m_fields.add(&ClientForm::leitwegID, QStringLiteral("Leitweg-ID (optional)"),
        QStringLiteral("04011000-1234512345-06"), QStringLiteral("building.columns")));
    fields->addWidget(m_fields.add(&ClientForm::customerNumber, QStringLiteral("Kundennummer (optional)"),
        QStringLiteral("K-001"), QStringLiteral("number")));
    ModernTextField* term = m_fields.add(&ClientForm::defaultPaymentTermDays,
        QStringLiteral("Zahlungsziel in Tagen (optional)"), QStringLiteral("14"), QStringLiteral("clock"));
    fields->addWidget(term);
    QWidget* termHint = TypedInputCheck::hintLabel(TypedInputCheck::Expected::days);
    fields->addWidget(termHint);
    // The hint label already stands in the card directly below the field when it is handed over
    // here, so the message about the typed number of days appears next to its input.
    TypedInputCheck::watchCount(term->lineEdit(), TypedInputCheck::Expected::days, 365, termHint);

    m_taxMode = menuPicker();
    // This entry has to stay the first one: showForm() falls back to index 0 when the stored mode
    // is not found in the list.
    m_taxMode->addItem(LocalizedStrings::text(QStringLiteral("client.taxMode.default")), QString());
    const CompanyCountry country = m_model->company().companyCountry();
    // The entries depend on the company: the model decides which modes are offered, and the
    // company's country decides how they are named. The raw value is what goes into the form.
    for (const TaxModeChoice choice : m_model->offeredTaxModeChoices())
        m_taxMode->addItem(choice.displayName(country), choice.rawValue());
    connect(m_taxMode, &QComboBox::activated, this, [this](int index) {
        m_model->setText(&ClientForm::defaultTaxModeRaw, m_taxMode->itemData(index).toString());
    });
    // The warnings a choice brings take the place of the hint, whose line keeps the room of the
    // tallest of them: typing the VAT ID or choosing another mode moves nothing below.
    QLabel* note = nullptr;
    // symbolLine() always creates a StyledLabel and one SymbolView, which is why the cast and the
    // search by type below find the right widgets. Both are kept, since showTaxModeNote()
    // recolours and rewrites them.
    m_taxModeNote = symbolLine(QStringLiteral("info.circle"), DesignTokens::secondary(), &note);
    // The line stands under its picker inside a pickerBlock(), which has a small spacing of its
    // own, so the negative margin is taken away again.
    m_taxModeNote->layout()->setContentsMargins(0, 0, 0, 0);
    m_taxModeNoteText = static_cast<StyledLabel*>(note);
    m_taxModeNoteSymbol = m_taxModeNote->findChild<SymbolView*>();
    // The list holds the plain hint and each possible set of warnings, joined by line breaks
    // exactly as showTaxModeNote() joins them. If the two places joined them differently, the
    // reserved height would no longer match the text shown.
    QStringList notes { LocalizedStrings::text(QStringLiteral("client.taxMode.hint")) };
    for (const QStringList& warnings : ClientForm::possibleTaxModeWarnings(m_model->company()))
        notes.append(warnings.join(QLatin1Char('\n')));
    keepRoom(m_taxModeNote, notes);
    fields->addWidget(pickerBlock(QStringLiteral("Besteuerung"), QStringLiteral("percent"), m_taxMode, m_taxModeNote));

    m_language = menuPicker();
    m_language->addItem(LocalizedStrings::text(QStringLiteral("client.language.default")), QString());
    // The second value of each pair is the code stored in the form. A stored code outside this
    // list is not lost: selectOrAdd() appends it when the form is shown.
    const QList<QPair<QString, QString>> languages{{QStringLiteral("Deutsch"), QStringLiteral("de")},
        {QStringLiteral("English"), QStringLiteral("en")}, {QStringLiteral("Français"), QStringLiteral("fr")},
        {QStringLiteral("Polski"), QStringLiteral("pl")}, {QStringLiteral("Nederlands"), QStringLiteral("nl")}};
    // Each language is named in its own words, whatever the interface language.
    for (const auto& [name, code] : languages)
        m_language->addItem(name, code);
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        m_model->setText(&ClientForm::languageCode, m_language->itemData(index).toString());
    });
    fields->addWidget(pickerBlock(QStringLiteral("Dokumentsprache"), QStringLiteral("globe"), m_language,
        hint(QStringLiteral("client.language.hint"))));

    // Created for all clients and shown by refresh() just while the model asks for it, so a change
    // in the form can bring it up without rebuilding the card.
    m_siretField = m_fields.add(&ClientForm::siret, QStringLiteral("SIRET (Frankreich)"), QStringLiteral("12345678901234"),
        QStringLiteral("number"));
    fields->addWidget(m_siretField);

    // The field and its button share one container, so refresh() can hide both at once. The button
    // can also be hidden alone when there is no number to offer.
    m_datevBlock = column(6);
    columnLayout(m_datevBlock)->addWidget(m_fields.add(&ClientForm::datevDebitorNumber,
        QStringLiteral("DATEV-Debitorennummer (optional)"), QStringLiteral("10001"), QStringLiteral("tablecells")));
    m_datevButton = new QPushButton;
    m_datevButton->setFlat(true);
    m_datevButton->setCursor(Qt::PointingHandCursor);
    m_datevButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 0; }").arg(DesignTokens::accent().name()));
    m_datevButton->setIcon(SymbolIcon::icon(QStringLiteral("number.square"), DesignTokens::accent()));
    AppScaledFontModifier::apply(m_datevButton, {TextStyle::Caption});
    connect(m_datevButton, &QPushButton::clicked, this, [this] {
        // The suggestion is asked for again at the click instead of being read from the button's
        // caption, so the number inserted is the one the model offers at that moment. Without a
        // suggestion the click changes nothing.
        if (const std::optional<QString> suggestion = m_model->suggestedDatevDebitorNumber()) {
            field(&ClientForm::datevDebitorNumber)->setText(*suggestion);
        }
    });
    columnLayout(m_datevBlock)->addWidget(m_datevButton, 0, Qt::AlignLeft);
    fields->addWidget(m_datevBlock);

    m_documentTextsChip = new AddFieldChip(QStringLiteral("Eigene Belegtexte"));
    connect(m_documentTextsChip, &QAbstractButton::clicked, this, [this] { m_model->setDocumentTextsShown(true); });
    fields->addWidget(m_documentTextsChip, 0, Qt::AlignLeft);
    QWidget* noteFields = column(10);
    for (const auto& [member, label] : {std::pair{&ClientForm::headerNoteTemplate, QStringLiteral("Kopftext")},
             std::pair{&ClientForm::footerNoteTemplate, QStringLiteral("Fußtext")}}) {
        auto* area = new ModernTextArea(label, QString());
        // These placeholders come from the model as finished texts, one for the header and one for
        // the footer, so they are set on the inner editor instead of being passed to the
        // constructor as a key.
        area->editor()->setPlaceholderText(member == &ClientForm::headerNoteTemplate ? m_model->headerPlaceholder()
                                                                                     : m_model->footerPlaceholder());
        // A plain copy for the lambda: before C++20 a structured binding cannot be captured. It is
        // captured by value, because the connection outlives the loop.
        QString ClientForm::*bound = member;
        connect(area, &ModernTextArea::textChanged, this, [this, bound](const QString& text) {
            if (!isFilling())
                m_model->setText(bound, text);
        });
        m_areas.append({member, area});
        noteFields->layout()->addWidget(area);
    }
    m_documentTexts = buildTextsEditor(QStringLiteral("client.documentTexts.title"),
        QStringLiteral("client.documentTexts.remove"), noteFields, QStringLiteral("client.documentTexts.hint"),
        QStringLiteral("placeholders.title"), QStringLiteral("placeholders.hint"),
        [this] { m_model->setDocumentTextsShown(false); });
    fields->addWidget(m_documentTexts);
    m_documentTextsChip->setReveals(this, [this] { return m_documentTexts; });
    return tax;
}

QWidget* ClientEditorView::buildDirectDebitCard()
{
    // Visibility is decided on two levels in refresh(): the model decides whether the card appears
    // at all, and the switch decides whether the fields below it do.
    m_directDebitCard = card(QStringLiteral("Lastschrift"), QStringLiteral("arrow.down.circle"));
    QVBoxLayout* fields = m_directDebitCard->contentLayout();
    m_directDebitToggle = new ModernToggle(QStringLiteral("Kunde zahlt per Lastschrift"),
        QStringLiteral("Beträge werden per SEPA-Lastschrift eingezogen."), QStringLiteral("arrow.down.circle"), false);
    // The switch is created in the off position and set by showForm(). The guard keeps that
    // setting from counting as a choice by the user.
    connect(m_directDebitToggle, &ModernToggle::isOnChanged, this, [this](bool on) {
        if (!isFilling())
            m_model->setFlag(&ClientForm::usesDirectDebit, on);
    });
    fields->addWidget(m_directDebitToggle);

    m_directDebitFields = column(cardSpacing);
    QVBoxLayout* inner = columnLayout(m_directDebitFields);
    inner->addWidget(PartnerFormControls::divider());
    auto* warning = new RoundedBox(8);
    warning->setFill(DesignTokens::withOpacity(DesignTokens::orange(), 0.08));
    auto* warningRow = new QHBoxLayout(warning);
    warningRow->setContentsMargins(12, 12, 12, 12);
    warningRow->setSpacing(10);
    warningRow->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle"), {TextStyle::Subheadline},
        DesignTokens::orange()), 0, Qt::AlignTop);
    auto* warningText = new StyledLabel(
        LocalizedStrings::text(QStringLiteral("Für Lastschrift wird zuerst eine Gläubiger-ID im Unternehmensprofil benötigt.")),
        {TextStyle::Subheadline}, DesignTokens::secondary());
    warningText->setWordWrap(true);
    warningRow->addWidget(warningText, 1);
    // Kept so that refresh() can show the warning just while direct debit is switched on and the
    // company has no creditor ID.
    m_creditorWarning = warning;
    inner->addWidget(warning);
    inner->addWidget(m_fields.add(&ClientForm::mandateReference, QStringLiteral("Mandatsreferenz *"),
        QStringLiteral("MND-2026-001"), QStringLiteral("signature")));
    inner->addWidget(m_fields.add(&ClientForm::debtorIBAN, QStringLiteral("Schuldner-IBAN *"),
        QStringLiteral("DE89 3704 0044 0532 0130 00"), QStringLiteral("creditcard")));
    auto* text = new ModernTextArea(QStringLiteral("Lastschrift-Text (optional)"), QStringLiteral("directDebit.defaultText"));
    connect(text, &ModernTextArea::textChanged, this, [this](const QString& value) {
        if (!isFilling())
            m_model->setText(&ClientForm::directDebitText, value);
    });
    m_areas.append({&ClientForm::directDebitText, text});
    inner->addWidget(text);
    fields->addWidget(m_directDebitFields);
    return m_directDebitCard;
}

void ClientEditorView::loadForm()
{
    // The model has to load before the form is shown, because showForm() copies from the model's
    // form into the widgets and loads nothing itself.
    m_model->load();
    showForm();
}

void ClientEditorView::showForm()
{
    // Between the two setFilling() calls the guarded handlers ignore the signals that filling sets
    // off. The flag is cleared before refresh(), which then brings hints and visibility in line
    // once, with all the fields filled.
    setFilling(true);
    const ClientForm& form = m_model->form();
    m_fields.fill(form);
    // The member pointer picks the text that belongs to the area: the entry for emailBodyTemplate
    // puts form.emailBodyTemplate into the e-mail text.
    for (const auto& [member, area] : m_areas)
        area->setText(form.*member);
    m_country->setCountry(form.country);
    selectOrAdd(m_salutation, form.salutation);
    selectOrAdd(m_language, form.languageCode);
    // Unlike the salutation and the language, a stored mode without an entry is not added to the
    // list. If nothing ends up selected, the default entry is shown; setting the index from code
    // emits no activated, so this step leaves the form's value alone.
    PartnerFormControls::selectValue(m_taxMode, form.defaultTaxModeRaw);
    if (m_taxMode->currentIndex() < 0)
        m_taxMode->setCurrentIndex(0);
    m_directDebitToggle->setOn(form.usesDirectDebit);
    setFilling(false);
    refresh();
}

// Runs at each refresh, thus also while somebody types in a contact. It compares the ids alone:
// with [A, B] wanted and shown it returns at once, and the field being typed in keeps its focus
// and cursor. With [A, B, C] wanted, the old blocks go and three new ones are built.
void ClientEditorView::rebuildContacts()
{
    const QList<ClientContact>& contacts = m_model->form().additionalContacts;
    QList<QUuid> wanted;
    for (const ClientContact& contact : contacts)
        wanted.append(contact.id);
    QList<QUuid> shown;
    for (const auto& [id, block] : m_contactBlocks)
        shown.append(id);
    if (wanted == shown)
        return;
    // A block's own remove button can lead here through the model and refresh(). deleteLater()
    // waits until control is back in the event loop, whereas an immediate delete would destroy the
    // block while its signal is still being handled.
    for (const auto& [id, block] : m_contactBlocks)
        block->deleteLater();
    m_contactBlocks.clear();
    for (const ClientContact& contact : contacts) {
        // A copy, since the handlers below live longer than this loop and than the reference to
        // the contact. They find their contact by id, which still holds when removing another one
        // shifts the positions.
        const QUuid id = contact.id;
        QWidget* content = column(12);
        auto* name = new ModernTextField(QStringLiteral("Name oder Funktion"), QStringLiteral("client.contact.namePlaceholder"),
            QStringLiteral("person"));
        auto* email = new ModernTextField(QStringLiteral("E-Mail"), placeholder(QStringLiteral("placeholder.contactEmail")), QStringLiteral("envelope"));
        auto* phone = new ModernTextField(QStringLiteral("Telefon"), placeholder(QStringLiteral("placeholder.phone")), QStringLiteral("phone"));
        auto* receives = new ModernToggle(QStringLiteral("Bekommt Belege per Mail"),
            QStringLiteral("client.contact.receivesDocuments.hint"), QStringLiteral("paperplane"), contact.receivesDocuments);
        // The texts are set before the handlers that write to the model are connected. Otherwise
        // filling in a block would change the very list this loop is walking through.
        name->setText(contact.name);
        email->setText(contact.email);
        phone->setText(contact.phone);
        email->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        // A further contact's address and number go through the checks of the client's own.
        IdentifierHints::prepare(email, IdentifierChecks::Kind::email);
        IdentifierHints::prepare(phone, IdentifierChecks::Kind::phone);
        // One function refreshes both hints, whichever field changed. It reads the fields' current
        // texts, so it does not depend on the model having taken the change yet.
        const auto check = [email, phone] {
            IdentifierHints::show(email, { IdentifierChecks::Kind::email, QString(), QString(), email->text() });
            IdentifierHints::show(phone, { IdentifierChecks::Kind::phone, QString(), QString(), phone->text() });
        };
        // Called once directly, so that a stored address or number with a mistake shows its hint
        // before anything is typed.
        check();
        connect(email, &ModernTextField::textChanged, this, check);
        connect(phone, &ModernTextField::textChanged, this, check);
        for (QWidget* widget : {static_cast<QWidget*>(name), static_cast<QWidget*>(email), static_cast<QWidget*>(phone),
                 static_cast<QWidget*>(receives)})
            content->layout()->addWidget(widget);
        // Fetches the contact from the model anew, changes one member and puts it back. After a
        // name and then a phone number are typed, the second write starts from a contact that
        // already has the new name; a copy kept from the building of the block would bring the old
        // name back.
        const auto write = [this, id](const std::function<void(ClientContact&)>& change) {
            ClientContact changed = m_model->contact(id);
            change(changed);
            m_model->setContact(changed);
        };
        connect(name, &ModernTextField::textChanged, this, [write](const QString& text) { write([&](ClientContact& c) { c.name = text; }); });
        connect(email, &ModernTextField::textChanged, this, [write](const QString& text) { write([&](ClientContact& c) { c.email = text; }); });
        connect(phone, &ModernTextField::textChanged, this, [write](const QString& text) { write([&](ClientContact& c) { c.phone = text; }); });
        connect(receives, &ModernToggle::isOnChanged, this, [write](bool on) { write([&](ClientContact& c) { c.receivesDocuments = on; }); });
        auto* block = new OptionalFieldSection(QStringLiteral("Weiterer Kontakt"), QString(), content);
        connect(block, &OptionalFieldSection::removeRequested, this, [this, id] { m_model->removeContact(id); });
        m_contactsColumn->addWidget(block);
        // Appended in the order of the form's contacts. The comparison of ids above depends on
        // that order, and so does the chip for a new contact, which reveals the last block.
        m_contactBlocks.append({id, block});
    }
}

// Symbol, colour and text are set together on each call, in both directions, so no orange remains
// once the last warning has gone.
void ClientEditorView::showTaxModeNote()
{
    const QStringList warnings = m_model->taxModeWarnings();
    const bool warns = !warnings.isEmpty();
    const QColor color = warns ? DesignTokens::orange() : DesignTokens::secondary();
    m_taxModeNoteSymbol->setSymbol(warns ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("info.circle"));
    m_taxModeNoteSymbol->setColor(color);
    m_taxModeNoteText->setColor(color);
    m_taxModeNoteText->setText(
        warns ? warnings.join(QLatin1Char('\n')) : LocalizedStrings::text(QStringLiteral("client.taxMode.hint")));
}

// Brings marks, hints, captions and visibility in line with the model. It does not write the
// stored texts back into the fields, so it can run at each keystroke without disturbing the input;
// that filling belongs to showForm(). Anything new that depends on the form should be updated
// here, since formChanged, the constructor and showForm() all end up in this method.
void ClientEditorView::refresh()
{
    const ClientForm& form = m_model->form();
    showRefusals(m_model->refusals());

    m_person->setSelected(!form.isCompany);
    m_companyOption->setSelected(form.isCompany);
    m_nameCard->icon()->setSymbol(form.isCompany ? QStringLiteral("building.2") : QStringLiteral("person"));
    m_companyNameField->setVisible(form.isCompany);
    m_additionalLineField->setVisible(form.isCompany);
    // The star marks a required entry: the last name carries it for a private person and loses it
    // when the client is a company.
    field(&ClientForm::lastName)->caption()->setText(
        LocalizedStrings::text(form.isCompany ? QStringLiteral("Nachname") : QStringLiteral("Nachname *")));

    using IdentifierChecks::Kind;
    IdentifierHints::show(field(&ClientForm::vatID), Kind::vatID, form.vatIDHint());
    // What becomes of further addresses is said in the field's own line, unless an address is faulty.
    if (const std::optional<QString> emailHint = form.emailHint(); emailHint || !form.hasSeveralEmailAddresses())
        IdentifierHints::show(field(&ClientForm::email), Kind::email, emailHint);
    else
        field(&ClientForm::email)->setHint(LocalizedStrings::text(QStringLiteral("client.email.multipleHint")),
            CaptionedField::HintKind::note);
    // The hints come from the form as optional values, so passing an empty one after a correction
    // also takes the previous hint away.
    IdentifierHints::show(field(&ClientForm::phone), Kind::phone, form.phoneHint());
    IdentifierHints::show(field(&ClientForm::postalCode), Kind::postalCode, form.postalCodeHint());
    IdentifierHints::show(field(&ClientForm::leitwegID), Kind::leitwegID, form.leitwegIDHint());
    // The IBAN is judged just while direct debit is on. With the switch off its field is hidden,
    // and an empty hint is passed whatever text is still in it.
    IdentifierHints::show(field(&ClientForm::debtorIBAN), Kind::iban,
        form.usesDirectDebit ? IdentifierChecks::ibanHint(form.debtorIBAN) : std::nullopt);
    m_siretField->setVisible(m_model->showsSiret());

    m_datevBlock->setVisible(m_model->showsDatev());
    if (m_model->showsDatev()) {
        const std::optional<QString> suggestion = m_model->suggestedDatevDebitorNumber();
        // The next free number doubles as the field's example; without a suggestion the fixed
        // example 10001 stands there. It is a placeholder and not a value, so nothing is stored
        // until the user types or presses the button.
        field(&ClientForm::datevDebitorNumber)->lineEdit()->setPlaceholderText(suggestion.value_or(QStringLiteral("10001")));
        m_datevButton->setText(LocalizedStrings::format(QStringLiteral("Nächste freie Nummer einsetzen (%@)"),
            {suggestion.value_or(QString())}));
        // Decided separately from the block: the number can still be typed by hand when there is
        // nothing to suggest.
        m_datevButton->setVisible(m_model->offersDatevSuggestion());
    }

    m_directDebitCard->setVisible(m_model->showsDirectDebit());
    m_directDebitFields->setVisible(form.usesDirectDebit);
    m_creditorWarning->setVisible(form.usesDirectDebit && !m_model->hasCreditorID());

    m_contactsNote->setVisible(m_model->contactsUnreadable());
    m_addContact->setVisible(!m_model->contactsUnreadable());
    rebuildContacts();
    // The chip and its section are opposites of one flag, so exactly one of them is offered. The
    // document texts below follow the same pattern.
    m_emailTemplateChip->setVisible(!form.showEmailTemplate);
    m_emailTemplate->setVisible(form.showEmailTemplate);
    m_documentTextsChip->setVisible(!form.showDocumentTexts);
    m_documentTexts->setVisible(form.showDocumentTexts);
    showTaxModeNote();

    // Reported at the end of each refresh, so the surrounding frame learns about changes also when
    // an edit has been taken back and the form equals its starting state again.
    reportChanges(m_model->hasChanges());
}

QLabel* ClientEditorView::vatHint() const
{
    return field(&ClientForm::vatID)->hintLine();
}

QList<IdentifierChecks::Field> ClientEditorView::identifierFields() const
{
    return m_model->form().identifierFields();
}

bool ClientEditorView::saveForm()
{
    // When canSave() refuses, save() is not attempted at all. The caller gets false both for a
    // refused form and for a save that failed.
    return m_model->canSave() && m_model->save();
}

