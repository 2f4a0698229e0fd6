// The company profile form.
#include "company/views/CompanyProfileView.h"

#include "company/ActiveCompany.h"
#include "company/BankAccountHints.h"
#include "company/LegalForm.h"
#include "company/RegistrationFieldConfig.h"
#include "company/views/CompanyContextLine.h"
#include "company/views/IBANInputHintView.h"
#include "company/views/PickerMenuFace.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "numbering/DocumentNumbering.h"
#include "settings/LogoConversion.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/FormBanner.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/SelectionBinding.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolView.h"
#include "ui/views/TypedInputCheck.h"
#include "model/IdentifierChecks.h"

#include <QCheckBox>
#include <QLayout>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

using Values = CompanyProfileForm::Values;

namespace {

using LocalizedStrings::text;

// A label that wraps its text: its height follows from the width it is given, so its own minimum
// (the height of the text at its narrowest) must not hold the layout open.
void wrapText(QLabel* label)
{
    label->setWordWrap(true);
    label->setMinimumSize(1, 1);
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(0,0,0,28);"));
    return line;
}

StyledLabel* caption(const QString& key)
{
    auto* label = new StyledLabel(LocalizedStrings::text(key), { TextStyle::Caption }, DesignTokens::secondary());
    wrapText(label);
    return label;
}

// A tinted box with a symbol and a text: the info and warning boxes of the form.
RoundedBox* noteBox(const QString& symbol, const QColor& tint, StyledLabel** label)
{
    auto* box = new RoundedBox(8);
    box->setFill(DesignTokens::withOpacity(tint, 0.06));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(new SymbolView(symbol, { TextStyle::Body }, tint), 0, Qt::AlignTop);
    *label = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    wrapText(*label);
    row->addWidget(*label, 1);
    return box;
}

QWidget* column(QList<QWidget*> widgets, int spacing)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

// Takes a rebuilt row out of the form at once; it is deleted once the event that rebuilt it (a
// click on its own button, perhaps) is over.
void discard(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

// The six-country flag of a company country, or the gear for the own rates.
QString regionFlag(TaxRegion region)
{
    if (region == TaxRegion::custom)
        return QStringLiteral("\u2699\uFE0F");
    return CompanyCountry::fromStored(region.rawValue()).flag();
}

} // namespace

// The controls that follow the values.
struct CompanyProfileView::Parts
{
    // Company card.
    ModernTextField* legalFormCustom = nullptr;
    ModernTextField* ownerTitle = nullptr;
    ModernTextField* ownerFirstName = nullptr;
    ModernTextField* ownerLastName = nullptr;
    QWidget* managementBlock = nullptr;
    StyledLabel* managementCaption = nullptr;
    OptionalFieldSection* furtherManagersSection = nullptr;
    ModernToggle* boardChairToggle = nullptr;
    ModernTextField* boardChairPlain = nullptr;
    OptionalFieldSection* supervisoryBoardSection = nullptr;
    QWidget* chips = nullptr;
    AddFieldChip* furtherManagersChip = nullptr;
    AddFieldChip* supervisoryBoardChip = nullptr;
    // Registration card.
    QVBoxLayout* registrationFields = nullptr;
    QWidget* kvkWarning = nullptr;
    QGridLayout* ownerRow = nullptr;
    // Address and contact rows that stack in a narrow window.
    QBoxLayout* phoneRow = nullptr;
    QBoxLayout* bicRow = nullptr;
    ModernTextField* postalCode = nullptr;
    // Tax card.
    QList<std::pair<TaxRegion, QPushButton*>> regionChips;
    StyledLabel* availableRates = nullptr;
    QWidget* customRatesBlock = nullptr;
    QVBoxLayout* customRateRows = nullptr;
    QStringList customRateTexts;
    ModernTextField* newCustomRate = nullptr;
    SymbolButton* addRateButton = nullptr;
    QVBoxLayout* taxModeCards = nullptr;
    SelectionBinding* taxModeSelection = nullptr;
    QWidget* frenchBlock = nullptr;
    ModernDropdown* operationNature = nullptr;
    ModernToggle* vatOnDebits = nullptr;
    QWidget* luxembourgBlock = nullptr;
    ModernToggle* cashAccounting = nullptr;
    ModernTextField* taxNumber = nullptr;
    ModernTextField* vatID = nullptr;
    RoundedBox* identifierWarning = nullptr;
    StyledLabel* identifierWarningText = nullptr;
    // Bank card.
    IBANInputHintView* ibanHint = nullptr;
    AddFieldChip* secondAccountChip = nullptr;
    OptionalFieldSection* secondAccountSection = nullptr;
    IBANInputHintView* secondIBANHint = nullptr;
    QWidget* creditorBlock = nullptr;
    QWidget* paymentQRBlock = nullptr;
    ModernToggle* paymentQR = nullptr;
    QWidget* swissBlock = nullptr;
    QVBoxLayout* swissHints = nullptr;
    QStringList swissHintTexts;
    // Logo card.
    QLabel* logoPreview = nullptr;
    RoundedBox* logoPlaceholder = nullptr;
    QPushButton* chooseLogo = nullptr;
    ModernActionButton* removeLogo = nullptr;
};

CompanyProfileView::CompanyProfileView(
    ObjectContext& viewContext, ActiveCompany& activeCompany, Options options, QWidget* parent)
    : QScrollArea(parent)
    , m_context(viewContext)
    , m_activeCompany(activeCompany)
    , m_options(std::move(options))
    , m_parts(std::make_unique<Parts>())
{
    setObjectName(QStringLiteral("companyProfileView"));
    setWindowTitle(text("Unternehmensprofil"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    build();
    connect(&m_form, &CompanyProfileForm::changed, this, &CompanyProfileView::refresh);
    connect(&m_form, &CompanyProfileForm::hasUnsavedChangesChanged, this,
        &CompanyProfileView::hasUnsavedChangesChanged);
    connect(&m_form, &CompanyProfileForm::pendingCountryChanged, this, [this] {
        if (m_form.pendingCountry())
            showCountryAlert();
    });
    if (!m_options.scope) {
        // The settings window works in the active company; another company is loaded afresh.
        connect(&m_activeCompany, &ActiveCompany::scopeChanged, this, [this] {
            if (m_form.isLoaded())
                loadIfNeeded();
        });
    }
    refresh();
}

CompanyProfileView::~CompanyProfileView() = default;

CompanyScope CompanyProfileView::scope() const
{
    return m_options.scope ? *m_options.scope : m_activeCompany.scope();
}

// ---- Building ------------------------------------------------------------------------------------

ModernTextField* CompanyProfileView::bindText(const QString& name, const QString& label, const QString& placeholder,
    const QString& icon, QString Values::* member)
{
    auto* field = new ModernTextField(label, placeholder, icon);
    field->setObjectName(name);
    connect(field, &ModernTextField::textChanged, this, [this, member](const QString& typed) {
        if (!m_refreshing)
            m_form.edit([&](Values& values) { values.*member = typed; });
    });
    m_bindings.append({ field, member });
    return field;
}

CardContainer* CompanyProfileView::addCard(
    QVBoxLayout* column, const QString& titleKey, const QString& icon, QWidget* content)
{
    auto* card = new CardContainer(titleKey, icon, content);
    card->setObjectName(titleKey);
    m_cards.insert(titleKey, card);
    column->addWidget(card);
    return card;
}

void CompanyProfileView::build()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("companyProfilePage"));
    auto* centring = new QHBoxLayout(m_page);
    centring->setContentsMargins(24, 24, 24, 24);
    auto* content = new QWidget;
    content->setMaximumWidth(900);
    centring->addStretch(0);
    centring->addWidget(content, 1);
    centring->addStretch(0);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);

    m_header = new QHBoxLayout;
    m_header->setSpacing(12);
    m_header->addWidget(
        new StyledLabel(text("Unternehmensprofil"), { TextStyle::Title2, QFont::Bold }, DesignTokens::primary()));
    m_header->addStretch(1);
    m_saveButton = new SaveToolbarButton(false);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(m_saveButton, &SaveToolbarButton::saveRequested, this, &CompanyProfileView::saveTapped);
    m_header->addWidget(m_saveButton);
    stack->addLayout(m_header);

    m_contextLine = new CompanyContextLine(m_activeCompany, std::nullopt);
    m_contextLine->setEnvironmentScope(m_options.scope);
    stack->addWidget(m_contextLine);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(20);
    auto* left = new QVBoxLayout;
    left->setSpacing(20);
    auto* right = new QVBoxLayout;
    right->setSpacing(20);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    stack->addLayout(columns);

    addCard(left, QStringLiteral("Unternehmen"), QStringLiteral("building.2"), buildCompanyCard());
    addCard(left, QStringLiteral("Adresse"), QStringLiteral("mappin.circle"), buildAddressCard());
    addCard(left, QStringLiteral("Kontakt"), QStringLiteral("envelope"), buildContactCard());

    auto* registration = new QWidget;
    auto* registrationColumn = new QVBoxLayout(registration);
    registrationColumn->setContentsMargins(0, 0, 0, 0);
    registrationColumn->setSpacing(14);
    m_parts->registrationFields = new QVBoxLayout;
    m_parts->registrationFields->setSpacing(14);
    registrationColumn->addLayout(m_parts->registrationFields);
    StyledLabel* kvkText = nullptr;
    auto* kvk = noteBox(QStringLiteral("exclamationmark.triangle"), DesignTokens::orange(), &kvkText);
    kvk->setFill(DesignTokens::withOpacity(DesignTokens::orange(), 0.04));
    kvkText->setText(text("einvoice.nl.kvkMissing"));
    m_parts->kvkWarning = kvk;
    registrationColumn->addWidget(kvk);
    addCard(left, QStringLiteral("registration"), QStringLiteral("building.columns"), registration);

    auto* partner = column({ caption(QStringLiteral("generalPartner.caption")),
                               bindText(QStringLiteral("generalPartnerName"), QStringLiteral("Firma"),
                                   QStringLiteral("Muster Verwaltungs GmbH"), QStringLiteral("building.2"),
                                   &Values::generalPartnerName),
                               bindText(QStringLiteral("generalPartnerSeat"), QStringLiteral("Sitz"),
                                   QStringLiteral("Hamburg"), QStringLiteral("mappin"), &Values::generalPartnerSeat),
                               bindText(QStringLiteral("generalPartnerRegisterCourt"), QStringLiteral("Registergericht"),
                                   QStringLiteral("Amtsgericht Hamburg"), QStringLiteral("building.columns"),
                                   &Values::generalPartnerRegisterCourt),
                               bindText(QStringLiteral("generalPartnerRegisterNumber"),
                                   QStringLiteral("Registernummer"), QStringLiteral("HRB 12345"),
                                   QStringLiteral("number"), &Values::generalPartnerRegisterNumber) },
        14);
    addCard(left, QStringLiteral("Komplementärin"), QStringLiteral("building.2.crop.circle"), partner);
    left->addStretch(1);

    addCard(right, QStringLiteral("Steuer"), QStringLiteral("percent"), buildTaxCard());
    addCard(right, QStringLiteral("Bankverbindung"), QStringLiteral("banknote"), buildBankCard());
    addCard(right, QStringLiteral("Logo"), QStringLiteral("photo"), buildLogoCard());
    right->addStretch(1);

    auto* footnote = new QHBoxLayout;
    footnote->setSpacing(6);
    footnote->addWidget(new SymbolView(QStringLiteral("lock.doc"), { TextStyle::Footnote }, DesignTokens::secondary()));
    footnote->addWidget(new StyledLabel(
        text("settings.appliesToNewDocuments"), { TextStyle::Footnote }, DesignTokens::secondary()));
    footnote->addStretch(1);
    stack->addLayout(footnote);
    stack->addStretch(1);
    setWidget(m_page);

    // The saved indicator floats above the scrolled page, at its top.
    auto* indicator = new RoundedBox(10, this);
    indicator->setObjectName(QStringLiteral("savedIndicator"));
    indicator->setFill(QColor(250, 250, 250, 240));
    indicator->setBorder(DesignTokens::border(), 1);
    auto* indicatorRow = new QHBoxLayout(indicator);
    indicatorRow->setContentsMargins(18, 12, 18, 12);
    indicatorRow->setSpacing(8);
    indicatorRow->addWidget(
        new SymbolView(QStringLiteral("checkmark.circle.fill"), { TextStyle::Body }, QColor(52, 199, 89)));
    indicatorRow->addWidget(
        new StyledLabel(text("Gesichert"), { TextStyle::Body, QFont::Medium }, DesignTokens::primary()));
    indicator->hide();
    m_savedIndicator = indicator;
}

QWidget* CompanyProfileView::buildCompanyCard()
{
    Parts& p = *m_parts;
    auto* card = new QWidget;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(bindText(QStringLiteral("companyName"), QStringLiteral("Firmenname"),
        QStringLiteral("Ihr Firmenname"), QStringLiteral("building.2"), &Values::companyName));

    m_legalFormPicker = new PickerMenuFace(QStringLiteral("building.columns"), [this](QMenu& menu) {
        for (const LegalForm& form : LegalForm::forms(m_form.companyCountry())) {
            QAction* action = menu.addAction(form.displayName);
            action->setCheckable(true);
            action->setChecked(m_form.values().legalFormID == form.id);
            connect(action, &QAction::triggered, this,
                [this, id = form.id] { m_form.edit([&](Values& values) { values.legalFormID = id; }); });
        }
    });
    m_legalFormPicker->setObjectName(QStringLiteral("legalFormPicker"));
    layout->addWidget(column(
        { new StyledLabel(text("Rechtsform"), { TextStyle::Subheadline }, DesignTokens::secondary()), m_legalFormPicker },
        6));

    p.legalFormCustom = bindText(QStringLiteral("legalFormCustom"), QStringLiteral("Rechtsform (Freitext)"),
        QStringLiteral("z. B. Partnerschaftsgesellschaft"), QStringLiteral("text.cursor"), &Values::legalFormCustom);
    layout->addWidget(p.legalFormCustom);

    auto* owner = new QGridLayout;
    owner->setHorizontalSpacing(12);
    owner->setVerticalSpacing(14);
    p.ownerRow = owner;
    p.ownerTitle = bindText(
        QStringLiteral("ownerAcademicTitle"), QStringLiteral("Titel"), QStringLiteral("Dr."), {}, &Values::ownerAcademicTitle);
    p.ownerTitle->setMaximumWidth(110);
    p.ownerFirstName = bindText(
        QStringLiteral("ownerFirstName"), QStringLiteral("Vorname"), QStringLiteral("Vorname"), {}, &Values::ownerFirstName);
    p.ownerLastName = bindText(
        QStringLiteral("ownerLastName"), QStringLiteral("Nachname"), QStringLiteral("Nachname"), {}, &Values::ownerLastName);
    placeOwnerFields(false);
    layout->addLayout(owner);

    // Management block of German companies with managing directors, a board or a general partner.
    p.managementBlock = new QWidget;
    auto* management = new QVBoxLayout(p.managementBlock);
    management->setContentsMargins(0, 0, 0, 0);
    management->setSpacing(14);
    p.managementCaption = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    wrapText(p.managementCaption);
    management->addWidget(p.managementCaption);

    auto* furtherContent = new QWidget;
    auto* furtherColumn = new QVBoxLayout(furtherContent);
    furtherColumn->setContentsMargins(0, 0, 0, 0);
    furtherColumn->setSpacing(12);
    furtherColumn->addWidget(bindText(QStringLiteral("furtherManagers"), QString(),
        QStringLiteral("Ida Brenner, Jan Probst"), QStringLiteral("person.2"), &Values::furtherManagers));
    p.boardChairToggle = new ModernToggle(QStringLiteral("boardChair.title"), QStringLiteral("boardChair.subtitle"), {}, false);
    p.boardChairToggle->setObjectName(QStringLiteral("ownerChairsBoard"));
    connect(p.boardChairToggle, &ModernToggle::isOnChanged, this, [this](bool on) {
        if (!m_refreshing)
            m_form.edit([&](Values& values) { values.ownerChairsBoard = on; });
    });
    furtherColumn->addWidget(p.boardChairToggle);
    p.furtherManagersSection = new OptionalFieldSection(
        QStringLiteral("Weitere Geschäftsführer"), QStringLiteral("furtherManagers.caption"), furtherContent);
    p.furtherManagersSection->setObjectName(QStringLiteral("furtherManagersSection"));
    connect(p.furtherManagersSection, &OptionalFieldSection::removeRequested, &m_form,
        &CompanyProfileForm::removeFurtherManagers);
    management->addWidget(p.furtherManagersSection);

    p.boardChairPlain = bindText(QStringLiteral("supervisoryBoardChairPlain"), QStringLiteral("Vorsitz des Aufsichtsrats"),
        QStringLiteral("Vor- und Nachname"), QStringLiteral("person.crop.circle"), &Values::supervisoryBoardChair);
    management->addWidget(p.boardChairPlain);
    p.supervisoryBoardSection = new OptionalFieldSection(QStringLiteral("Aufsichtsrat"),
        QStringLiteral("supervisoryBoard.caption"),
        bindText(QStringLiteral("supervisoryBoardChair"), QStringLiteral("Vorsitz des Aufsichtsrats"),
            QStringLiteral("Vor- und Nachname"), QStringLiteral("person.crop.circle"), &Values::supervisoryBoardChair));
    p.supervisoryBoardSection->setObjectName(QStringLiteral("supervisoryBoardSection"));
    connect(p.supervisoryBoardSection, &OptionalFieldSection::removeRequested, &m_form,
        &CompanyProfileForm::removeSupervisoryBoard);
    management->addWidget(p.supervisoryBoardSection);

    p.chips = new QWidget;
    auto* chipRow = new QHBoxLayout(p.chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    p.furtherManagersChip = new AddFieldChip(QStringLiteral("Weitere Geschäftsführer"));
    p.furtherManagersChip->setObjectName(QStringLiteral("furtherManagersChip"));
    connect(p.furtherManagersChip, &AddFieldChip::clicked, this, [this] { m_form.setShowsFurtherManagers(true); });
    p.supervisoryBoardChip = new AddFieldChip(QStringLiteral("Aufsichtsrat"));
    p.supervisoryBoardChip->setObjectName(QStringLiteral("supervisoryBoardChip"));
    connect(p.supervisoryBoardChip, &AddFieldChip::clicked, this, [this] { m_form.setShowsSupervisoryBoard(true); });
    chipRow->addWidget(p.furtherManagersChip);
    chipRow->addWidget(p.supervisoryBoardChip);
    chipRow->addStretch(1);
    management->addWidget(p.chips);
    layout->addWidget(p.managementBlock);
    return card;
}

QWidget* CompanyProfileView::buildAddressCard()
{
    Parts& p = *m_parts;
    auto* card = new QWidget;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(bindText(QStringLiteral("street"), QStringLiteral("Straße und Hausnummer"),
        QStringLiteral("Musterstraße 1"), QStringLiteral("map"), &Values::street));
    auto* place = new QHBoxLayout;
    place->setSpacing(12);
    p.postalCode = bindText(QStringLiteral("postalCode"), QStringLiteral("PLZ"), QStringLiteral("12345"), {},
        &Values::postalCode);
    p.postalCode->setMaximumWidth(140);
    place->addWidget(p.postalCode, 1);
    place->addWidget(bindText(QStringLiteral("city"), QStringLiteral("Ort"), QStringLiteral("Berlin"), {}, &Values::city), 2);
    layout->addLayout(place);

    m_countryPicker = new PickerMenuFace({}, [this](QMenu& menu) {
        for (const CompanyCountry& country : CompanyCountry::allCases()) {
            QAction* action = menu.addAction(
                LocalizedStrings::fill(QStringLiteral("%@ %@"), { country.flag(), country.displayName() }));
            action->setCheckable(true);
            action->setChecked(m_form.values().country == country.rawValue());
            connect(action, &QAction::triggered, this, [this, country] { requestCountry(country); });
        }
    });
    m_countryPicker->setObjectName(QStringLiteral("countryPicker"));
    layout->addWidget(column(
        { new StyledLabel(text("Land"), { TextStyle::Subheadline }, DesignTokens::secondary()), m_countryPicker }, 6));
    return card;
}

QWidget* CompanyProfileView::buildContactCard()
{
    auto* card = new QWidget;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(bindText(QStringLiteral("email"), QStringLiteral("E-Mail"), QStringLiteral("info@musterfirma.de"),
        QStringLiteral("envelope"), &Values::email));
    m_parts->phoneRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_parts->phoneRow->setSpacing(12);
    m_parts->phoneRow->addWidget(bindText(QStringLiteral("phone"), QStringLiteral("Telefon"),
        QStringLiteral("+49 \u2026"), QStringLiteral("phone"), &Values::phone));
    m_parts->phoneRow->addWidget(bindText(QStringLiteral("website"), QStringLiteral("Website"),
        QStringLiteral("www.musterfirma.de"), QStringLiteral("globe"), &Values::website));
    layout->addLayout(m_parts->phoneRow);
    return card;
}

QWidget* CompanyProfileView::buildTaxCard()
{
    Parts& p = *m_parts;
    auto* card = new QWidget;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    layout->addWidget(caption(QStringLiteral("Steuersätze")));
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int index = 0;
    for (const TaxRegion& region : TaxRegion::allCases()) {
        auto* chip = new QPushButton(regionFlag(region) + QLatin1Char(' ') + region.countryName());
        chip->setObjectName(QStringLiteral("region-") + region.rawValue());
        chip->setCheckable(true);
        chip->setMinimumWidth(110);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this,
            [this, region] { m_form.edit([&](Values& values) { values.taxRegion = region; }); });
        p.regionChips.append({ region, chip });
        grid->addWidget(chip, index / 3, index % 3);
        ++index;
    }
    layout->addLayout(grid);
    auto* ratesLine = new QHBoxLayout;
    ratesLine->setSpacing(6);
    ratesLine->addWidget(new SymbolView(QStringLiteral("info.circle"), { TextStyle::Caption }, DesignTokens::secondary()));
    p.availableRates = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    p.availableRates->setObjectName(QStringLiteral("availableRates"));
    ratesLine->addWidget(p.availableRates, 1);
    layout->addLayout(ratesLine);

    // Own rates, only for the own region.
    p.customRatesBlock = new QWidget;
    auto* custom = new QVBoxLayout(p.customRatesBlock);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(8);
    custom->addWidget(divider());
    custom->addWidget(caption(QStringLiteral("Eigene Steuersätze")));
    p.customRateRows = new QVBoxLayout;
    p.customRateRows->setSpacing(6);
    custom->addLayout(p.customRateRows);
    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    p.newCustomRate = new ModernTextField(QString(), QStringLiteral("z. B. 10"), QStringLiteral("percent"));
    p.newCustomRate->setObjectName(QStringLiteral("newCustomRate"));
    connect(p.newCustomRate, &ModernTextField::textChanged, &m_form, &CompanyProfileForm::setNewCustomRate);
    connect(p.newCustomRate->lineEdit(), &QLineEdit::returnPressed, &m_form, &CompanyProfileForm::addCustomRate);
    p.addRateButton = new SymbolButton(QStringLiteral("plus.circle.fill"), { TextStyle::Title3 });
    p.addRateButton->setObjectName(QStringLiteral("addCustomRate"));
    p.addRateButton->setColors(DesignTokens::accent(), DesignTokens::accent());
    connect(p.addRateButton, &SymbolButton::clicked, &m_form, &CompanyProfileForm::addCustomRate);
    addRow->addWidget(p.newCustomRate, 1);
    addRow->addWidget(p.addRateButton);
    custom->addLayout(addRow);
    layout->addWidget(p.customRatesBlock);

    layout->addWidget(divider());
    layout->addWidget(caption(QStringLiteral("Besteuerungsart")));
    p.taxModeSelection = new SelectionBinding(QVariant(), this);
    connect(p.taxModeSelection, &SelectionBinding::valueChanged, this, [this](const QVariant& value) {
        if (!m_refreshing && value.isValid())
            m_form.setTaxModeChoice(TaxModeChoice(static_cast<TaxModeChoice::Value>(value.toInt())));
    });
    p.taxModeCards = new QVBoxLayout;
    p.taxModeCards->setSpacing(8);
    layout->addLayout(p.taxModeCards);

    QVariantList natures;
    for (const OperationNature& nature : OperationNature::allCases())
        natures.append(static_cast<int>(OperationNature::Value(nature)));
    p.operationNature = new ModernDropdown(QStringLiteral("Art der Umsätze (Voreinstellung)"), natures,
        static_cast<int>(OperationNature::services), [](const QVariant& option) {
            return OperationNature(static_cast<OperationNature::Value>(option.toInt())).localizedName();
        });
    p.operationNature->setObjectName(QStringLiteral("defaultOperationNature"));
    connect(p.operationNature, &ModernDropdown::selectionChanged, this, [this](const QVariant& option) {
        if (!m_refreshing)
            m_form.edit([&](Values& values) {
                values.defaultOperationNature = static_cast<OperationNature::Value>(option.toInt());
            });
    });
    p.vatOnDebits = new ModernToggle(QStringLiteral("vatOnDebits.title"), QStringLiteral("vatOnDebits.subtitle"), {}, false);
    p.vatOnDebits->setObjectName(QStringLiteral("vatOnDebits"));
    connect(p.vatOnDebits, &ModernToggle::isOnChanged, this, [this](bool on) {
        if (!m_refreshing)
            m_form.edit([&](Values& values) { values.vatOnDebits = on; });
    });
    p.frenchBlock = column({ divider(), p.operationNature, caption(QStringLiteral("operationNature.profileCaption")),
                               p.vatOnDebits },
        10);
    layout->addWidget(p.frenchBlock);
    p.cashAccounting
        = new ModernToggle(QStringLiteral("cashAccounting.title"), QStringLiteral("cashAccounting.subtitle"), {}, false);
    p.cashAccounting->setObjectName(QStringLiteral("cashAccounting"));
    connect(p.cashAccounting, &ModernToggle::isOnChanged, this, [this](bool on) {
        if (!m_refreshing)
            m_form.edit([&](Values& values) { values.cashAccounting = on; });
    });
    p.luxembourgBlock = column({ divider(), p.cashAccounting }, 10);
    layout->addWidget(p.luxembourgBlock);

    layout->addWidget(divider());
    p.taxNumber = bindText(QStringLiteral("taxNumber"), QStringLiteral("Steuernummer"), QString(),
        QStringLiteral("number"), &Values::taxNumber);
    p.vatID = bindText(QStringLiteral("vatID"), QStringLiteral("USt-IdNr."), QString(), QStringLiteral("number.circle"),
        &Values::vatID);
    layout->addWidget(p.taxNumber);
    layout->addWidget(p.vatID);
    p.identifierWarning = noteBox(QStringLiteral("exclamationmark.triangle"), DesignTokens::orange(),
        &p.identifierWarningText);
    p.identifierWarning->setObjectName(QStringLiteral("taxIdentifierWarning"));
    layout->addWidget(p.identifierWarning);
    return card;
}

QWidget* CompanyProfileView::buildBankCard()
{
    Parts& p = *m_parts;
    auto* card = new QWidget;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    ModernTextField* iban = bindText(QStringLiteral("iban"), QStringLiteral("IBAN"),
        QStringLiteral("DE89 3704 0044 0532 0130 00"), QStringLiteral("creditcard"), &Values::iban);
    iban->lineEdit()->installEventFilter(this);
    layout->addWidget(iban);
    p.ibanHint = new IBANInputHintView(-8);
    p.ibanHint->setObjectName(QStringLiteral("ibanHint"));
    layout->addWidget(p.ibanHint);
    p.bicRow = new QBoxLayout(QBoxLayout::LeftToRight);
    p.bicRow->setSpacing(12);
    p.bicRow->addWidget(bindText(QStringLiteral("bic"), QStringLiteral("BIC"), QStringLiteral("COBADEFFXXX"), {}, &Values::bic));
    p.bicRow->addWidget(
        bindText(QStringLiteral("bankName"), QStringLiteral("Bankname"), QStringLiteral("Commerzbank"), {}, &Values::bankName));
    layout->addLayout(p.bicRow);
    layout->addWidget(column({ bindText(QStringLiteral("accountHolder"), QStringLiteral("Kontoinhaber"),
                                   QStringLiteral("Jan Probst"), QStringLiteral("person"), &Values::accountHolder),
                                 caption(QStringLiteral("accountHolder.hint")) },
        6));

    p.secondAccountChip = new AddFieldChip(QStringLiteral("Zweites Bankkonto"));
    p.secondAccountChip->setObjectName(QStringLiteral("secondAccountChip"));
    connect(p.secondAccountChip, &AddFieldChip::clicked, this, [this] { m_form.setShowsSecondAccount(true); });
    auto* chipRow = new QHBoxLayout;
    chipRow->addWidget(p.secondAccountChip);
    chipRow->addStretch(1);
    layout->addLayout(chipRow);
    ModernTextField* secondIBAN = bindText(QStringLiteral("secondIBAN"), QStringLiteral("IBAN"),
        QStringLiteral("DE89 3704 0044 0532 0130 00"), QStringLiteral("creditcard"), &Values::secondIBAN);
    secondIBAN->lineEdit()->installEventFilter(this);
    p.secondIBANHint = new IBANInputHintView(-4);
    p.secondIBANHint->setObjectName(QStringLiteral("secondIBANHint"));
    p.secondAccountSection = new OptionalFieldSection(QStringLiteral("Zweites Bankkonto"),
        QStringLiteral("secondBankAccount.caption"),
        column({ secondIBAN, p.secondIBANHint,
                   bindText(QStringLiteral("secondBankName"), QStringLiteral("Bankname"), QStringLiteral("Commerzbank"),
                       {}, &Values::secondBankName) },
            12));
    p.secondAccountSection->setObjectName(QStringLiteral("secondAccountSection"));
    connect(p.secondAccountSection, &OptionalFieldSection::removeRequested, &m_form,
        &CompanyProfileForm::removeSecondAccount);
    layout->addWidget(p.secondAccountSection);

    StyledLabel* creditorInfo = nullptr;
    auto* creditorBox = noteBox(QStringLiteral("info.circle"), DesignTokens::blue(), &creditorInfo);
    creditorInfo->setText(text("Wird für SEPA-Lastschriften benötigt (Gläubiger-Identifikationsnummer)."));
    p.creditorBlock = column({ divider(),
                                 bindText(QStringLiteral("glaeubigerID"), QStringLiteral("Gläubiger-ID (SEPA, optional)"),
                                     QStringLiteral("DE98ZZZ09999999999"), QStringLiteral("number.circle"),
                                     &Values::glaeubigerID),
                                 creditorBox },
        14);
    layout->addWidget(p.creditorBlock);

    p.paymentQR = new ModernToggle(QStringLiteral("paymentQR.toggle.title"), QStringLiteral("paymentQR.toggle.hint"), {}, true);
    p.paymentQR->setObjectName(QStringLiteral("paymentQRCodeEnabled"));
    connect(p.paymentQR, &ModernToggle::isOnChanged, this, [this](bool on) {
        if (!m_refreshing)
            m_form.edit([&](Values& values) { values.paymentQRCodeEnabled = on; });
    });
    p.paymentQRBlock = column({ divider(), p.paymentQR }, 14);
    layout->addWidget(p.paymentQRBlock);

    StyledLabel* qrInfo = nullptr;
    auto* qrBox = noteBox(QStringLiteral("info.circle"), DesignTokens::blue(), &qrInfo);
    qrInfo->setText(text("swissQR.qrIban.info"));
    auto* hints = new QWidget;
    p.swissHints = new QVBoxLayout(hints);
    p.swissHints->setContentsMargins(0, 0, 0, 0);
    p.swissHints->setSpacing(6);
    p.swissBlock = column({ divider(),
                              bindText(QStringLiteral("qrIban"), QStringLiteral("QR-IBAN (optional)"),
                                  QStringLiteral("CH44 3199 9123 0008 8901 2"), QStringLiteral("qrcode"), &Values::qrIban),
                              qrBox, hints },
        14);
    layout->addWidget(p.swissBlock);
    return card;
}

QWidget* CompanyProfileView::buildLogoCard()
{
    Parts& p = *m_parts;
    auto* card = new QWidget;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    p.logoPreview = new QLabel;
    p.logoPreview->setObjectName(QStringLiteral("logoPreview"));
    p.logoPreview->setAlignment(Qt::AlignCenter);
    layout->addWidget(p.logoPreview);
    p.logoPlaceholder = new RoundedBox(8);
    p.logoPlaceholder->setObjectName(QStringLiteral("logoPlaceholder"));
    p.logoPlaceholder->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.06));
    p.logoPlaceholder->setFixedHeight(70);
    auto* placeholder = new QVBoxLayout(p.logoPlaceholder);
    placeholder->setSpacing(6);
    placeholder->addWidget(new SymbolView(QStringLiteral("photo"), { TextStyle::Title3 }, DesignTokens::secondary()), 0,
        Qt::AlignHCenter);
    placeholder->addWidget(
        new StyledLabel(text("Kein Logo"), { TextStyle::Subheadline }, DesignTokens::secondary()), 0, Qt::AlignHCenter);
    layout->addWidget(p.logoPlaceholder);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    p.chooseLogo = new QPushButton;
    p.chooseLogo->setObjectName(QStringLiteral("chooseLogo"));
    p.chooseLogo->setCursor(Qt::PointingHandCursor);
    p.chooseLogo->setStyleSheet(QStringLiteral("QPushButton { padding: 9px 16px; border-radius: 8px;"
                                               " background: rgba(128,128,128,15); border: 1px solid rgba(128,128,128,31);"
                                               " font-weight: 500; }"));
    connect(p.chooseLogo, &QPushButton::clicked, this, [this] {
        auto* dialog = new QFileDialog(window(), text("Logo auswählen"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilter(text("Logos (*.png *.jpg *.jpeg *.heic *.heif *.svg *.pdf)"));
        FileDialogPlacement::place(*dialog, QStringLiteral("logo"));
        connect(dialog, &QFileDialog::fileSelected, this, &CompanyProfileView::importLogo);
        dialog->open();
    });
    buttons->addWidget(p.chooseLogo);
    p.removeLogo = new ModernActionButton(
        QStringLiteral("Entfernen"), QStringLiteral("trash"), ModernActionButton::ActionStyle::Destructive);
    p.removeLogo->setObjectName(QStringLiteral("removeLogo"));
    connect(p.removeLogo, &ModernActionButton::clicked, this, &CompanyProfileView::removeLogo);
    buttons->addWidget(p.removeLogo);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(new StyledLabel(
        text("Erscheint oben rechts auf Ihren Dokumenten"), { TextStyle::Subheadline }, DesignTokens::secondary()));
    return card;
}

void CompanyProfileView::rebuildRegistrationFields()
{
    const CompanyCountry country = m_form.companyCountry();
    if (m_registrationCountry == country)
        return;
    m_registrationCountry = country;
    QLayout* layout = m_parts->registrationFields;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            m_bindings.removeIf([widget](const TextBinding& binding) { return binding.field == widget; });
            discard(widget);
        }
        delete item;
    }
    for (const RegistrationFieldConfig& config : RegistrationFieldConfig::fields(country)) {
        QString Values::* member = nullptr;
        switch (config.key) {
        case RegistrationField::registerCourt:
            member = &Values::registerCourt;
            break;
        case RegistrationField::registerNumber:
            member = &Values::registerNumber;
            break;
        case RegistrationField::rcs:
            member = &Values::rcs;
            break;
        case RegistrationField::siret:
            member = &Values::siret;
            break;
        case RegistrationField::shareCapital:
            member = &Values::shareCapital;
            break;
        case RegistrationField::businessPermit:
            member = &Values::businessPermitNumber;
            break;
        case RegistrationField::registeredSeat:
            member = &Values::registeredSeat;
            break;
        }
        ModernTextField* field
            = bindText(config.key.profileAttribute(), config.label, config.placeholder, config.key.symbolName(), member);
        field->setText(m_form.values().*member);
        m_parts->registrationFields->addWidget(field);
    }
}

void CompanyProfileView::rebuildTaxModeCards()
{
    const CompanyCountry country = m_form.companyCountry();
    if (m_taxModeCountry == country)
        return;
    m_taxModeCountry = country;
    while (QLayoutItem* item = m_parts->taxModeCards->takeAt(0)) {
        discard(item->widget());
        delete item;
    }
    for (const TaxModeChoice& choice : m_form.taxModeChoices()) {
        auto* card = new ModernOptionCard(choice.displayName(country), choice.notePreview(country).value_or(QString()),
            {}, static_cast<int>(TaxModeChoice::Value(choice)), m_parts->taxModeSelection);
        card->setObjectName(QStringLiteral("taxMode-") + choice.rawValue());
        m_parts->taxModeCards->addWidget(card);
    }
}

void CompanyProfileView::rebuildCustomRates()
{
    const QList<VATRate>& rates = m_form.values().customVATRates;
    if (m_shownCustomRates == rates)
        return;
    m_shownCustomRates = rates;
    while (QLayoutItem* item = m_parts->customRateRows->takeAt(0)) {
        discard(item->widget());
        delete item;
    }
    m_parts->customRateTexts.clear();
    for (const VATRate& rate : rates) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        const QString shown = CompanyProfileForm::customRateRowText(rate);
        m_parts->customRateTexts.append(shown);
        line->addWidget(new StyledLabel(shown, { TextStyle::Body }, DesignTokens::primary()), 1);
        if (rate.rate != 0) {
            auto* remove = new SymbolButton(QStringLiteral("trash"), { TextStyle::Body });
            remove->setObjectName(QStringLiteral("removeRate"));
            remove->setColors(DesignTokens::red(), DesignTokens::red());
            connect(remove, &SymbolButton::clicked, this, [this, value = rate.rate] { m_form.removeCustomRate(value); });
            line->addWidget(remove);
        }
        m_parts->customRateRows->addWidget(row);
    }
}

// ---- Following the values ------------------------------------------------------------------------

void CompanyProfileView::refresh()
{
    m_refreshing = true;
    // What is shown now; the layouts are measured again only when that changes.
    const QList<QWidget*> widgetsBefore = m_page->findChildren<QWidget*>();
    QList<bool> hiddenBefore;
    hiddenBefore.reserve(widgetsBefore.size());
    for (QWidget* widget : widgetsBefore)
        hiddenBefore.append(widget->isHidden());
    Parts& p = *m_parts;
    const Values& v = m_form.values();
    const CompanyCountry country = m_form.companyCountry();

    // The cards are built with their selection in place, so that none animates into it.
    const std::optional<TaxModeChoice> choice = m_form.taxModeChoice();
    p.taxModeSelection->setValue(choice ? QVariant(static_cast<int>(TaxModeChoice::Value(*choice))) : QVariant());
    rebuildRegistrationFields();
    rebuildTaxModeCards();
    rebuildCustomRates();
    for (const TextBinding& binding : std::as_const(m_bindings))
        binding.field->setText(v.*binding.member);

    // Company card.
    const std::optional<LegalForm> form = LegalForm::find(v.legalFormID, country);
    m_legalFormPicker->setChoice({}, form ? form->displayName : text("Auswählen"), !form);
    p.legalFormCustom->setVisible(v.legalFormID == QLatin1String("sonstige"));
    const QString role = m_form.representativeLabel();
    p.ownerFirstName->caption()->setText(text("Vorname") + QLatin1Char(' ') + role);
    p.ownerLastName->caption()->setText(text("Nachname") + QLatin1Char(' ') + role);
    const std::optional<ManagementKind> kind = m_form.managementKind();
    p.managementBlock->setVisible(kind.has_value());
    if (kind) {
        const bool board = *kind == ManagementKind::executiveBoard;
        const bool boardShown = board || m_form.showsSupervisoryBoard();
        p.managementCaption->setText(LocalizedStrings::text(board ? QStringLiteral("management.caption.executiveBoard")
                : *kind == ManagementKind::generalPartner         ? QStringLiteral("management.caption.generalPartner")
                                                                  : QStringLiteral("management.caption.managingDirectors")));
        const QString furtherLabel = text(board ? "Weitere Vorstandsmitglieder" : "Weitere Geschäftsführer");
        p.furtherManagersSection->title()->setText(furtherLabel);
        p.furtherManagersChip->setTitle(furtherLabel);
        p.furtherManagersSection->setVisible(m_form.showsFurtherManagers());
        p.boardChairToggle->setVisible(board);
        p.boardChairToggle->setOn(v.ownerChairsBoard);
        p.boardChairPlain->setVisible(board);
        p.supervisoryBoardSection->setVisible(!board && m_form.showsSupervisoryBoard());
        p.chips->setVisible(!(m_form.showsFurtherManagers() && boardShown));
        p.furtherManagersChip->setVisible(!m_form.showsFurtherManagers());
        p.supervisoryBoardChip->setVisible(!boardShown);
    }
    CardContainer* registration = m_cards.value(QStringLiteral("registration"));
    registration->setVisible(m_form.showsRegistrationCard());
    registration->title()->setText(m_form.registrationCardTitle());
    p.kvkWarning->setVisible(m_form.showsKvKWarning());
    m_cards.value(QStringLiteral("Komplementärin"))->setVisible(m_form.showsGeneralPartnerCard());

    // Address card.
    m_countryPicker->setChoice(country.flag(), country.displayName(), false);

    // Tax card.
    for (const auto& [region, chip] : std::as_const(p.regionChips)) {
        const bool selected = region == v.taxRegion;
        chip->setChecked(selected);
        const QColor accent = DesignTokens::accent();
        chip->setStyleSheet(selected
                ? QStringLiteral("QPushButton { padding: 6px 8px; border-radius: 8px; color: %1;"
                                 " background: rgba(%2,%3,%4,30); border: 1px solid %1; }")
                      .arg(accent.name())
                      .arg(accent.red())
                      .arg(accent.green())
                      .arg(accent.blue())
                : QStringLiteral("QPushButton { padding: 6px 8px; border-radius: 8px;"
                                 " background: rgba(128,128,128,14); border: 1px solid rgba(128,128,128,40); }"));
    }
    p.availableRates->setText(m_form.availableRatesText());
    p.customRatesBlock->setVisible(v.taxRegion == TaxRegion::custom);
    p.newCustomRate->setText(m_form.newCustomRate());
    p.addRateButton->setEnabled(!m_form.newCustomRate().isEmpty());
    p.frenchBlock->setVisible(m_form.showsFrenchOptions());
    p.operationNature->setSelection(static_cast<int>(OperationNature::Value(v.defaultOperationNature)));
    p.vatOnDebits->setVisible(m_form.showsVATOnDebits());
    p.vatOnDebits->setOn(v.vatOnDebits);
    p.luxembourgBlock->setVisible(m_form.showsCashAccounting());
    p.cashAccounting->setOn(v.cashAccounting);
    p.taxNumber->setVisible(m_form.showsTaxNumberField());
    p.taxNumber->caption()->setText(country.taxNumberLabel());
    p.vatID->caption()->setText(country.vatIDLabel());
    static const QHash<CompanyCountry::Value, std::pair<const char*, const char*>> placeholders {
        // Examples that pass the checks below, check digits included.
        { CompanyCountry::germany, { "12/345/67890", "DE123456788" } },
        { CompanyCountry::austria, { "12-3456789", "ATU12345675" } },
        { CompanyCountry::switzerland, { "CHE-123.456.788", "CHE-123.456.788 MWST" } },
        { CompanyCountry::france, { "1234567890123", "FR32123456789" } },
        { CompanyCountry::luxembourg, { "20192400123", "LU12345613" } },
        { CompanyCountry::netherlands, { "", "NL123456789B13" } },
    };
    const auto [taxPlaceholder, vatPlaceholder] = placeholders.value(country);
    p.taxNumber->lineEdit()->setPlaceholderText(QString::fromUtf8(taxPlaceholder));
    p.vatID->lineEdit()->setPlaceholderText(QString::fromUtf8(vatPlaceholder));
    showIdentifierHints();
    p.identifierWarning->setVisible(m_form.isTaxIdentifierMissing());
    p.identifierWarningText->setText(m_form.taxIdentifierWarning());

    // Bank card.
    const bool swiss = m_form.showsSwissBankFields();
    p.ibanHint->setIBAN(v.iban, m_ibanEditing);
    p.ibanHint->setVisible(!swiss && !p.ibanHint->hintText().isEmpty());
    if (swiss)
        p.ibanHint->hide();
    p.secondAccountChip->setVisible(!m_form.showsSecondAccount());
    p.secondAccountSection->setVisible(m_form.showsSecondAccount());
    p.secondIBANHint->setIBAN(v.secondIBAN, m_secondIBANEditing);
    p.creditorBlock->setVisible(m_form.showsCreditorID());
    p.paymentQRBlock->setVisible(m_form.showsPaymentQRSwitch());
    p.paymentQR->setOn(v.paymentQRCodeEnabled);
    p.swissBlock->setVisible(swiss);
    const QStringList hints = swiss ? BankAccountHints::swissAccountHints(v.iban, v.qrIban) : QStringList();
    if (hints != p.swissHintTexts) {
        p.swissHintTexts = hints;
        while (QLayoutItem* item = p.swissHints->takeAt(0)) {
            if (item->widget())
                item->widget()->deleteLater();
            delete item;
        }
        for (const QString& hint : hints) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(6);
            line->addWidget(
                new SymbolView(QStringLiteral("info.circle"), { TextStyle::Caption }, DesignTokens::secondary()), 0,
                Qt::AlignTop);
            auto* label = new StyledLabel(hint, { TextStyle::Caption }, DesignTokens::secondary());
            wrapText(label);
            line->addWidget(label, 1);
            p.swissHints->addWidget(row);
        }
    }

    // Logo card.
    QImage logo;
    if (v.logoData)
        logo.loadFromData(*v.logoData);
    const bool showsLogo = !logo.isNull();
    p.logoPreview->setVisible(showsLogo);
    p.logoPlaceholder->setVisible(!showsLogo);
    if (showsLogo)
        p.logoPreview->setPixmap(QPixmap::fromImage(
            logo.scaled(QSize(160, 80) * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    p.chooseLogo->setText(text(v.logoData ? "Logo ändern" : "Logo auswählen"));
    p.removeLogo->setVisible(v.logoData.has_value());
    m_refreshing = false;
    const QList<QWidget*> widgetsAfter = m_page->findChildren<QWidget*>();
    bool shownChanged = widgetsAfter != widgetsBefore;
    for (qsizetype index = 0; !shownChanged && index < widgetsAfter.size(); ++index)
        shownChanged = widgetsAfter.at(index)->isHidden() != hiddenBefore.at(index);
    if (shownChanged)
        settleLayouts();
}

void CompanyProfileView::settleLayouts()
{
    // Blocks shown, hidden or rebuilt inside nested containers leave stale sizes cached in the
    // layouts around them. Each container measures again, the innermost first, so that every card
    // has its full height before the page is laid out.
    QList<QWidget*> containers = m_page->findChildren<QWidget*>();
    std::reverse(containers.begin(), containers.end());
    containers.append(m_page);
    for (QWidget* container : std::as_const(containers)) {
        if (QLayout* layout = container->layout(); layout && !container->isHidden()) {
            layout->invalidate();
            layout->activate();
            container->updateGeometry();
        }
    }
}

// ---- Actions -------------------------------------------------------------------------------------

void CompanyProfileView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    loadIfNeeded();
}

void CompanyProfileView::loadIfNeeded()
{
    const CompanyScope current = scope();
    m_profile.update(current, m_context);
    m_form.loadIfNeeded(current, m_profile.profile());
}

CompanyProfile* CompanyProfileView::storedProfile()
{
    // Always the profile of the form's own company, looked up again for it.
    m_profile.update(m_form.scope(), m_context);
    return m_profile.profile();
}

void CompanyProfileView::saveTapped()
{
    if (m_form.isTaxIdentifierMissing()) {
        if (m_taxWarning)
            return;
        auto* alert = new QMessageBox(window());
        alert->setObjectName(QStringLiteral("taxWarningAlert"));
        alert->setIcon(QMessageBox::Warning);
        alert->setText(CompanyProfileForm::taxWarningTitle());
        alert->setInformativeText(m_form.taxWarningMessage());
        QPushButton* saveAnyway = alert->addButton(text("Trotzdem sichern"), QMessageBox::AcceptRole);
        QPushButton* cancel = alert->addButton(text("Abbrechen"), QMessageBox::RejectRole);
        alert->setDefaultButton(cancel);
        alert->setEscapeButton(cancel);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        connect(alert, &QMessageBox::finished, this, [this, alert, saveAnyway] {
            if (alert->clickedButton() == saveAnyway)
                saveProfile();
        });
        m_taxWarning = alert;
        alert->open();
        return;
    }
    saveProfile();
}

void CompanyProfileView::saveProfile()
{
    const Status saved = m_form.save(storedProfile(), m_context, &m_activeCompany);
    if (!saved.ok()) {
        logSaveFailure(saved.error(), text("Aktion"));
        presentSaveFailureAlert(text("Speichern fehlgeschlagen"), CompanyProfileForm::saveFailureMessage(saved.error()));
        return;
    }
    showSavedIndicator();
    Q_EMIT this->saved();
    if (m_options.onSaved)
        m_options.onSaved();
}

void CompanyProfileView::requestCountry(CompanyCountry country)
{
    const CompanyScope current = m_form.scope();
    m_form.requestCountry(country, storedProfile(),
        [this, current] { return !DocumentNumbering::hasNoIssuedDocuments(current, m_context); });
}

void CompanyProfileView::showCountryAlert()
{
    if (m_countryAlert || !m_form.pendingCountry())
        return;
    auto* alert = new QMessageBox(window());
    alert->setObjectName(QStringLiteral("countryChangeAlert"));
    alert->setIcon(QMessageBox::Warning);
    alert->setText(CompanyProfileForm::countryChangeTitle());
    alert->setInformativeText(m_form.countryChangeMessage(*m_form.pendingCountry(), storedProfile()));
    QPushButton* confirm = alert->addButton(text("company.countryChange.confirm"), QMessageBox::AcceptRole);
    QPushButton* cancel = alert->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert, &QMessageBox::finished, this, [this, alert, confirm] {
        if (alert->clickedButton() == confirm)
            m_form.confirmPendingCountry();
        else
            m_form.cancelPendingCountry();
    });
    m_countryAlert = alert;
    alert->open();
}

void CompanyProfileView::importLogo(const QString& path)
{
    Result<QByteArray> converted = LogoConversion::importLogoFile(path);
    if (converted.ok()) {
        m_form.edit([&](Values& values) { values.logoData = *converted; });
        return;
    }
    // The previous logo stays; the alert says why the file was refused.
    if (m_logoFailure)
        m_logoFailure->close();
    auto* alert = new QMessageBox(QMessageBox::Warning, text("Logo nicht übernommen"), converted.error().description(),
        QMessageBox::Ok, window());
    alert->setObjectName(QStringLiteral("logoFailureAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_logoFailure = alert;
    alert->open();
}

void CompanyProfileView::removeLogo()
{
    m_form.edit([](Values& values) { values.logoData.reset(); });
}

void CompanyProfileView::cancelEditing()
{
    if (m_options.onCancel)
        m_options.onCancel();
    else if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->reject();
    else
        // Embedded, leaving means going back to what is stored.
        m_form.reload(storedProfile());
}

void CompanyProfileView::addHeaderWidget(QWidget* widget)
{
    m_header->insertWidget(m_header->indexOf(m_saveButton), widget);
}

void CompanyProfileView::showIdentifierHints()
{
    Parts& p = *m_parts;
    const Values& v = m_form.values();
    const bool swiss = m_form.companyCountry() == CompanyCountry::switzerland;
    p.vatID->setHint(IdentifierChecks::vatIDHint(v.vatID));
    // The Swiss UID is the company number the VAT ID is made of.
    p.taxNumber->setHint(swiss ? IdentifierChecks::vatIDHint(v.taxNumber) : std::nullopt);
    p.postalCode->setHint(IdentifierChecks::postalCodeHint(v.postalCode, m_form.companyCountry().rawValue()));
    const auto hint = [this](const char* name, std::optional<QString> text) {
        if (auto* field = m_page->findChild<ModernTextField*>(QString::fromLatin1(name)))
            field->setHint(text);
    };
    hint("email", IdentifierChecks::emailHint(v.email));
    hint("phone", IdentifierChecks::phoneHint(v.phone));
    hint("bic", IdentifierChecks::bicHint(v.bic));
}

bool CompanyProfileView::marksAnyField() const
{
    if (!ibanHint().isEmpty() || !secondIBANHint().isEmpty() || TypedInputCheck::firstMarked(m_page))
        return true;
    const QList<CaptionedField*> fields = m_page->findChildren<CaptionedField*>();
    return std::any_of(fields.cbegin(), fields.cend(), [](const CaptionedField* field) {
        return !field->isHidden() && !field->hintText().isEmpty();
    });
}

void CompanyProfileView::showSavedIndicator()
{
    // "Gesichert" above a field the form itself marks as wrong would tell the user all is well.
    if (marksAnyField()) {
        m_savedIndicator->hide();
        return;
    }
    placeSavedIndicator();
    m_savedIndicator->show();
    m_savedIndicator->raise();
    // Each save shows the indicator for two seconds from its own moment.
    auto* timer = m_savedIndicator->findChild<QTimer*>(QStringLiteral("hideTimer"));
    if (!timer) {
        timer = new QTimer(m_savedIndicator);
        timer->setObjectName(QStringLiteral("hideTimer"));
        timer->setSingleShot(true);
        timer->setInterval(2000);
        connect(timer, &QTimer::timeout, m_savedIndicator, &QWidget::hide);
    }
    timer->start();
}

void CompanyProfileView::placeSavedIndicator()
{
    m_savedIndicator->adjustSize();
    m_savedIndicator->move((viewport()->width() - m_savedIndicator->width()) / 2, 8);
}

void CompanyProfileView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeSavedIndicator();
    // The narrow window stacks the paired fields and frees the postal code's width.
    const bool compact = event->size().width() < 700;
    const auto direction = compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    m_parts->phoneRow->setDirection(direction);
    m_parts->bicRow->setDirection(direction);
    m_parts->postalCode->setMaximumWidth(compact ? QWIDGETSIZE_MAX : 140);
    if (compact != m_compact) {
        m_compact = compact;
        placeOwnerFields(compact);
    }
    for (CardContainer* card : std::as_const(m_cards))
        card->setCompact(compact);
}

void CompanyProfileView::placeOwnerFields(bool compact)
{
    // One row, aligned at the bottom; narrow: title and first name in a row, the last name below.
    Parts& p = *m_parts;
    for (QWidget* field : { static_cast<QWidget*>(p.ownerTitle), static_cast<QWidget*>(p.ownerFirstName),
             static_cast<QWidget*>(p.ownerLastName) })
        p.ownerRow->removeWidget(field);
    p.ownerRow->addWidget(p.ownerTitle, 0, 0, Qt::AlignBottom);
    p.ownerRow->addWidget(p.ownerFirstName, 0, 1, Qt::AlignBottom);
    if (compact)
        p.ownerRow->addWidget(p.ownerLastName, 1, 0, 1, 2);
    else
        p.ownerRow->addWidget(p.ownerLastName, 0, 2, Qt::AlignBottom);
    p.ownerRow->setColumnStretch(1, 1);
    p.ownerRow->setColumnStretch(2, compact ? 0 : 1);
}

void CompanyProfileView::setIBANEditing(bool editing)
{
    m_ibanEditing = editing;
    refresh();
}

void CompanyProfileView::setSecondIBANEditing(bool editing)
{
    m_secondIBANEditing = editing;
    refresh();
}

bool CompanyProfileView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool editing = event->type() == QEvent::FocusIn;
        if (ModernTextField* iban = textField(QStringLiteral("iban")); iban && watched == iban->lineEdit())
            setIBANEditing(editing);
        else if (ModernTextField* second = textField(QStringLiteral("secondIBAN")); second && watched == second->lineEdit())
            setSecondIBANEditing(editing);
    }
    return QScrollArea::eventFilter(watched, event);
}

// ---- What the form shows -------------------------------------------------------------------------

CardContainer* CompanyProfileView::card(const QString& titleKey) const
{
    return m_cards.value(titleKey);
}

ModernTextField* CompanyProfileView::textField(const QString& name) const
{
    for (const TextBinding& binding : m_bindings) {
        if (binding.field->objectName() == name)
            return binding.field;
    }
    return nullptr;
}

QString CompanyProfileView::availableRatesLine() const
{
    return m_parts->availableRates->text();
}

QStringList CompanyProfileView::customRateRows() const
{
    return m_parts->customRatesBlock->isHidden() ? QStringList() : m_parts->customRateTexts;
}

QStringList CompanyProfileView::swissHints() const
{
    return m_parts->swissBlock->isHidden() ? QStringList() : m_parts->swissHintTexts;
}

QString CompanyProfileView::ibanHint() const
{
    return m_parts->ibanHint->isHidden() ? QString() : m_parts->ibanHint->hintText();
}

QString CompanyProfileView::secondIBANHint() const
{
    return m_parts->secondAccountSection->isHidden() ? QString() : m_parts->secondIBANHint->hintText();
}

QString CompanyProfileView::taxIdentifierWarning() const
{
    return m_parts->identifierWarning->isHidden() ? QString() : m_parts->identifierWarningText->text();
}

bool CompanyProfileView::showsLogoPreview() const
{
    return !m_parts->logoPreview->isHidden();
}

QString CompanyProfileView::logoButtonTitle() const
{
    return m_parts->chooseLogo->text();
}
