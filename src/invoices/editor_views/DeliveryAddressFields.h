// A delivery address that differs from the client's (a recipient, a warehouse): six fields, and a
// button that takes over the client's address in one step.
#pragma once

#include "tax/DeliveryAddress.h"

#include <functional>

#include <QWidget>

class Client;
class CountryPickerField;
class ModernTextField;
class QPushButton;

class DeliveryAddressFields : public QWidget
{
    Q_OBJECT

public:
    DeliveryAddressFields(const DeliveryAddress& address, const QString& home, QWidget* parent = nullptr);

    const DeliveryAddress& address() const { return m_address; }
    // Shows the address; fields being typed in keep their text when it already matches.
    void setAddress(const DeliveryAddress& address);
    // Without a client the take-over button is hidden.
    void setClient(Client* client);
    // The client's address in all six fields, replacing whatever was typed.
    static DeliveryAddress clientAddress(const Client& client);

    ModernTextField* nameField() const { return m_name; }
    ModernTextField* streetField() const { return m_street; }
    ModernTextField* additionalField() const { return m_additional; }
    ModernTextField* postalCodeField() const { return m_postalCode; }
    ModernTextField* cityField() const { return m_city; }
    CountryPickerField* countryField() const { return m_country; }
    QPushButton* takeOverButton() const { return m_takeOver; }

Q_SIGNALS:
    void addressEdited(const DeliveryAddress& address);

private:
    void showPostalCodeHint();
    void edit(const std::function<void(DeliveryAddress&)>& change);

    DeliveryAddress m_address;
    Client* m_client = nullptr;
    ModernTextField* m_name;
    ModernTextField* m_street;
    ModernTextField* m_additional;
    ModernTextField* m_postalCode;
    ModernTextField* m_city;
    CountryPickerField* m_country;
    QPushButton* m_takeOver;
};
