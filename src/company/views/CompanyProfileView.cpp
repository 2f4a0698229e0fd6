// The company profile form: its construction, how it follows the values, its actions and what it shows.
#include "company/views/CompanyProfileView.h"
#include "company/views/CompanyProfileViewParts.h"
#include "company/views/ConfirmationAlert.h"
#include "company/views/FormPieces.h"
#include "company/views/IdentifierAlerts.h"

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
#include "ui/AppFontScale.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/FormBanner.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/ReadingOrder.h"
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
using FormPieces::wrapText;

} // namespace

// Keeps the widgets of a scrolling form in step with m_form, which holds the values: its changed
// signal runs refresh, which writes texts, captions, hints and visibility into the widgets.
// Loading begins in showEvent for the company given by scope(); later lookups go through
// storedProfile, which uses the company the form holds. A save passes from saveTapped through the
// identifier and tax checks to saveProfile, partly by way of alert callbacks. The arrangement
// follows the width in fitToWidth. build has to run before the first refresh, which reads the page
// and the widgets in m_parts.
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
    m_storedProfile = new StoredRecordWatch(this);
    // The view is the form's scroll area itself: the band stands over its view, which gives it room.
    m_noticeBand = new FormNoticeBand(*this, 24, 900, this);
    m_noticeBand->standOverForm([this](int height) { setViewportMargins(0, height, 0, 0); });
    connect(m_storedProfile, &StoredRecordWatch::stateChanged, this, &CompanyProfileView::storedProfileChanged);
    // Each load can bring another record, so the watch is set anew every time the form reports
    // one.
    connect(&m_form, &CompanyProfileForm::loaded, this, &CompanyProfileView::watchStoredProfile);
    build();
    // Connected only once build has created the widgets that refresh reads.
    connect(&m_form, &CompanyProfileForm::changed, this, &CompanyProfileView::refresh);
    // The width at which the columns stack grows with the text size, so a new factor can change
    // the arrangement without any resize.
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, [this] { fitToWidth(width()); });
    connect(&m_form, &CompanyProfileForm::hasUnsavedChangesChanged, this,
        &CompanyProfileView::hasUnsavedChangesChanged);
    // The signal is checked against the value, so clearing the pending country opens no alert.
    connect(&m_form, &CompanyProfileForm::pendingCountryChanged, this, [this] {
        if (m_form.pendingCountry())
            showCountryAlert();
    });
    if (!m_options.scope) {
        // The settings window works in the active company; another company is loaded afresh.
        connect(&m_activeCompany, &ActiveCompany::scopeChanged, this, [this] {
            // The active company deleted elsewhere: the input for it stays until the user discards it.
            if (m_form.isLoaded() && !(m_form.hasUnsavedChanges() && m_storedProfile->isDeletedElsewhere()))
                loadIfNeeded();
        });
    }
    refresh();
}

CompanyProfileView::~CompanyProfileView() = default;

// A scope given in the options is fixed; without one the result moves with the active company. It
// can therefore differ from m_form.scope(), which names the company the input belongs to until
// another one is loaded. Work on the current input has to use the form's scope.
CompanyScope CompanyProfileView::scope() const
{
    return m_options.scope ? *m_options.scope : m_activeCompany.scope();
}

// ---- Following the values ------------------------------------------------------------------------

namespace {

// The examples in the empty contact and bank fields follow the company's country.
void showCountryExamples(QWidget& page, const CompanyCountry& country)
{
    struct Examples {
        const char* email;
        const char* phone;
        const char* website;
        const char* iban;
        const char* bic;
        const char* bankName;
    };
    static const QHash<CompanyCountry::Value, Examples> examples {
        { CompanyCountry::germany,
            { "info@musterfirma.de", "+49 \u2026", "www.musterfirma.de", "DE89 3704 0044 0532 0130 00", "COBADEFFXXX",
                "Commerzbank" } },
        { CompanyCountry::austria,
            { "info@musterfirma.at", "+43 \u2026", "www.musterfirma.at", "AT61 1904 3002 3457 3201", "BKAUATWWXXX",
                "Bank Austria" } },
        { CompanyCountry::switzerland,
            { "info@musterfirma.ch", "+41 \u2026", "www.musterfirma.ch", "CH93 0076 2011 6238 5295 7", "UBSWCHZH80A",
                "UBS" } },
        { CompanyCountry::france,
            { "info@musterfirma.fr", "+33 \u2026", "www.musterfirma.fr", "FR76 3000 6000 0112 3456 7890 189", "BNPAFRPPXXX",
                "BNP Paribas" } },
        { CompanyCountry::luxembourg,
            { "info@musterfirma.lu", "+352 \u2026", "www.musterfirma.lu", "LU28 0019 4006 4475 0000", "BCEELULLXXX",
                "Spuerkeess" } },
        { CompanyCountry::netherlands,
            { "info@musterfirma.nl", "+31 \u2026", "www.musterfirma.nl", "NL91 ABNA 0417 1643 00", "ABNANL2AXXX",
                "ABN AMRO" } },
    };
    // A country without a row of its own gets the German examples.
    const Examples shown = examples.value(country, examples.value(CompanyCountry::germany));
    // The names are the object names of the fields. A name that matches no field is skipped
    // silently, so renaming a field means changing it here as well. Both accounts share the same
    // IBAN and bank examples.
    const std::pair<const char*, const char*> fields[] = { { "email", shown.email }, { "phone", shown.phone },
        { "website", shown.website }, { "iban", shown.iban }, { "secondIBAN", shown.iban }, { "bic", shown.bic },
        { "bankName", shown.bankName }, { "secondBankName", shown.bankName } };
    for (const auto& [name, example] : fields) {
        if (auto* field = page.findChild<ModernTextField*>(QString::fromLatin1(name)))
            field->lineEdit()->setPlaceholderText(QString::fromUtf8(example));
    }
    // The address examples are the client form's.
    for (const char* name : { "street", "postalCode", "city" }) {
        // The text key is put together from the field's name, so "street" reads
        // "placeholder.street" in the country's own wording.
        if (auto* field = page.findChild<ModernTextField*>(QString::fromLatin1(name)))
            field->lineEdit()->setPlaceholderText(
                country.localizedText(QStringLiteral("placeholder.") + QString::fromLatin1(name)));
    }
}

} // namespace

// Writes the complete state of the form into the widgets, whatever has changed, with m_refreshing
// set while it does so. The flag is cleared before the layouts are measured.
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
    // An invalid QVariant stands for no choice made yet, so no card is selected.
    p.taxModeSelection->setValue(choice ? QVariant(static_cast<int>(TaxModeChoice::Value(*choice))) : QVariant());
    rebuildRegistrationFields();
    rebuildTaxModeCards();
    rebuildCustomRates();
    // Each binding pairs a field with a pointer to a member of Values, so one loop fills all the
    // bound text fields.
    for (const TextBinding& binding : std::as_const(m_bindings))
        binding.field->setText(v.*binding.member);

    refreshCompanyCard(country);

    // Address card.
    m_countryPicker->setChoice(country.flag(), country.displayName(), false);

    refreshTaxCard(country);
    refreshBankCard();
    refreshLogoCard();
    showCountryExamples(*m_page, country);
    m_refreshing = false;
    const QList<QWidget*> widgetsAfter = m_page->findChildren<QWidget*>();
    // Rows that were rebuilt show up as different pointers in the list. Only when both lists are
    // equal does an index mean the same widget in each, and only then are the hidden flags
    // compared.
    bool shownChanged = widgetsAfter != widgetsBefore;
    for (qsizetype index = 0; !shownChanged && index < widgetsAfter.size(); ++index)
        shownChanged = widgetsAfter.at(index)->isHidden() != hiddenBefore.at(index);
    if (shownChanged)
        settleLayouts();
}

void CompanyProfileView::refreshCompanyCard(const CompanyCountry& country)
{
    Parts& p = *m_parts;
    const Values& v = m_form.values();
    // The form is looked up by its ID together with the country, so an ID unknown in that country
    // shows the prompt "Auswählen" instead of a name.
    const std::optional<LegalForm> form = LegalForm::find(v.legalFormID, country);
    m_legalFormPicker->setChoice({}, form ? form->displayName : text("Auswählen"), !form);
    p.legalFormCustom->setVisible(v.legalFormID == QLatin1String("sonstige"));
    const QString role = m_form.representativeLabel();
    p.ownerFirstName->caption()->setText(text("Vorname") + QLatin1Char(' ') + role);
    p.ownerLastName->caption()->setText(text("Nachname") + QLatin1Char(' ') + role);
    const std::optional<ManagementKind> kind = m_form.managementKind();
    p.managementBlock->setVisible(kind.has_value());
    // Without a management kind the whole block is hidden, and the widgets inside keep their last
    // state until a kind exists again.
    if (kind) {
        const bool board = *kind == ManagementKind::executiveBoard;
        // For an executive board the board counts as shown from the start: its chair widgets are
        // there, the optional section stays hidden and its chip is not offered.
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
        // The row of chips goes once neither chip is left in it. An executive board with further
        // managers open hides it; with further managers still closed, the row stays for that one
        // chip.
        p.chips->setVisible(!(m_form.showsFurtherManagers() && boardShown));
        p.furtherManagersChip->setVisible(!m_form.showsFurtherManagers());
        p.supervisoryBoardChip->setVisible(!boardShown);
    }
    // The cards are looked up by key and used directly, so both keys read in this method must be
    // in m_cards before the first refresh.
    CardContainer* registration = m_cards.value(QStringLiteral("registration"));
    registration->setVisible(m_form.showsRegistrationCard());
    registration->title()->setText(m_form.registrationCardTitle());
    p.kvkWarning->setVisible(m_form.showsKvKWarning());
    m_cards.value(QStringLiteral("Komplementärin"))->setVisible(m_form.showsGeneralPartnerCard());
}

void CompanyProfileView::refreshTaxCard(const CompanyCountry& country)
{
    Parts& p = *m_parts;
    const Values& v = m_form.values();
    for (const auto& [region, chip] : std::as_const(p.regionChips)) {
        const bool selected = region == v.taxRegion;
        chip->setChecked(selected);
        const QColor accent = DesignTokens::accent();
        // Each arg call replaces every occurrence of the lowest numbered marker still left. The
        // colour name therefore fills both %1 places, and the next three calls supply red, green
        // and blue, so their order has to stay as it is.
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
    // Only an empty input disables the button; whether the text is a usable rate is not decided
    // here.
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
        { CompanyCountry::france, { "1234567890123", "FR40303265045" } },
        { CompanyCountry::luxembourg, { "20192400123", "LU12345613" } },
        { CompanyCountry::netherlands, { "", "NL123456789B13" } },
    };
    // A country missing from the table yields two null pointers, which fromUtf8 turns into empty
    // strings. The previous country's examples are then cleared rather than left standing.
    const auto [taxPlaceholder, vatPlaceholder] = placeholders.value(country);
    p.taxNumber->lineEdit()->setPlaceholderText(QString::fromUtf8(taxPlaceholder));
    p.vatID->lineEdit()->setPlaceholderText(QString::fromUtf8(vatPlaceholder));
    showIdentifierHints();
    p.identifierWarning->setVisible(m_form.isTaxIdentifierMissing());
    // The text is written even while the block is hidden, so taxIdentifierWarning() looks at the
    // block before it returns the text.
    p.identifierWarningText->setText(m_form.taxIdentifierWarning());
}

void CompanyProfileView::refreshBankCard()
{
    Parts& p = *m_parts;
    const Values& v = m_form.values();
    const bool swiss = m_form.showsSwissBankFields();
    // Each IBAN is judged leniently while it is being typed, strictly once its field is left.
    IdentifierHints::show(p.iban, IdentifierChecks::Kind::iban, BankAccountHints::validateIBAN(v.iban, m_ibanEditing));
    // Chip and section exclude each other: opening the second account replaces the chip that
    // offers it.
    p.secondAccountChip->setVisible(!m_form.showsSecondAccount());
    p.secondAccountSection->setVisible(m_form.showsSecondAccount());
    IdentifierHints::show(
        p.secondIBAN, IdentifierChecks::Kind::iban, BankAccountHints::validateIBAN(v.secondIBAN, m_secondIBANEditing));
    p.creditorBlock->setVisible(m_form.showsCreditorID());
    p.paymentQRBlock->setVisible(m_form.showsPaymentQRSwitch());
    p.paymentQR->setOn(v.paymentQRCodeEnabled);
    p.swissBlock->setVisible(swiss);
    // Hints are taken out of this list by comparing their text, so the checks that supply the same
    // hint must word it identically.
    QStringList hints = swiss ? BankAccountHints::swissAccountHints(v.iban, v.qrIban) : QStringList();
    // What is wrong with the QR-IBAN or the IBAN itself stands beneath its own field.
    if (const std::optional<QString> qrHint = IdentifierChecks::qrIBANHint(v.qrIban))
        hints.removeAll(*qrHint);
    // Reads the mark that IdentifierHints::show set on the IBAN field earlier in this method, so
    // that call has to stay ahead of this test.
    if (p.iban->hintKind())
        hints.removeAll(LocalizedStrings::text(QStringLiteral("swissQR.hint.ibanInvalid")));
    // refresh runs on every change of the form, so the rows are replaced only when the texts
    // differ. New rows would otherwise count as changed widgets each time and have all layouts
    // measured again.
    if (hints != p.swissHintTexts) {
        p.swissHintTexts = hints;
        // takeAt hands over the layout item but leaves its widget with the parent, so the two are
        // disposed of separately. The loop ends when the layout is empty and takeAt returns null.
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
}

void CompanyProfileView::refreshLogoCard()
{
    Parts& p = *m_parts;
    const Values& v = m_form.values();
    QImage logo;
    if (v.logoData)
        logo.loadFromData(*v.logoData);
    // Data that cannot be read as an image leaves the logo null and brings up the placeholder. The
    // button title and the remove button go by the stored data instead, so such a logo can still
    // be replaced or removed.
    const bool showsLogo = !logo.isNull();
    p.logoPreview->setVisible(showsLogo);
    p.logoPlaceholder->setVisible(!showsLogo);
    if (showsLogo)
        p.logoPreview->setPixmap(QPixmap::fromImage(
            logo.scaled(QSize(160, 80) * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    p.chooseLogo->setText(text(v.logoData ? "Logo ändern" : "Logo auswählen"));
    p.removeLogo->setVisible(v.logoData.has_value());
}

void CompanyProfileView::settleLayouts()
{
    // Blocks shown, hidden or rebuilt inside nested containers leave stale sizes cached in the
    // layouts around them. Each container measures again, the innermost first, so that every card
    // has its full height before the page is laid out.
    QList<QWidget*> containers = m_page->findChildren<QWidget*>();
    // findChildren lists a parent before its children, so the reversed list has the children
    // first. For a page holding a card that holds a row, the order becomes row, card and finally
    // the page, which is not among its own children and is appended.
    std::reverse(containers.begin(), containers.end());
    containers.append(m_page);
    for (QWidget* container : std::as_const(containers)) {
        if (QLayout* layout = container->layout(); layout && !container->isHidden()) {
            // invalidate drops the cached sizes, activate lays out at once instead of with a later
            // event, and updateGeometry tells the parent, whose turn comes later in the list.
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
    // Comes after loading, because only the loaded values tell whether the identifier is missing.
    // The exchange uses the option up on the first show, even if nothing is missing then, so
    // showing the view again does not move the caret.
    if (std::exchange(m_options.startsAtMissingTaxIdentifier, false) && m_form.isTaxIdentifierMissing())
        revealTaxIdentifier();
}

void CompanyProfileView::loadIfNeeded()
{
    // Read once, so the lookup and the form are given the same company.
    const CompanyScope current = scope();
    m_profile.update(current, m_context);
    m_form.loadIfNeeded(current, m_profile.profile());
}

// Returns null when the form's company has no stored profile; leaveEditor takes that as the sign
// that the company is gone.
CompanyProfile* CompanyProfileView::storedProfile()
{
    // Always the profile of the form's own company, looked up again for it.
    m_profile.update(m_form.scope(), m_context);
    return m_profile.profile();
}

// The checks run in a fixed order. Refused findings end the attempt, a missing tax identifier
// asks, and after that unusual findings ask. A form with the last two problems therefore shows two
// alerts one after the other, and is saved only if both are answered with "Trotzdem sichern".
void CompanyProfileView::saveTapped()
{
    // An account or number no other form would keep is not saved here either.
    const QList<IdentifierChecks::Finding> refused = IdentifierChecks::refusing(m_form.identifierFindings());
    if (!refused.isEmpty()) {
        // The same member holds the refusal and the later confirmation, so a repeated tap neither
        // stacks a second alert nor opens one kind over the other.
        if (m_identifierAlert)
            return;
        m_identifierAlert = IdentifierAlerts::openRefusal(refused, window());
        return;
    }
    if (m_form.isTaxIdentifierMissing()) {
        if (m_taxWarning)
            return;
        ConfirmationAlert alert;
        alert.objectName = QStringLiteral("taxWarningAlert");
        alert.text = CompanyProfileForm::taxWarningTitle();
        alert.informativeText = m_form.taxWarningMessage();
        alert.confirmTitle = text("Trotzdem sichern");
        alert.safeTitle = text("onboarding.taxID.fillIn");
        // The alert does not block: saveTapped returns right away, and the save goes on from this
        // callback, where false means the user wants to fill the identifier in.
        m_taxWarning = alert.open(window(), this, [this](bool saveAnyway) {
            if (saveAnyway)
                confirmIdentifiersThenSave();
            else
                revealTaxIdentifier();
        });
        return;
    }
    confirmIdentifiersThenSave();
}

void CompanyProfileView::revealTaxIdentifier()
{
    // The user chose to fill it in: the caret goes where the identifier is typed, not back to where the
    // save was asked for. Once the alert has given the window back its focus.
    const Parts& p = *m_parts;
    // Leads to the tax number when that field is on screen and the country is not the Netherlands,
    // in all other cases to the VAT ID.
    ModernTextField* field
        = p.taxNumber->isVisible() && m_form.companyCountry() != CompanyCountry::netherlands ? p.taxNumber : p.vatID;
    // The field is also the timer's context, so the call is dropped if the field is destroyed
    // before the event loop gets to it.
    QTimer::singleShot(0, field, [field] { ReadingOrder::focusRevealing(field->lineEdit(), field, Qt::OtherFocusReason); });
}

void CompanyProfileView::confirmIdentifiersThenSave()
{
    const QList<IdentifierChecks::Finding> unusual = m_form.unconfirmedFindings();
    if (unusual.isEmpty()) {
        saveProfile();
        return;
    }
    if (m_identifierAlert)
        return;
    m_identifierAlert
        = IdentifierAlerts::openConfirmation(unusual, text("Trotzdem sichern"), window(), this, [this](bool keep) {
              // Declining saves nothing and leaves the input as it is.
              if (!keep)
                  return;
              // Has to come before the save: it records the user's answer for the findings that
              // unconfirmedFindings reported.
              m_form.confirmFindings();
              saveProfile();
          });
}

void CompanyProfileView::saveProfile()
{
    // The lambda limits the life of the guard to the save itself. It is gone before the profile is
    // watched again and before an alert or a callback runs, so later changes are not taken for
    // this form's own.
    const Status saved = [this] {
        const StoredRecordWatch::OwnSave own(*m_storedProfile);
        return m_form.save(storedProfile(), m_context, &m_activeCompany);
    }();
    // Saved over whatever changed elsewhere: from here on the profile is as this form left it.
    if (saved.ok())
        watchStoredProfile();
    // After a failure neither the signal nor onSaved is sent, so the caller does not treat the
    // input as stored.
    if (!saved.ok()) {
        logSaveFailure(saved.error(), text("Aktion"));
        presentSaveFailureAlert(text("Speichern fehlgeschlagen"), CompanyProfileForm::saveFailureMessage(saved.error()));
        return;
    }
    showSavedIndicator();
    // The local variable `saved` hides the signal of the same name, so the signal has to be
    // reached through `this`.
    Q_EMIT this->saved();
    if (m_options.onSaved)
        m_options.onSaved();
}

void CompanyProfileView::requestCountry(CompanyCountry country)
{
    const CompanyScope current = m_form.scope();
    // The question whether documents have been issued is passed as a function, so it is asked only
    // if the form calls it. It returns true when there are some, hence the negation. The scope is
    // captured by copy and stays that of the company the request was made for.
    m_form.requestCountry(country, storedProfile(),
        [this, current] { return !DocumentNumbering::hasNoIssuedDocuments(current, m_context); });
}

void CompanyProfileView::showCountryAlert()
{
    // One alert at a time: while it is open, another signal about the pending country does not
    // open a second one.
    if (m_countryAlert || !m_form.pendingCountry())
        return;
    ConfirmationAlert alert;
    alert.objectName = QStringLiteral("countryChangeAlert");
    alert.text = CompanyProfileForm::countryChangeTitle();
    alert.informativeText = m_form.countryChangeMessage(*m_form.pendingCountry(), storedProfile());
    alert.confirmTitle = text("company.countryChange.confirm");
    // Either answer settles the pending country. If neither call were made, the request would stay
    // open in the form after the alert is gone.
    m_countryAlert = alert.open(window(), this, [this](bool confirmed) {
        if (confirmed)
            m_form.confirmPendingCountry();
        else
            m_form.cancelPendingCountry();
    });
}

void CompanyProfileView::importLogo(const QString& path)
{
    Result<QByteArray> converted = LogoConversion::importLogoFile(path);
    if (converted.ok()) {
        // What is kept is the converted image, not the file's own bytes, and it goes only into the
        // form's values. The stored profile changes with the next save.
        m_form.edit([&](Values& values) { values.logoData = *converted; });
        return;
    }
    // The previous logo stays; the alert says why the file was refused.
    if (m_logoFailure)
        m_logoFailure->close();
    auto* alert = new HouseAlert(QMessageBox::Warning, text("Logo nicht übernommen"), converted.error().description(),
        QMessageBox::Ok, window());
    alert->setObjectName(QStringLiteral("logoFailureAlert"));
    // Closing the alert also deletes it. m_logoFailure holds the open one, so a second failed
    // import closes it first instead of adding another on top.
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
    // The first way that applies is the only one taken. With an onCancel the caller decides
    // everything, and this method leaves the input untouched.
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
    // The save button's position is looked up on each call, so widgets line up before it in the
    // order they were added: first A, then B gives A, B and the save button.
    m_header->insertWidget(m_header->indexOf(m_saveButton), widget);
}

void CompanyProfileView::showIdentifierHints()
{
    // The form lists the fields its country checks; the IBANs follow their typing in the bank card.
    const QList<IdentifierChecks::Field> checked = m_form.identifierFields();
    for (const TextBinding& binding : std::as_const(m_bindings)) {
        const QString name = binding.field->objectName();
        const std::optional<IdentifierChecks::Kind> kind = profileFieldCheck(name);
        if (!kind || *kind == IdentifierChecks::Kind::iban)
            continue;
        const auto found = std::find_if(checked.cbegin(), checked.cend(),
            [&name](const IdentifierChecks::Field& field) { return field.name == name; });
        // A field the current country does not check is given no hint, which also clears one left
        // over from the country chosen before.
        IdentifierHints::show(binding.field, *kind,
            found == checked.cend() ? std::nullopt : IdentifierChecks::hint(*found));
    }
}

bool CompanyProfileView::marksAnyField() const
{
    if (!ibanHint().isEmpty() || !secondIBANHint().isEmpty() || TypedInputCheck::firstMarked(m_page))
        return true;
    const QList<CaptionedField*> fields = m_page->findChildren<CaptionedField*>();
    // A hidden field is passed over, since the user could not see its mark.
    return std::any_of(fields.cbegin(), fields.cend(), [](const CaptionedField* field) {
        return !field->isHidden() && !field->hintText().isEmpty();
    });
}

void CompanyProfileView::showSavedIndicator()
{
    // "Gesichert" above a field the form itself marks as wrong would tell the user all is well.
    if (marksAnyField()) {
        // An indicator from an earlier save may still be showing, so it is taken down and not
        // merely left unopened.
        m_savedIndicator->hide();
        return;
    }
    // Placed before it is shown, so it does not appear at an old position first; raising it puts
    // it above the page.
    placeSavedIndicator();
    m_savedIndicator->show();
    m_savedIndicator->raise();
    // Each save shows the indicator for two seconds from its own moment.
    auto* timer = m_savedIndicator->findChild<QTimer*>(QStringLiteral("hideTimer"));
    // The timer is created with the first indicator and found again by its name, so later saves
    // share it.
    if (!timer) {
        timer = new QTimer(m_savedIndicator);
        timer->setObjectName(QStringLiteral("hideTimer"));
        timer->setSingleShot(true);
        timer->setInterval(2000);
        connect(timer, &QTimer::timeout, m_savedIndicator, &QWidget::hide);
    }
    // Starting a running timer begins its interval again: with saves at 0 and 1.5 seconds the
    // indicator goes at 3.5 seconds.
    timer->start();
}

void CompanyProfileView::placeSavedIndicator()
{
    m_savedIndicator->adjustSize();
    // Centred in the viewport, 8 pixels below its top: 800 wide with an indicator of 200 gives x =
    // 300.
    m_savedIndicator->move((viewport()->width() - m_savedIndicator->width()) / 2, 8);
}

namespace {
// The width at the standard text size; fitToWidth multiplies it by the font factor. At a factor of
// 1.5 the limit is 1350, so a view 1000 wide stacks its columns then, though it does not at factor
// 1.
constexpr int stackedColumnsWidth = 900;
} // namespace

void CompanyProfileView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The viewport already has its new geometry when this handler runs, so the indicator can be
    // centred at once.
    placeSavedIndicator();
    fitToWidth(event->size().width());
}

// Two limits work together. At factor 1, a width of 1000 puts the cards side by side, with phone
// and website one above the other. At 800 the cards are stacked and that pair stands in one row,
// and at 600 the paired fields are stacked as well.
void CompanyProfileView::fitToWidth(int width)
{
    // The narrow window stacks the paired fields and frees the postal code's width.
    const bool compact = width < 700;
    const auto direction = compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Side by side the cards need about 900: the tax card's three region chips beside the
    // company card's fields. Larger text needs more, or the tax card's wrapped option texts are
    // squeezed below their lines.
    const bool columnsStacked = width < int(stackedColumnsWidth * AppFontScale::shared().factor());
    if (m_columns)
        m_columns->setDirection(columnsStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // In a half-width column phone and website each need the whole width for their prompts.
    m_parts->phoneRow->setDirection(columnsStacked ? direction : QBoxLayout::TopToBottom);
    m_parts->bicRow->setDirection(direction);
    // QWIDGETSIZE_MAX is Qt's value for no upper limit, so it undoes the 140 set at wider sizes.
    m_parts->postalCode->setMaximumWidth(compact ? QWIDGETSIZE_MAX : 140);
    // The grid is rearranged only when the limit is crossed, not at every step of a resize.
    // m_compact must therefore always describe the arrangement the grid has now.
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
    // The fields are taken out before they go back in, because the last name changes its cell and
    // its span. Removing a field that is not in the grid yet does nothing.
    for (QWidget* field : { static_cast<QWidget*>(p.ownerTitle), static_cast<QWidget*>(p.ownerFirstName),
             static_cast<QWidget*>(p.ownerLastName) })
        p.ownerRow->removeWidget(field);
    p.ownerRow->addWidget(p.ownerTitle, 0, 0, Qt::AlignBottom);
    p.ownerRow->addWidget(p.ownerFirstName, 0, 1, Qt::AlignBottom);
    if (compact)
        p.ownerRow->addWidget(p.ownerLastName, 1, 0, 1, 2);
    else
        p.ownerRow->addWidget(p.ownerLastName, 0, 2, Qt::AlignBottom);
    // A grid keeps a column's stretch once it is set. The third column is empty in the narrow
    // form, so its stretch is put back to 0 and the first name's column takes the free width.
    p.ownerRow->setColumnStretch(1, 1);
    p.ownerRow->setColumnStretch(2, compact ? 0 : 1);
}

// Entering or leaving the field changes no value, so the form sends no signal; refresh is called
// directly to judge the same IBAN by the other measure.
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
        // The filter sees the inner line edit, not the field around it, so the fields are looked
        // up by name and their line edits compared. A lookup that finds nothing simply does not
        // match.
        if (ModernTextField* iban = textField(QStringLiteral("iban")); iban && watched == iban->lineEdit())
            setIBANEditing(editing);
        else if (ModernTextField* second = textField(QStringLiteral("secondIBAN")); second && watched == second->lineEdit())
            setSecondIBANEditing(editing);
    }
    // The focus events are only observed, never swallowed. The base class has to get every event
    // too, as QScrollArea uses this same filter to follow the size of its page.
    return QScrollArea::eventFilter(watched, event);
}

// ---- What the form shows -------------------------------------------------------------------------

CardContainer* CompanyProfileView::card(const QString& titleKey) const
{
    // An unknown key gives null, and so does textField below for an unknown name; callers have to
    // expect that.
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
    // The texts remain in m_parts while the block is hidden, so its hidden flag decides whether
    // there are rows to report. swissHints works the same way.
    return m_parts->customRatesBlock->isHidden() ? QStringList() : m_parts->customRateTexts;
}

QStringList CompanyProfileView::swissHints() const
{
    return m_parts->swissBlock->isHidden() ? QStringList() : m_parts->swissHintTexts;
}

QString CompanyProfileView::ibanHint() const
{
    return m_parts->iban->hintText();
}

QString CompanyProfileView::secondIBANHint() const
{
    // refreshBankCard judges the second IBAN even while its section is hidden, so a hint may exist
    // that nobody sees; it is reported as empty.
    return m_parts->secondAccountSection->isHidden() ? QString() : m_parts->secondIBAN->hintText();
}

QString CompanyProfileView::taxIdentifierWarning() const
{
    return m_parts->identifierWarning->isHidden() ? QString() : m_parts->identifierWarningText->text();
}

bool CompanyProfileView::showsLogoPreview() const
{
    // Goes by the preview's own hidden flag, so the answer is right even before the view has been
    // on screen.
    return !m_parts->logoPreview->isHidden();
}

QString CompanyProfileView::logoButtonTitle() const
{
    return m_parts->chooseLogo->text();
}
