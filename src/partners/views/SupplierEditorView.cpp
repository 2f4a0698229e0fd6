// The supplier editor's widgets over its model.
#include "partners/views/SupplierEditorView.h"

#include "company/ExpenseCategory.h"
#include "company/ExpensePaymentMethod.h"
#include "tax/CompanyCountry.h"
#include "store/LocalizedStrings.h"
#include "partners/views/PartnerFormControls.h"
#include "tax/CountryNameNormalizer.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernMenuField.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"
#include "ui/views/TypedInputCheck.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using PartnerFormControls::hint;
using PartnerFormControls::menuField;
using PartnerFormControls::menuPicker;
using PartnerFormControls::selectValue;

// Builds the supplier form as cards of text fields, pickers and a note area over one model, which
// holds the form's state. What the user enters goes into the model, and its formChanged signal
// leads to refresh, which updates refusals, hints and the category symbol without rewriting the
// inputs. The other way, showForm copies the loaded form into the widgets while the filling flag
// is set. The duplicate search belongs to the model and is cancelled and restarted here as the
// form hides, leaves or returns. The initialisers read `inputs` for the frame and the model before
// moving it into m_inputs, so m_model has to stay declared ahead of m_inputs.
SupplierEditorView::SupplierEditorView(ObjectContext& context, const CompanyScope& scope, const QString& companyCountry,
    Inputs inputs, std::unique_ptr<DuplicateSearchTimer> timer, QWidget* parent)
    : PartnerEditorFrame(inputs.onDismiss, parent)
    , m_model(new SupplierEditorModel(context, scope, companyCountry, inputs.existingSupplier, inputs.draft,
          std::move(timer), this))
    , m_inputs(std::move(inputs))
    , m_fields(this, m_model)
{
    QVBoxLayout* column = buildPage(m_model->title());
    addDuplicateNote();
    const Columns columns = addColumns(column);
    addLeftColumn(columns.left);
    addRightColumn(columns.right);
    // These registrations name fields by member pointer, so they come after both columns have
    // added them.
    m_fields.typedAsTheyAre({&SupplierForm::email, &SupplierForm::vatID, &SupplierForm::iban, &SupplierForm::bic});
    m_fields.checkedAs({ { &SupplierForm::vatID, IdentifierChecks::Kind::vatID },
        { &SupplierForm::bic, IdentifierChecks::Kind::bic }, { &SupplierForm::email, IdentifierChecks::Kind::email },
        { &SupplierForm::phone, IdentifierChecks::Kind::phone },
        { &SupplierForm::postalCode, IdentifierChecks::Kind::postalCode }, { &SupplierForm::iban, IdentifierChecks::Kind::iban } });

    // Connected only now that the widgets exist, since refresh and showDuplicate use the fields,
    // the category icon and the note without null checks.
    connect(m_model, &SupplierEditorModel::formChanged, this, &SupplierEditorView::refresh);
    connect(m_model, &SupplierEditorModel::duplicateChanged, this, &SupplierEditorView::showDuplicate);
    connect(m_model, &SupplierEditorModel::saved, this, [this](Supplier* supplier) {
        // The callback is optional, and calling an empty std::function would throw.
        if (m_inputs.onSaved)
            m_inputs.onSaved(supplier);
    });
    // Brings hints, symbol and change state in line with the model once before the form is loaded;
    // showForm does it again afterwards.
    refresh();
}

void SupplierEditorView::saveInputAsNew()
{
    // Detaching has to come before the save, otherwise the save would still run with the model
    // tied to the stored supplier.
    m_model->detachFromStoredSupplier();
    save();
}

void SupplierEditorView::addDuplicateNote()
{
    // The duplicate note reads as information: accent tint, no warning colour, no action.
    m_duplicateNote = new RoundedBox(10);
    m_duplicateNote->setFill(DesignTokens::withOpacity(DesignTokens::accent(), 0.08));
    m_duplicateNote->setBorder(DesignTokens::withOpacity(DesignTokens::accent(), 0.25), 1);
    auto* noteRow = new QHBoxLayout(m_duplicateNote);
    noteRow->setContentsMargins(12, 12, 12, 12);
    noteRow->setSpacing(10);
    noteRow->addWidget(new SymbolView(QStringLiteral("info.circle.fill"), {TextStyle::Body}, DesignTokens::accent()), 0,
        Qt::AlignTop);
    auto* noteTexts = new QVBoxLayout;
    noteTexts->setSpacing(3);
    noteTexts->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Möglicherweise doppelt")),
        {TextStyle::Subheadline, QFont::DemiBold}, DesignTokens::primary()));
    // Empty until showDuplicate puts in the description of the match.
    m_duplicateText = new StyledLabel(QString(), {TextStyle::Caption}, DesignTokens::secondary());
    m_duplicateText->setWordWrap(true);
    noteTexts->addWidget(m_duplicateText);
    noteRow->addLayout(noteTexts, 1);
    // Hidden explicitly, because a child that was never hidden would appear together with its
    // parent. From here on showDuplicate alone decides whether the note is visible.
    m_duplicateNote->hide();
    // It comes once the search behind the typed name has found a match: above the form, which it
    // does not move.
    noticeBand()->add(m_duplicateNote);
}

void SupplierEditorView::addLeftColumn(QVBoxLayout* left)
{
    // Left column.
    auto* supplierCard = PartnerFormControls::card(QStringLiteral("Lieferant"), QStringLiteral("truck.box"));
    supplierCard->contentLayout()->addWidget(m_fields.add(&SupplierForm::name, QStringLiteral("Name *"),
        QStringLiteral("z. B. Bürobedarf Sommer GmbH"), QStringLiteral("building.2")));
    left->addWidget(supplierCard);

    auto* addressCard = PartnerFormControls::card(QStringLiteral("Adresse"), QStringLiteral("mappin.circle"));
    addressCard->contentLayout()->addWidget(m_fields.add(&SupplierForm::street, QStringLiteral("Straße und Hausnummer"),
        placeholder(QStringLiteral("placeholder.street")), QStringLiteral("map")));
    addressCard->contentLayout()->addWidget(m_fields.add(&SupplierForm::addressLine2, QStringLiteral("Adresszusatz"),
        QStringLiteral("z. B. Postfach 10 20 30"), QString()));
    auto* cityRow = new QWidget;
    auto* cityLayout = new QHBoxLayout(cityRow);
    cityLayout->setContentsMargins(0, 0, 0, 0);
    cityLayout->setSpacing(12);
    ModernTextField* postalCode = m_fields.add(&SupplierForm::postalCode, QStringLiteral("PLZ"), placeholder(QStringLiteral("placeholder.postalCode")), {});
    // The width limit goes with the stretch factors below: the postal code has 0 and stays at 140
    // pixels or less, the city has 1 and takes the rest of the row.
    postalCode->setMaximumWidth(140);
    // At the top: the postal code keeps room for its hint below, the city none.
    cityLayout->addWidget(postalCode, 0, Qt::AlignTop);
    cityLayout->addWidget(m_fields.add(&SupplierForm::city, QStringLiteral("Ort"), placeholder(QStringLiteral("placeholder.city")), {}), 1, Qt::AlignTop);
    addressCard->contentLayout()->addWidget(cityRow);
    m_country = menuPicker();
    // The entry for no country comes first and carries an empty string as its data. showForm
    // relies on it being index 0 when the form has no country.
    m_country->addItem(LocalizedStrings::text(QStringLiteral("country.none")), QString());
    const QString language = LocalizedStrings::interfaceLanguage();
    // The favourites depend on the company's home country, not on the supplier's, and are offered
    // ahead of the long list.
    const QStringList favourites = CountryNameNormalizer::favoriteCodes(m_model->homeCountry());
    for (const QString& code : favourites)
        m_country->addItem(CountryNameNormalizer::regionName(code, language), code);
    // The separator takes an index of its own. With three favourites they are 1 to 3, the
    // separator is 4 and the other countries start at 5, so entries are looked up by their data
    // and not by a computed position.
    m_country->insertSeparator(m_country->count());
    for (const QString& code : CountryNameNormalizer::remainingCodes(favourites))
        m_country->addItem(CountryNameNormalizer::regionName(code, language), code);
    // `activated` is sent only for a choice by the user, not for setCurrentIndex, so this handler
    // needs no isFilling check. It passes on the code from the item data; the visible name depends
    // on the interface language and must not reach the form.
    connect(m_country, &QComboBox::activated, this, [this](int index) {
        m_model->setText(&SupplierForm::countryCode, m_country->itemData(index).toString());
    });
    addressCard->contentLayout()->addWidget(menuField(QStringLiteral("Land"), QStringLiteral("mappin.circle"), m_country));
    left->addWidget(addressCard);

    auto* contactCard = PartnerFormControls::card(QStringLiteral("Kontakt"), QStringLiteral("envelope"));
    contactCard->contentLayout()->addWidget(m_fields.add(&SupplierForm::email, QStringLiteral("E-Mail"),
        placeholder(QStringLiteral("placeholder.supplierEmail")), QStringLiteral("envelope")));
    contactCard->contentLayout()->addWidget(
        m_fields.add(&SupplierForm::phone, QStringLiteral("Telefon"), placeholder(QStringLiteral("placeholder.phone")), QStringLiteral("phone")));
    left->addWidget(contactCard);
    // The stretch takes the spare height, so the cards keep their size and stay at the top when
    // the other column is taller.
    left->addStretch(1);
}

// Looked up while the form is being built, by the company's country. Choosing another country for
// the supplier leaves these examples as they are.
QString SupplierEditorView::placeholder(const QString& key) const
{
    return CompanyCountry::fromStored(m_model->homeCountry()).localizedText(key);
}

void SupplierEditorView::addRightColumn(QVBoxLayout* right)
{
    // Right column; the identifier captions follow the company's country.
    const SupplierEditorModel::IdentifierLabels labels = m_model->identifierLabels();
    auto* taxCard = PartnerFormControls::card(QStringLiteral("Steuer & Bank"), QStringLiteral("building.columns"));
    taxCard->contentLayout()->addWidget(m_fields.add(&SupplierForm::vatID, labels.vatIDLabel, placeholder(QStringLiteral("placeholder.vatID")),
        QStringLiteral("number.circle")));
    taxCard->contentLayout()->addWidget(m_fields.add(&SupplierForm::taxNumber, labels.taxNumberLabel, labels.taxNumberPlaceholder,
        QStringLiteral("number")));
    taxCard->contentLayout()->addWidget(m_fields.add(&SupplierForm::iban, QStringLiteral("IBAN"),
        QStringLiteral("DE89 3704 0044 0532 0130 00"), QStringLiteral("creditcard")));
    taxCard->contentLayout()->addWidget(
        m_fields.add(&SupplierForm::bic, QStringLiteral("BIC"), QStringLiteral("COBADEFFXXX"), QStringLiteral("building.columns")));
    taxCard->contentLayout()->addWidget(hint(QStringLiteral("supplier.identifiers.hint")));
    right->addWidget(taxCard);

    auto* defaultsCard = PartnerFormControls::card(QStringLiteral("Vorgaben für neue Ausgaben"), QStringLiteral("slider.horizontal.3"));
    m_category = menuPicker();
    // As with the country, an empty string stands for no default. The entries that follow carry
    // the raw value as data and show the localized name, so the form's value does not change with
    // the language.
    m_category->addItem(LocalizedStrings::text(QStringLiteral("supplier.default.none")), QString());
    for (const ExpenseCategory& category : ExpenseCategory::allCases())
        m_category->addItem(category.localizedName(), category.rawValue());
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        m_model->setText(&SupplierForm::categoryKey, m_category->itemData(index).toString());
    });
    // The field around the picker is kept as a member because refresh exchanges its icon for that
    // of the chosen category.
    m_categoryField = menuField(QStringLiteral("Kategorie"), QStringLiteral("square.grid.2x2"), m_category);
    defaultsCard->contentLayout()->addWidget(m_categoryField);
    m_paymentMethod = menuPicker();
    m_paymentMethod->addItem(LocalizedStrings::text(QStringLiteral("supplier.default.none")), QString());
    for (const ExpensePaymentMethod& method : ExpensePaymentMethod::allCases())
        m_paymentMethod->addItem(method.localizedName(), method.rawValue());
    connect(m_paymentMethod, &QComboBox::activated, this, [this](int index) {
        m_model->setText(&SupplierForm::paymentMethodRaw, m_paymentMethod->itemData(index).toString());
    });
    defaultsCard->contentLayout()->addWidget(menuField(QStringLiteral("Zahlungsart"), QStringLiteral("creditcard"), m_paymentMethod));
    ModernTextField* term = m_fields.add(&SupplierForm::paymentTermDays, QStringLiteral("Zahlungsziel in Tagen"),
        QStringLiteral("14"), QStringLiteral("clock"));
    defaultsCard->contentLayout()->addWidget(term);
    // The label is made here and handed to the check below, so that the same label stands under
    // the field and reports on what is typed. The upper limit comes from SupplierForm and is not
    // repeated as a number.
    QWidget* termHint = TypedInputCheck::hintLabel(TypedInputCheck::Expected::days);
    defaultsCard->contentLayout()->addWidget(termHint);
    TypedInputCheck::watchCount(
        term->lineEdit(), TypedInputCheck::Expected::days, SupplierForm::maximumPaymentTermDays, termHint);
    defaultsCard->contentLayout()->addWidget(hint(QStringLiteral("supplier.defaults.hint")));
    right->addWidget(defaultsCard);

    auto* notesCard = PartnerFormControls::card(QStringLiteral("Notiz"), QStringLiteral("note.text"));
    m_notes = new ModernTextArea(QString(), QStringLiteral("supplier.notes.placeholder"));
    // A text area reports changes through one signal, so text set by showForm is told apart from
    // typing by the filling flag. Without the check, filling the form would write the note back
    // into the model.
    connect(m_notes, &ModernTextArea::textChanged, this, [this](const QString& text) {
        if (!isFilling())
            m_model->setText(&SupplierForm::notes, text);
    });
    notesCard->contentLayout()->addWidget(m_notes);
    right->addWidget(notesCard);
    right->addStretch(1);
}

SymbolView* SupplierEditorView::categorySymbol() const
{
    return m_categoryField->icon();
}

void SupplierEditorView::loadForm()
{
    // The model loads first, since showForm reads nothing but the model's form.
    m_model->load();
    showForm();
}

// Counterpart to hideEvent: the search cancelled there is taken up again when the form returns.
void SupplierEditorView::shownAgain()
{
    m_model->restartDuplicateSearch();
}

// A form that is not on screen keeps no search waiting or running; shownAgain restarts it.
void SupplierEditorView::hideEvent(QHideEvent* event)
{
    m_model->cancelDuplicateSearch();
    QWidget::hideEvent(event);
}

void SupplierEditorView::showForm()
{
    // The flag stays set until every input has its value, and refresh runs once after it is
    // cleared, on the complete form.
    setFilling(true);
    const SupplierForm& form = m_model->form();
    m_fields.fill(form);
    m_notes->setText(form.notes);
    // The stored text is first turned into an ISO code, because the entries are keyed by code. If
    // there is none, the raw text itself is looked up, and findData answers -1 when no entry has
    // it.
    const std::optional<QString> code = CountryNameNormalizer::isoCode(form.countryCode);
    int countryIndex = m_country->findData(code.value_or(form.countryCode));
    if (countryIndex < 0 && !form.countryCode.isEmpty()) {
        // A text no country is known by stays as it was typed.
        m_country->addItem(form.countryCode, form.countryCode);
        // The new entry is the last one. When the form is filled again with the same unknown text,
        // findData finds this entry by its data and no second one is added.
        countryIndex = m_country->count() - 1;
    }
    // The index is still negative only when the form has no country text, so falling back to 0
    // selects the entry for no country and hides no stored value.
    m_country->setCurrentIndex(countryIndex < 0 ? 0 : countryIndex);
    selectValue(m_category, form.categoryKey);
    selectValue(m_paymentMethod, form.paymentMethodRaw);
    setFilling(false);
    refresh();
}

// Runs after construction, after each fill and on every formChanged. It only derives display state
// and leaves the inputs alone, so it does not disturb typing.
void SupplierEditorView::refresh()
{
    showRefusals(m_model->refusals());
    const SupplierForm& form = m_model->form();
    using IdentifierChecks::Kind;
    // The six fields named here are the six the constructor passes to checkedAs, with the same
    // kinds. A further checked field needs an entry in both places.
    IdentifierHints::show(field(&SupplierForm::vatID), Kind::vatID, form.vatIDHint());
    IdentifierHints::show(field(&SupplierForm::bic), Kind::bic, form.bicHint());
    IdentifierHints::show(field(&SupplierForm::email), Kind::email, form.emailHint());
    IdentifierHints::show(field(&SupplierForm::phone), Kind::phone, form.phoneHint());
    IdentifierHints::show(field(&SupplierForm::postalCode), Kind::postalCode, form.postalCodeHint());
    // The optional account is named at its own box, not only in the banner.
    IdentifierHints::show(field(&SupplierForm::iban), Kind::iban, form.ibanHint());
    // An empty or unknown key gives no category, and the icon returns to the grid symbol the field
    // was built with.
    const std::optional<ExpenseCategory> category = ExpenseCategory::fromRawValue(m_model->form().categoryKey);
    m_categoryField->icon()->setSymbol(category ? category->symbolName() : QStringLiteral("square.grid.2x2"));
    reportChanges(m_model->hasChanges());
}

// Serves both directions: the text is set before the note appears, and when the model no longer
// has a duplicate the note is hidden again.
void SupplierEditorView::showDuplicate()
{
    m_duplicateText->setText(m_model->duplicateDescription());
    m_duplicateNote->setVisible(m_model->duplicate().has_value());
}

QList<IdentifierChecks::Field> SupplierEditorView::identifierFields() const
{
    return m_model->form().identifierFields();
}

// save is not attempted while canSave refuses, and the caller gets false in both cases, whether
// refused or failed.
bool SupplierEditorView::saveForm()
{
    return m_model->canSave() && m_model->save();
}

// Leaving the form ends the search at once, without waiting for the hide event.
void SupplierEditorView::leaving()
{
    m_model->cancelDuplicateSearch();
}
