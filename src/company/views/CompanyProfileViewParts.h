// The controls of the company profile form that follow its values, shared by the files that build
// the form and the one that keeps it up to date.
#pragma once

#include "company/views/CompanyProfileView.h"
#include "model/IdentifierChecks.h"
#include "tax/TaxRegion.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SelectionBinding.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStringList>

#include <utility>

// The shared check each identifier field of the form is under, by its name; the Swiss UID is checked
// as the VAT ID it is made of.
inline std::optional<IdentifierChecks::Kind> profileFieldCheck(const QString& name)
{
    using IdentifierChecks::Kind;
    static const QList<std::pair<QString, Kind>> checks { { QStringLiteral("postalCode"), Kind::postalCode },
        { QStringLiteral("email"), Kind::email }, { QStringLiteral("phone"), Kind::phone },
        { QStringLiteral("vatID"), Kind::vatID }, { QStringLiteral("taxNumber"), Kind::vatID },
        { QStringLiteral("iban"), Kind::iban }, { QStringLiteral("secondIBAN"), Kind::iban },
        { QStringLiteral("bic"), Kind::bic }, { QStringLiteral("qrIban"), Kind::qrIBAN } };
    for (const auto& [field, kind] : checks) {
        if (field == name)
            return kind;
    }
    return std::nullopt;
}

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
    // The IBAN fields, whose lines beneath name an account that cannot be right.
    ModernTextField* iban = nullptr;
    AddFieldChip* secondAccountChip = nullptr;
    OptionalFieldSection* secondAccountSection = nullptr;
    ModernTextField* secondIBAN = nullptr;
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
