// The six fields of a delivery address (name, street, additional line, postal code, town, country)
// bound to one address value; the delivery note and order confirmation sheets share it. The country
// is chosen from the house's country menu and kept as its ISO code.
#pragma once

#include "tax/DeliveryAddress.h"

#include <QWidget>

class CountryPickerField;
class ModernTextField;

class DeliveryNoteAddressFields : public QWidget
{
    Q_OBJECT

public:
    // `home` is the company's country code: it and its neighbours lead the country menu.
    explicit DeliveryNoteAddressFields(const QString& home, QWidget* parent = nullptr);

    DeliveryAddress address() const;
    void setAddress(const DeliveryAddress& address);

    ModernTextField* nameField() const { return m_name; }
    ModernTextField* streetField() const { return m_street; }
    CountryPickerField* countryField() const { return m_country; }

Q_SIGNALS:
    void addressChanged();

private:
    ModernTextField* m_name;
    ModernTextField* m_street;
    ModernTextField* m_additional;
    ModernTextField* m_postalCode;
    ModernTextField* m_city;
    CountryPickerField* m_country;
    bool m_setting = false;
};
