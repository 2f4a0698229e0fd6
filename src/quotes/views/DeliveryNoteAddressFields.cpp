// The delivery address fields.
#include "quotes/views/DeliveryNoteAddressFields.h"

#include "company/views/IdentifierHints.h"
#include "tax/CountryNameNormalizer.h"
#include "ui/views/CountryPickerField.h"
#include "ui/views/ModernTextField.h"

#include <QGridLayout>

// Lays out the address fields in a grid and turns edits in them into one addressChanged() signal.
// Each edit also rechecks the postal code against the chosen country. address() reads the controls
// directly, so they are the only store of the value, and setAddress() fills them with the signal
// held back until the last one is set.
DeliveryNoteAddressFields::DeliveryNoteAddressFields(const QString& home, QWidget* parent)
    : QWidget(parent)
{
    m_name = new ModernTextField(QStringLiteral("Name / Firma"), QStringLiteral("Baustelle Müller"));
    m_street = new ModernTextField(QStringLiteral("Straße"), QStringLiteral("Lindenweg 4"));
    m_additional = new ModernTextField(QStringLiteral("Adresszusatz"), QStringLiteral("Halle 2 (optional)"));
    m_postalCode = new ModernTextField(QStringLiteral("PLZ"), QStringLiteral("80331"));
    m_city = new ModernTextField(QStringLiteral("Ort"), QStringLiteral("München"));
    m_country = new CountryPickerField(QStringLiteral("Land"), QString(), home);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(m_name, 0, 0, 1, 3);
    grid->addWidget(m_street, 1, 0, 1, 3);
    grid->addWidget(m_additional, 2, 0, 1, 3);
    IdentifierHints::prepare(m_postalCode, IdentifierChecks::Kind::postalCode);
    grid->addWidget(m_postalCode, 3, 0, Qt::AlignTop);
    grid->addWidget(m_city, 3, 1, 1, 2, Qt::AlignTop);
    grid->addWidget(m_country, 4, 0, 1, 3);
    // Stretch 1:2:1 gives the postal code a quarter and the town the rest. With 400 pixels left
    // after the gaps, the postal code gets 100 and the town 200 + 12 + 100 = 312, if the minimum
    // widths allow it.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    const auto changed = [this] {
        // Checked as every form checks a postal code, by the delivery country.
        const QString country = m_country->country();
        // A country that yields no ISO code is passed on as it was entered.
        IdentifierHints::show(m_postalCode, IdentifierChecks::Kind::postalCode,
            IdentifierChecks::postalCodeHint(m_postalCode->text(), CountryNameNormalizer::isoCode(country).value_or(country)));
        if (!m_setting)
            Q_EMIT addressChanged();
    };
    for (ModernTextField* field : { m_name, m_street, m_additional, m_postalCode, m_city })
        connect(field, &ModernTextField::textChanged, this, changed);
    // A new country can make the same postal code right or wrong, so it runs the same check.
    connect(m_country, &CountryPickerField::countryChanged, this, changed);
}

DeliveryAddress DeliveryNoteAddressFields::address() const
{
    return { m_name->text(), m_street->text(), m_additional->text(), m_postalCode->text(), m_city->text(),
        m_country->country() };
}

void DeliveryNoteAddressFields::setAddress(const DeliveryAddress& address)
{
    // Without this flag a listener calling address() after the first setter would get the new name
    // with the old street.
    m_setting = true;
    m_name->setText(address.name);
    m_street->setText(address.street);
    m_additional->setText(address.additionalLine);
    m_postalCode->setText(address.postalCode);
    m_city->setText(address.city);
    m_country->setCountry(address.country);
    m_setting = false;
    // Sent once for the whole address, even when no field changed, so a listener that writes back
    // needs its own guard.
    Q_EMIT addressChanged();
}
