// The company profile form's cards: the company, address, contact, tax, bank and logo cards and the
// rows they rebuild when the values change.
#include "company/views/CompanyProfileView.h"

#include "ui/views/ButtonKeys.h"
#include "company/views/CompanyProfileViewParts.h"
#include "company/views/FormPieces.h"

#include "company/ActiveCompany.h"
#include "company/BankAccountHints.h"
#include "company/LegalForm.h"
#include "company/RegistrationFieldConfig.h"
#include "company/views/CompanyContextLine.h"
#include "company/views/IdentifierHints.h"
#include "company/views/PickerMenuFace.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "numbering/DocumentNumbering.h"
#include "settings/LogoConversion.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardColumns.h"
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
#include "ui/views/WidgetDiscard.h"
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
using FormPieces::column;
using FormPieces::divider;
using FormPieces::wrapText;

// Takes a key and looks it up itself, so callers pass the key and not a translated text. A text
// translated beforehand would be looked up a second time.
StyledLabel* caption(const QString& key)
{
    auto* label = new StyledLabel(LocalizedStrings::text(key), { TextStyle::Caption }, DesignTokens::secondary());
    wrapText(label);
    return label;
}

// A tinted box with a symbol and a text: the info and warning boxes of the form.
RoundedBox* noteBox(const QString& symbol, const QColor& tint, StyledLabel** label)
{
    // Hands the text label back through the out parameter, which must not be null. The label
    // starts empty: callers with a fixed text set it once and drop the pointer, while the tax card
    // keeps its pointer in m_parts because that warning gets its text later.
    auto* box = new RoundedBox(8);
    box->setFill(DesignTokens::withOpacity(tint, 0.06));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    // Aligned to the top, so the symbol stays beside the first line when the text wraps to several
    // lines.
    row->addWidget(new SymbolView(symbol, { TextStyle::Body }, tint), 0, Qt::AlignTop);
    *label = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    wrapText(*label);
    // The stretch of 1 gives the text all the width the symbol leaves, which is the width it wraps
    // to.
    row->addWidget(*label, 1);
    return box;
}

// The six-country flag of a company country, or the gear for the own rates.
QString regionFlag(TaxRegion region)
{
    // The own region has no country behind it, so it is answered before its raw value is read as
    // one. For the other regions this relies on TaxRegion and CompanyCountry using the same raw
    // values; a new region without a matching country needs its own branch here.
    if (region == TaxRegion::custom)
        return QStringLiteral("\u2699\uFE0F");
    return CompanyCountry::fromStored(region.rawValue()).flag();
}

} // namespace

// ---- Building ------------------------------------------------------------------------------------

ModernTextField* CompanyProfileView::bindText(const QString& name, const QString& label, const QString& placeholder,
    const QString& icon, QString Values::* member)
{
    // Ties one text field to one value in both directions: typing goes into the form through the
    // connection below, and the entry in m_bindings records which field belongs to which value, so
    // that the value can be written back. The name serves twice, as the object name and as the key
    // that decides whether an identifier check is attached.
    auto* field = new ModernTextField(label, placeholder, icon);
    field->setObjectName(name);
    if (const std::optional<IdentifierChecks::Kind> kind = profileFieldCheck(name))
        IdentifierHints::prepare(field, *kind);
    // Writing the form's values into the fields changes their text too. The m_refreshing test
    // keeps such a change from being taken for typing and sent back to the form as an edit. The
    // member pointer is captured by copy, since the parameter is gone once this method returns.
    connect(field, &ModernTextField::textChanged, this, [this, member](const QString& typed) {
        if (!m_refreshing)
            m_form.edit([&](Values& values) { values.*member = typed; });
    });
    // The list holds plain pointers and does not own the fields. Code that discards a bound field
    // must take its entry out first, as rebuildRegistrationFields does.
    m_bindings.append({ field, member });
    return field;
}

// Files the card under its untranslated title key, which is also its object name. Keys must differ
// between cards: a second card with the same key would replace the first in m_cards, although both
// would still stand in the column.
CardContainer* CompanyProfileView::addCard(
    QVBoxLayout* column, const QString& titleKey, const QString& icon, QWidget* content)
{
    auto* card = new CardContainer(titleKey, icon, content);
    card->setObjectName(titleKey);
    m_cards.insert(titleKey, card);
    column->addWidget(card);
    return card;
}

// Creates the controls once and without values. Needs m_parts to exist, because the card builders
// store their widgets there. Registration fields, tax mode cards and own rates get only empty
// layouts here, which the rebuild methods fill once the country and the rates are known. Running
// it twice would append each binding a second time.
void CompanyProfileView::build()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("companyProfilePage"));
    auto* centring = new QHBoxLayout(m_page);
    centring->setContentsMargins(24, 24, 24, 24);
    auto* content = new QWidget;
    // Together with the stretches this centres the form in a wide window. The content has stretch
    // 1 and takes the width first, up to 900; what is left goes to the two spacers in equal parts.
    // With 1152 between the margins the content gets 900 and each side 126; below 900 the spacers
    // shrink to nothing.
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
    // Connected to saveTapped and not to saveProfile, so that the button cannot pass by the
    // question about missing identifiers.
    connect(m_saveButton, &SaveToolbarButton::saveRequested, this, &CompanyProfileView::saveTapped);
    m_header->addWidget(m_saveButton);
    stack->addLayout(m_header);

    m_contextLine = new CompanyContextLine(m_activeCompany, std::nullopt);
    m_contextLine->setEnvironmentScope(m_options.scope);
    stack->addWidget(m_contextLine);

    const auto [columns, left, right] = cardColumns();
    m_columns = columns;
    stack->addLayout(columns);

    addCard(left, QStringLiteral("Unternehmen"), QStringLiteral("building.2"), buildCompanyCard());
    addCard(left, QStringLiteral("Adresse"), QStringLiteral("mappin.circle"), buildAddressCard());
    addCard(left, QStringLiteral("Kontakt"), QStringLiteral("envelope"), buildContactCard());

    auto* registration = new QWidget;
    auto* registrationColumn = new QVBoxLayout(registration);
    registrationColumn->setContentsMargins(0, 0, 0, 0);
    registrationColumn->setSpacing(14);
    // The fields have a layout of their own inside the card. rebuildRegistrationFields empties
    // that layout completely, and the warning box beneath it must survive this.
    m_parts->registrationFields = new QVBoxLayout;
    m_parts->registrationFields->setSpacing(14);
    registrationColumn->addLayout(m_parts->registrationFields);
    StyledLabel* kvkText = nullptr;
    auto* kvk = noteBox(QStringLiteral("exclamationmark.triangle"), DesignTokens::orange(), &kvkText);
    // Replaces the 0.06 tint that noteBox has just set with a fainter one, for this box only.
    kvk->setFill(DesignTokens::withOpacity(DesignTokens::orange(), 0.04));
    kvkText->setText(text("einvoice.nl.kvkMissing"));
    // Only the box is kept. Its text never changes after this, so the label pointer can stay
    // local.
    m_parts->kvkWarning = kvk;
    registrationColumn->addWidget(kvk);
    addCard(left, QStringLiteral("registration"), QStringLiteral("building.columns"), registration);

    // These four fields are built once and stay bound for the life of the form, unlike the
    // registration fields, which are replaced with the country.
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
    // Takes up the spare height when the other column is the longer one. Without it the cards of
    // the shorter column would be pulled apart or stretched.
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
    // Comes after the page has its layout and content, as QScrollArea expects, and hands the page
    // over to the scroll area, which deletes it.
    setWidget(m_page);

    // The saved indicator floats above the scrolled page, at its top.
    auto* indicator = new RoundedBox(10, this);
    // A child of the view and not of the page, so it does not move with the scrolled content. No
    // layout holds it either, so its position has to be set by hand, which is what
    // placeSavedIndicator is for.
    indicator->setObjectName(QStringLiteral("savedIndicator"));
    indicator->setFill(DesignTokens::floatingFill(240));
    indicator->setBorder(DesignTokens::border(), 1);
    auto* indicatorRow = new QHBoxLayout(indicator);
    indicatorRow->setContentsMargins(18, 12, 18, 12);
    indicatorRow->setSpacing(8);
    indicatorRow->addWidget(
        new SymbolView(QStringLiteral("checkmark.circle.fill"), { TextStyle::Body }, DesignTokens::brightGreen()));
    indicatorRow->addWidget(
        new StyledLabel(text("Gesichert"), { TextStyle::Body, QFont::Medium }, DesignTokens::primary()));
    // Hidden explicitly, because a child widget that was not hidden appears as soon as its parent
    // is shown.
    indicator->hide();
    m_savedIndicator = indicator;
}

// Builds the blocks for all legal forms and countries at once and hides none of them. Which ones
// are seen depends on the values and is settled by the refresh, so a change of legal form only
// shows or hides widgets and keeps what they hold.
QWidget* CompanyProfileView::buildCompanyCard()
{
    Parts& p = *m_parts;
    auto* card = new QWidget;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(bindText(QStringLiteral("companyName"), QStringLiteral("Firmenname"),
        QStringLiteral("Ihr Firmenname"), QStringLiteral("building.2"), &Values::companyName));

    // The entries are made by this callback and not with the card. It reads the country and the
    // chosen legal form when it runs, so the menu has no list that would have to be rebuilt after
    // a change of country.
    m_legalFormPicker = new PickerMenuFace(QStringLiteral("building.columns"), [this](QMenu& menu) {
        for (const LegalForm& form : LegalForm::forms(m_form.companyCountry())) {
            // "GmbH & Co. KG" shows its ampersand: no character is taken as a mnemonic.
            QAction* action = menu.addAction(QString(form.displayName).replace(QLatin1Char('&'), QStringLiteral("&&")));
            action->setCheckable(true);
            action->setChecked(m_form.values().legalFormID == form.id);
            // The id is copied into the slot, because the entry is chosen long after the loop and
            // its list of forms are gone.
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

    // The grid stays empty until placeOwnerFields fills it. A grid lets the same three fields be
    // put in one row or spread over several without creating them again.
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
    // The call passes only the arrangement, so the grid and the three fields must already be
    // stored in m_parts. Moving it above one of those assignments would leave it with pointers
    // that are not set yet.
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
    // Has no label of its own, since the title of the section around it already names the field.
    furtherColumn->addWidget(bindText(QStringLiteral("furtherManagers"), QString(),
        QStringLiteral("Ida Brenner, Jan Probst"), QStringLiteral("person.2"), &Values::furtherManagers));
    p.boardChairToggle = new ModernToggle(QStringLiteral("boardChair.title"), QStringLiteral("boardChair.subtitle"), {}, false);
    p.boardChairToggle->setObjectName(QStringLiteral("ownerChairsBoard"));
    // A toggle set from the form's values reports a change just as one the user flips does. The
    // guard lets only the latter reach the form; the other toggles and the dropdown of this form
    // use the same pattern.
    connect(p.boardChairToggle, &ModernToggle::isOnChanged, this, [this](bool on) {
        if (!m_refreshing)
            m_form.edit([&](Values& values) { values.ownerChairsBoard = on; });
    });
    furtherColumn->addWidget(p.boardChairToggle);
    p.furtherManagersSection = new OptionalFieldSection(
        QStringLiteral("Weitere Geschäftsführer"), QStringLiteral("furtherManagers.caption"), furtherContent);
    p.furtherManagersSection->setObjectName(QStringLiteral("furtherManagersSection"));
    // Goes straight to the form and does not hide the section here. Whether the section is open
    // belongs to the form's state, which the chip below also sets, and the widgets follow that
    // state.
    connect(p.furtherManagersSection, &OptionalFieldSection::removeRequested, &m_form,
        &CompanyProfileForm::removeFurtherManagers);
    management->addWidget(p.furtherManagersSection);

    // Edits the same value as the field inside the section below: both bind supervisoryBoardChair.
    // They differ in their object names, so each can still be found separately, and a text typed
    // in either one ends up in the same place.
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
    // The section is captured as a pointer when this line runs, so it has to be created before its
    // chip is wired. That is why both sections stand above the chips in this method.
    p.furtherManagersChip->setReveals(this, [section = p.furtherManagersSection] { return section; });
    p.supervisoryBoardChip = new AddFieldChip(QStringLiteral("Aufsichtsrat"));
    p.supervisoryBoardChip->setObjectName(QStringLiteral("supervisoryBoardChip"));
    connect(p.supervisoryBoardChip, &AddFieldChip::clicked, this, [this] { m_form.setShowsSupervisoryBoard(true); });
    p.supervisoryBoardChip->setReveals(this, [section = p.supervisoryBoardSection] { return section; });
    chipRow->addWidget(p.furtherManagersChip);
    chipRow->addWidget(p.supervisoryBoardChip);
    chipRow->addStretch(1);
    // The chips are part of the management block, so hiding the block for other legal forms takes
    // them away together with the sections they open.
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
    // The cap works against the 1 to 2 stretch of this row. With 600 to share, the stretch alone
    // would give 200 and 400; the postal code stops at 140 and the city gets the remaining 460. In
    // a narrow card the cap no longer matters and the plain ratio applies.
    p.postalCode->setMaximumWidth(140);
    // Side by side the boxes stand at one height, whatever room the line beneath one of them keeps.
    place->addWidget(p.postalCode, 1, Qt::AlignTop);
    place->addWidget(
        bindText(QStringLiteral("city"), QStringLiteral("Ort"), QStringLiteral("Berlin"), {}, &Values::city), 2, Qt::AlignTop);
    layout->addLayout(place);

    m_countryPicker = new PickerMenuFace({}, [this](QMenu& menu) {
        for (const CompanyCountry& country : CompanyCountry::allCases()) {
            QAction* action = menu.addAction(
                LocalizedStrings::fill(QStringLiteral("%@ %@"), { country.flag(), country.displayName() }));
            action->setCheckable(true);
            // Compares with the stored raw value and not with companyCountry(). If the stored text
            // matches none of the countries, no entry is ticked.
            action->setChecked(m_form.values().country == country.rawValue());
            // Does not write the value directly as the legal form menu does. A change of country
            // may first need an answer from the user, and requestCountry decides that.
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
    // Kept in m_parts because its direction is changeable: a narrow view can stack the two fields
    // by switching the layout from left-to-right to top-to-bottom, without moving or rebuilding
    // them.
    m_parts->phoneRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_parts->phoneRow->setSpacing(12);
    m_parts->phoneRow->addWidget(bindText(QStringLiteral("phone"), QStringLiteral("Telefon"),
        QStringLiteral("+49 \u2026"), QStringLiteral("phone"), &Values::phone), 0, Qt::AlignTop);
    m_parts->phoneRow->addWidget(bindText(QStringLiteral("website"), QStringLiteral("Website"),
        QStringLiteral("www.musterfirma.de"), QStringLiteral("globe"), &Values::website), 0, Qt::AlignTop);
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

    addRegionChips(layout);

    addCustomRatesBlock(layout);

    layout->addWidget(divider());
    layout->addWidget(caption(QStringLiteral("Besteuerungsart")));
    // Starts with an invalid value, meaning that no mode is chosen yet. It must exist before
    // rebuildTaxModeCards runs, because each card made there is given this one binding; it also
    // outlives those cards, so the connection below is made only once.
    p.taxModeSelection = new SelectionBinding(QVariant(), this);
    connect(p.taxModeSelection, &SelectionBinding::valueChanged, this, [this](const QVariant& value) {
        // An invalid value has to be dropped here, since toInt() would turn it into 0 and the form
        // would receive whichever choice has that number. A valid one holds the enum number that
        // rebuildTaxModeCards put into the card.
        if (!m_refreshing && value.isValid())
            m_form.setTaxModeChoice(TaxModeChoice(static_cast<TaxModeChoice::Value>(value.toInt())));
    });
    // Holds nothing but the mode cards, so that a rebuild can empty it without touching the rest
    // of the tax card.
    p.taxModeCards = new QVBoxLayout;
    p.taxModeCards->setSpacing(8);
    layout->addLayout(p.taxModeCards);

    addCountryTaxOptions(layout);

    layout->addWidget(divider());
    p.taxNumber = bindText(QStringLiteral("taxNumber"), QStringLiteral("Steuernummer"), QString(),
        QStringLiteral("number"), &Values::taxNumber);
    p.vatID = bindText(QStringLiteral("vatID"), QStringLiteral("USt-IdNr."), QString(), QStringLiteral("number.circle"),
        &Values::vatID);
    layout->addWidget(p.taxNumber);
    layout->addWidget(p.vatID);
    // Box and label are both kept: the box to show or hide the warning, the label because its text
    // is set later.
    p.identifierWarning = noteBox(QStringLiteral("exclamationmark.triangle"), DesignTokens::orange(),
        &p.identifierWarningText);
    p.identifierWarning->setObjectName(QStringLiteral("taxIdentifierWarning"));
    // Typing the first identifier takes it away: its room stays, so that the bank card below stays
    // where the pointer expects it.
    QSizePolicy warningPolicy = p.identifierWarning->sizePolicy();
    warningPolicy.setRetainSizeWhenHidden(true);
    // sizePolicy() returned a copy, so the changed flag takes effect only when the policy is set
    // again.
    p.identifierWarning->setSizePolicy(warningPolicy);
    layout->addWidget(p.identifierWarning);
    return card;
}

void CompanyProfileView::addRegionChips(QVBoxLayout* layout)
{
    Parts& p = *m_parts;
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
        // Needs no m_refreshing test: clicked comes from a press and not from setChecked, so
        // ticking the chip of the current region from the values does not write to the form.
        connect(chip, &QPushButton::clicked, this,
            [this, region] { m_form.edit([&](Values& values) { values.taxRegion = region; }); });
        p.regionChips.append({ region, chip });
        // Fills rows of three from the running index: index 4 gives row 1 and column 1, the middle
        // of the second row. A further region simply continues the grid.
        grid->addWidget(chip, index / 3, index % 3);
        ++index;
    }
    layout->addLayout(grid);
    auto* ratesLine = new QHBoxLayout;
    ratesLine->setSpacing(6);
    ratesLine->addWidget(new SymbolView(QStringLiteral("info.circle"), { TextStyle::Caption }, DesignTokens::secondary()));
    // Stays empty here; its text depends on the chosen region and is set when the values are
    // shown.
    p.availableRates = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    p.availableRates->setObjectName(QStringLiteral("availableRates"));
    ratesLine->addWidget(p.availableRates, 1);
    layout->addLayout(ratesLine);
}

void CompanyProfileView::addCustomRatesBlock(QVBoxLayout* layout)
{
    Parts& p = *m_parts;
    // Own rates, only for the own region.
    p.customRatesBlock = new QWidget;
    auto* custom = new QVBoxLayout(p.customRatesBlock);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(8);
    custom->addWidget(divider());
    custom->addWidget(caption(QStringLiteral("Eigene Steuersätze")));
    // A separate layout for the listed rates alone. rebuildCustomRates clears it from the first
    // item to the last, so the input row and its hint must stay outside it.
    p.customRateRows = new QVBoxLayout;
    p.customRateRows->setSpacing(6);
    custom->addLayout(p.customRateRows);
    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    // Not made with bindText, because a rate still being typed is not one of the profile's values.
    // The text goes to setNewCustomRate and becomes part of the rates only through addCustomRate,
    // and the field has no entry in m_bindings.
    p.newCustomRate = new ModernTextField(QString(), QStringLiteral("z. B. 10"), QStringLiteral("percent"));
    p.newCustomRate->setObjectName(QStringLiteral("newCustomRate"));
    connect(p.newCustomRate, &ModernTextField::textChanged, &m_form, &CompanyProfileForm::setNewCustomRate);
    // A text that is no rate says why beneath the box, and adding it says the same.
    const auto add = [this] {
        // refuse() returns true when the typed text cannot be accepted, and then nothing is added.
        // Return and the plus button share this step, so both are checked in the same way.
        if (!TypedInputCheck::refuse(m_parts->customRatesBlock))
            m_form.addCustomRate();
    };
    connect(p.newCustomRate->lineEdit(), &QLineEdit::returnPressed, this, add);
    ButtonKeys::keepReturn(*p.newCustomRate->lineEdit());
    p.addRateButton = new SymbolButton(QStringLiteral("plus.circle.fill"), { TextStyle::Title3 });
    p.addRateButton->setObjectName(QStringLiteral("addCustomRate"));
    p.addRateButton->setColors(DesignTokens::accent(), DesignTokens::accent());
    connect(p.addRateButton, &SymbolButton::clicked, this, add);
    addRow->addWidget(p.newCustomRate, 1);
    addRow->addWidget(p.addRateButton);
    custom->addLayout(addRow);
    // Created before the watch below, which is given this label to show its message in.
    QWidget* rateHint = TypedInputCheck::hintLabel(TypedInputCheck::Expected::percent);
    custom->addWidget(rateHint);
    TypedInputCheck::watch(
        p.newCustomRate->lineEdit(), TypedInputCheck::Expected::percent, AmountInput::percentLimits(), rateHint);
    layout->addWidget(p.customRatesBlock);
}

void CompanyProfileView::addCountryTaxOptions(QVBoxLayout* layout)
{
    Parts& p = *m_parts;
    // The dropdown works with QVariant options, so the natures travel as their enum numbers. Both
    // lambdas below cast the number back, and this holds as long as only numbers taken from
    // OperationNature are put into the list.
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
    // The divider belongs to the block, so when the block is hidden its line goes too and no two
    // dividers end up next to each other. The Luxembourg, creditor, payment code and Swiss blocks
    // are built the same way.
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
    // Installed on the inner line edit, because that is the widget that gets the keyboard focus
    // and its events; the surrounding ModernTextField would not see them. The focus tells whether
    // the IBAN is still being typed and its hint should be lenient.
    iban->lineEdit()->installEventFilter(this);
    layout->addWidget(iban);
    p.iban = iban;
    // Like the phone row, a layout with a changeable direction, kept so that BIC and bank name can
    // be stacked in a narrow view.
    p.bicRow = new QBoxLayout(QBoxLayout::LeftToRight);
    p.bicRow->setSpacing(12);
    p.bicRow->addWidget(
        bindText(QStringLiteral("bic"), QStringLiteral("BIC"), QStringLiteral("COBADEFFXXX"), {}, &Values::bic), 0, Qt::AlignTop);
    p.bicRow->addWidget(bindText(QStringLiteral("bankName"), QStringLiteral("Bankname"), QStringLiteral("Commerzbank"), {},
                            &Values::bankName),
        0, Qt::AlignTop);
    layout->addLayout(p.bicRow);
    layout->addWidget(column({ bindText(QStringLiteral("accountHolder"), QStringLiteral("Kontoinhaber"),
                                   QStringLiteral("Jan Probst"), QStringLiteral("person"), &Values::accountHolder),
                                 caption(QStringLiteral("accountHolder.hint")) },
        6));

    // Created before the section it opens, since it stands above it in the card. Its setReveals
    // call therefore has to wait until the section exists, further down.
    p.secondAccountChip = new AddFieldChip(QStringLiteral("Zweites Bankkonto"));
    p.secondAccountChip->setObjectName(QStringLiteral("secondAccountChip"));
    connect(p.secondAccountChip, &AddFieldChip::clicked, this, [this] { m_form.setShowsSecondAccount(true); });
    auto* chipRow = new QHBoxLayout;
    chipRow->addWidget(p.secondAccountChip);
    chipRow->addStretch(1);
    layout->addLayout(chipRow);
    ModernTextField* secondIBAN = bindText(QStringLiteral("secondIBAN"), QStringLiteral("IBAN"),
        QStringLiteral("DE89 3704 0044 0532 0130 00"), QStringLiteral("creditcard"), &Values::secondIBAN);
    // The view filters the events of both IBAN fields, so the filter has to tell from the watched
    // object which of the two is being edited.
    secondIBAN->lineEdit()->installEventFilter(this);
    p.secondIBAN = secondIBAN;
    p.secondAccountSection = new OptionalFieldSection(QStringLiteral("Zweites Bankkonto"),
        QStringLiteral("secondBankAccount.caption"),
        column({ secondIBAN,
                   bindText(QStringLiteral("secondBankName"), QStringLiteral("Bankname"), QStringLiteral("Commerzbank"),
                       {}, &Values::secondBankName) },
            12));
    p.secondAccountSection->setObjectName(QStringLiteral("secondAccountSection"));
    connect(p.secondAccountSection, &OptionalFieldSection::removeRequested, &m_form,
        &CompanyProfileForm::removeSecondAccount);
    layout->addWidget(p.secondAccountSection);
    // Only possible from here on: the lambda copies the section pointer, and earlier in this
    // method that pointer was not yet set.
    p.secondAccountChip->setReveals(this, [section = p.secondAccountSection] { return section; });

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
    // Starts empty. The number of hints depends on the values, so they have a layout of their own
    // at the end of the block.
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
    // The preview and the placeholder below are both built and both placed in the card, and
    // neither is hidden here. Only one of them fits the state of the form at a time, depending on
    // whether there is a logo.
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
    // Created without a text, because its title depends on whether a logo is already there.
    p.chooseLogo = new QPushButton;
    p.chooseLogo->setObjectName(QStringLiteral("chooseLogo"));
    p.chooseLogo->setCursor(Qt::PointingHandCursor);
    p.chooseLogo->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    connect(p.chooseLogo, &QPushButton::clicked, this, [this] {
        // Allocated on the heap and deleted on closing, because open() returns at once and the
        // dialog outlives this lambda. window() is asked at the click, so the parent is whichever
        // window holds the view then, the settings window or the sheet.
        auto* dialog = new QFileDialog(window(), text("Logo auswählen"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        // Qt reads the file patterns from the brackets of this text. A translation may change the
        // words in front but must keep the bracketed list as it is, or the dialog filters for the
        // wrong files.
        dialog->setNameFilter(text("Logos (*.png *.jpg *.jpeg *.heic *.heif *.svg *.pdf)"));
        FileDialogPlacement::place(*dialog, QStringLiteral("logo"));
        // Emitted only when a file is chosen. Cancelling closes and deletes the dialog without
        // reaching importLogo, so the present logo stays.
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

// Replaces the registration fields when the country differs from the one they were built for, and
// otherwise returns at once. Within one country the fields therefore survive each refresh together
// with their focus and caret.
void CompanyProfileView::rebuildRegistrationFields()
{
    const CompanyCountry country = m_form.companyCountry();
    // The remembered country is an optional without a value at first, which equals no country, so
    // the first call always builds the fields.
    if (m_registrationCountry == country)
        return;
    m_registrationCountry = country;
    QLayout* layout = m_parts->registrationFields;
    // takeAt removes the item from the layout and leaves its deletion to the caller. Deleting a
    // layout item does not delete its widget, so the two are disposed of separately, and the
    // widget is read before the item goes.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Must happen before the field is discarded. An entry left behind would point to a
            // deleted field, and the next pass over m_bindings would use it.
            m_bindings.removeIf([widget](const TextBinding& binding) { return binding.field == widget; });
            WidgetDiscard::later(widget);
        }
        delete item;
    }
    for (const RegistrationFieldConfig& config : RegistrationFieldConfig::fields(country)) {
        // Stays null unless a case below sets it, and it is used without a check after the switch.
        // A new registration field therefore needs a case here as well as an entry in
        // RegistrationFieldConfig.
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
        // The text comes from the form and not from the field that was replaced, so a value both
        // countries ask for is still there after the switch. The typing slot is already connected
        // at this point; m_refreshing is what keeps this text from counting as an edit.
        field->setText(m_form.values().*member);
        m_parts->registrationFields->addWidget(field);
    }
}

void CompanyProfileView::rebuildTaxModeCards()
{
    const CompanyCountry country = m_form.companyCountry();
    // Only the country is compared, so this relies on the choices and their texts depending on the
    // country alone. If they came to depend on another value, that value would have to be part of
    // this test.
    if (m_taxModeCountry == country)
        return;
    m_taxModeCountry = country;
    while (QLayoutItem* item = m_parts->taxModeCards->takeAt(0)) {
        // Uses the widget without a null test, which holds because only cards are ever added to
        // this layout. A spacer or a nested layout would need the test made in
        // rebuildRegistrationFields.
        WidgetDiscard::later(item->widget());
        delete item;
    }
    for (const TaxModeChoice& choice : m_form.taxModeChoices()) {
        // Carries the choice as its enum number, the same number the slot in buildTaxCard casts
        // back to a TaxModeChoice. A choice without a note gets an empty text.
        auto* card = new ModernOptionCard(choice.displayName(country), choice.notePreview(country).value_or(QString()),
            {}, static_cast<int>(TaxModeChoice::Value(choice)), m_parts->taxModeSelection);
        card->setObjectName(QStringLiteral("taxMode-") + choice.rawValue());
        m_parts->taxModeCards->addWidget(card);
    }
}

// Lists the own rates again when they differ from those shown last. Texts and rows are made in one
// pass, so customRateTexts has one entry per row in the same order.
void CompanyProfileView::rebuildCustomRates()
{
    const QList<VATRate>& rates = m_form.values().customVATRates;
    // Before the first call there is no remembered list, and that differs even from an empty one.
    // Afterwards an unchanged list leaves the rows alone.
    if (m_shownCustomRates == rates)
        return;
    // Copies the list, since rates is only a reference to the form's own. Keeping the reference
    // would compare the list with itself next time and never notice a change.
    m_shownCustomRates = rates;
    while (QLayoutItem* item = m_parts->customRateRows->takeAt(0)) {
        // The removal is put off because a click on a row's trash button can lead here: the button
        // that is still sending its signal may sit in the very row being cleared.
        WidgetDiscard::later(item->widget());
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
        // The zero rate gets no trash button and so cannot be removed from this list. With the
        // rates 0 and 10 there are two rows, and only the one for 10 can be deleted.
        if (rate.rate != 0) {
            auto* remove = new SymbolButton(QStringLiteral("trash"), { TextStyle::Body });
            remove->setObjectName(QStringLiteral("removeRate"));
            remove->setColors(DesignTokens::red(), DesignTokens::red());
            // Removes by the rate's value, copied into the slot, and not by its position. The
            // button still means the same rate if the order of the list has changed since the row
            // was made.
            connect(remove, &SymbolButton::clicked, this, [this, value = rate.rate] { m_form.removeCustomRate(value); });
            line->addWidget(remove);
        }
        m_parts->customRateRows->addWidget(row);
    }
}
