// The delivery address fields.
#include "invoices/editor_views/DeliveryAddressFields.h"

#include "company/views/IdentifierHints.h"
#include "model/Client.h"
#include "tax/CountryNameNormalizer.h"
#include "store/LocalizedStrings.h"
#include "tax/CompanyCountry.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CountryPickerField.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernTextField.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Edits one delivery address, with m_address as the stored state and the fields as its display.
// Typing runs through edit(), which changes a copy, stores it when it differs, refreshes the
// postal code hint and emits addressEdited. setAddress() goes the other way: it stores first and
// then fills the fields, so the change signals this sets off find nothing new and stay silent. The
// take-over button uses setAddress() and therefore emits the signal itself.
DeliveryAddressFields::DeliveryAddressFields(const DeliveryAddress& address, const QString& home, QWidget* parent)
    : QWidget(parent)
    , m_address(address)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_name = new ModernTextField(QStringLiteral("Empfänger (optional)"), QStringLiteral("Muster GmbH, Lager Nord"), {}, this);
    // Examples from the company's country: "8001 Zürich" for a Swiss one.
    const CompanyCountry country = CompanyCountry::fromStored(home);
    const auto own = [&country](const char* key) { return country.localizedText(QString::fromUtf8(key)); };
    m_street = new ModernTextField(QStringLiteral("Straße und Hausnummer"), own("placeholder.street"), {}, this);
    m_additional = new ModernTextField(QStringLiteral("Zusatz (optional)"), QStringLiteral("z. B. Abt. Buchhaltung"), {}, this);
    m_postalCode = new ModernTextField(QStringLiteral("PLZ"), own("placeholder.postalCode"), {}, this);
    m_city = new ModernTextField(QStringLiteral("Ort"), own("placeholder.city"), {}, this);
    m_postalCode->setMaximumWidth(110);
    IdentifierHints::prepare(m_postalCode, IdentifierChecks::Kind::postalCode);
    layout->addWidget(m_name);
    layout->addWidget(m_street);
    layout->addWidget(m_additional);
    auto* town = new QHBoxLayout;
    town->setSpacing(12);
    town->addWidget(m_postalCode, 0, Qt::AlignTop);
    town->addWidget(m_city, 1, Qt::AlignTop);
    layout->addLayout(town);
    m_country = new CountryPickerField(QStringLiteral("Land"), address.country, home, std::nullopt, this);
    layout->addWidget(m_country);
    m_takeOver = new QPushButton(LocalizedStrings::text(QStringLiteral("Kundenanschrift übernehmen")), this);
    m_takeOver->setFlat(true);
    m_takeOver->setCursor(Qt::PointingHandCursor);
    AppScaledFontModifier::apply(m_takeOver, FontSpec(TextStyle::Subheadline));
    m_takeOver->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 0; }")
                                  .arg(DesignTokens::accent().name()));
    layout->addWidget(m_takeOver, 0, Qt::AlignLeft);
    m_takeOver->setVisible(false);

    // The inner lambda may capture the text by reference because edit() runs it before returning.
    connect(m_name, &ModernTextField::textChanged, this, [this](const QString& t) { edit([&](DeliveryAddress& a) { a.name = t; }); });
    connect(m_street, &ModernTextField::textChanged, this, [this](const QString& t) { edit([&](DeliveryAddress& a) { a.street = t; }); });
    connect(m_additional, &ModernTextField::textChanged, this,
        [this](const QString& t) { edit([&](DeliveryAddress& a) { a.additionalLine = t; }); });
    connect(m_postalCode, &ModernTextField::textChanged, this,
        [this](const QString& t) { edit([&](DeliveryAddress& a) { a.postalCode = t; }); });
    connect(m_city, &ModernTextField::textChanged, this, [this](const QString& t) { edit([&](DeliveryAddress& a) { a.city = t; }); });
    connect(m_country, &CountryPickerField::countryChanged, this,
        [this](const QString& c) { edit([&](DeliveryAddress& a) { a.country = c; }); });
    connect(m_takeOver, &QPushButton::clicked, this, [this] {
        if (!m_client)
            return;
        // setAddress() alone announces nothing, so listeners get one signal with the whole address
        // here, not one for each field.
        setAddress(clientAddress(*m_client));
        Q_EMIT addressEdited(m_address);
    });
    // Fills the text fields, which were built empty, once the connections stand.
    setAddress(address);
}

DeliveryAddress DeliveryAddressFields::clientAddress(const Client& client)
{
    return DeliveryAddress::fromClient(client.displayName(), client.street(), client.additionalLine(),
        client.postalCode(), client.city(), client.country());
}

void DeliveryAddressFields::edit(const std::function<void(DeliveryAddress&)>& change)
{
    DeliveryAddress next = m_address;
    change(next);
    // With the city "Bern" stored, a field that reports "Bern" again gives an equal copy: nothing
    // is stored and no signal goes out. This also ends the loop when a listener hands the address
    // back through setAddress().
    if (next == m_address)
        return;
    m_address = next;
    showPostalCodeHint();
    Q_EMIT addressEdited(m_address);
}

// Reads m_address, not the fields, so it has to run after the address was stored. A country
// without an ISO code is passed on as its stored text.
void DeliveryAddressFields::showPostalCodeHint()
{
    // Checked as every form checks a postal code, by the delivery country.
    IdentifierHints::show(m_postalCode, IdentifierChecks::Kind::postalCode,
        IdentifierChecks::postalCodeHint(
            m_address.postalCode, CountryNameNormalizer::isoCode(m_address.country).value_or(m_address.country)));
}

void DeliveryAddressFields::setAddress(const DeliveryAddress& address)
{
    // Must come before the fields are filled: with the old address still stored, each setText()
    // would count as an edit and emit a half-replaced address.
    m_address = address;
    const auto show = [](ModernTextField* field, const QString& text) {
        if (field->text() != text)
            field->setText(text);
    };
    show(m_name, address.name);
    show(m_street, address.street);
    show(m_additional, address.additionalLine);
    show(m_postalCode, address.postalCode);
    show(m_city, address.city);
    m_country->setCountry(address.country);
    // The echoes of the fields leave edit() before its own refresh, so the hint for the new
    // address is set here.
    showPostalCodeHint();
}

// Keeps a plain pointer that is read at a click, so the caller has to pass null before the client
// goes away.
void DeliveryAddressFields::setClient(Client* client)
{
    m_client = client;
    m_takeOver->setVisible(client != nullptr);
}
