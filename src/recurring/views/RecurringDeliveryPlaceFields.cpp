// The delivery-place fields of the recurring editor.
#include "recurring/views/RecurringDeliveryPlaceFields.h"

#include "model/Client.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CountryPickerField.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernTextField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Edits one delivery address, held by value in m_address, and reports what the user changes
// through addressChanged. Typing runs from a field or the country picker into edit, which writes
// one member and emits the whole address. Values set by code run the other way: setAddress and
// takeOverClientAddress replace m_address first and then call show, which fills the widgets while
// m_showing keeps edit silent. Of these two the take-over emits and setAddress does not, so an
// owner can feed a received value back without a loop.
RecurringDeliveryPlaceFields::RecurringDeliveryPlaceFields(
    const DeliveryAddress& address, Client* client, const QString& home, QWidget* parent)
    : QWidget(parent)
    , m_address(address)
    , m_client(client)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // A pointer to member ties a text field to its part of the address, so one edit method serves
    // all five strings. The object name is also the key for field(), so it must match the names
    // listed in show().
    auto add = [this](const QString& name, const QString& label, const QString& placeholder, QString DeliveryAddress::*part) {
        auto* field = new ModernTextField(label, placeholder, QString(), this);
        field->setObjectName(name);
        connect(field, &ModernTextField::textChanged, this, [this, part](const QString& value) { edit(part, value); });
        return field;
    };
    column->addWidget(add(QStringLiteral("name"), QStringLiteral("Empfänger (optional)"), QStringLiteral("Muster GmbH, Lager Nord"),
        &DeliveryAddress::name));
    column->addWidget(add(QStringLiteral("street"), QStringLiteral("Straße und Hausnummer"), QStringLiteral("Musterstraße 1"),
        &DeliveryAddress::street));
    column->addWidget(add(QStringLiteral("additionalLine"), QStringLiteral("Zusatz (optional)"),
        QStringLiteral("z. B. Abt. Buchhaltung"), &DeliveryAddress::additionalLine));
    auto* place = new QHBoxLayout;
    place->setSpacing(12);
    ModernTextField* postalCode = add(QStringLiteral("postalCode"), QStringLiteral("PLZ"), QStringLiteral("12345"), &DeliveryAddress::postalCode);
    postalCode->setMaximumWidth(110);
    place->addWidget(postalCode);
    place->addWidget(add(QStringLiteral("city"), QStringLiteral("Ort"), QStringLiteral("Berlin"), &DeliveryAddress::city), 1);
    column->addLayout(place);
    m_country = new CountryPickerField(QStringLiteral("Land"), address.country, home, std::nullopt, this);
    connect(m_country, &CountryPickerField::countryChanged, this,
        [this](const QString& country) { edit(&DeliveryAddress::country, country); });
    column->addWidget(m_country);
    if (client) {
        m_takeOver = new QPushButton(LocalizedStrings::text(QStringLiteral("Kundenanschrift übernehmen")), this);
        m_takeOver->setObjectName(QStringLiteral("takeOverClientAddress"));
        m_takeOver->setFlat(true);
        m_takeOver->setCursor(Qt::PointingHandCursor);
        AppScaledFontModifier::apply(m_takeOver, FontSpec(TextStyle::Subheadline));
        m_takeOver->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; border: none; padding: 0; }")
                                      .arg(DesignTokens::accent().name()));
        connect(m_takeOver, &QPushButton::clicked, this, &RecurringDeliveryPlaceFields::takeOverClientAddress);
        column->addWidget(m_takeOver, 0, Qt::AlignLeft);
    }
    // The text fields were created empty; this fills them from the address without emitting
    // addressChanged.
    show(address);
}

ModernTextField* RecurringDeliveryPlaceFields::field(const QString& part) const
{
    // Null for a name that no text field below this widget carries; show() tests for that.
    return findChild<ModernTextField*>(part);
}

void RecurringDeliveryPlaceFields::setAddress(const DeliveryAddress& address)
{
    if (address == m_address)
        return;
    m_address = address;
    show(address);
}

void RecurringDeliveryPlaceFields::takeOverClientAddress()
{
    if (!m_client)
        return;
    // The address is replaced in one step and emitted once, so listeners never receive a mix of
    // old and new parts.
    m_address = DeliveryAddress::fromClient(m_client->displayName(), m_client->street(), m_client->additionalLine(),
        m_client->postalCode(), m_client->city(), m_client->country());
    show(m_address);
    Q_EMIT addressChanged(m_address);
}

void RecurringDeliveryPlaceFields::show(const DeliveryAddress& address)
{
    m_showing = true;
    const QList<std::pair<QString, QString>> parts { { QStringLiteral("name"), address.name },
        { QStringLiteral("street"), address.street }, { QStringLiteral("additionalLine"), address.additionalLine },
        { QStringLiteral("postalCode"), address.postalCode }, { QStringLiteral("city"), address.city } };
    for (const auto& [name, value] : parts) {
        // Text handed back while the user types is equal to what the field shows, so the field
        // being typed in is not set again.
        if (ModernTextField* shown = field(name); shown && shown->text() != value)
            shown->setText(value);
    }
    if (m_country->country() != address.country)
        m_country->setCountry(address.country);
    m_showing = false;
}

void RecurringDeliveryPlaceFields::edit(QString DeliveryAddress::*part, const QString& value)
{
    // The second condition drops signals that bring no change: if the street is already
    // "Musterstraße 1", the same text again emits nothing.
    if (m_showing || m_address.*part == value)
        return;
    m_address.*part = value;
    Q_EMIT addressChanged(m_address);
}
