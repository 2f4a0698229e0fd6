// The six fields of a delivery address (name, street, additional line, postal code, town, country)
// bound to one address value; the delivery note and order confirmation sheets share it.
#pragma once

#include "tax/DeliveryAddress.h"

#include <QWidget>

class ModernTextField;

class DeliveryNoteAddressFields : public QWidget
{
    Q_OBJECT

public:
    explicit DeliveryNoteAddressFields(QWidget* parent = nullptr);

    DeliveryAddress address() const;
    void setAddress(const DeliveryAddress& address);

    ModernTextField* nameField() const { return m_name; }
    ModernTextField* streetField() const { return m_street; }
    ModernTextField* countryField() const { return m_country; }

Q_SIGNALS:
    void addressChanged();

private:
    ModernTextField* m_name;
    ModernTextField* m_street;
    ModernTextField* m_additional;
    ModernTextField* m_postalCode;
    ModernTextField* m_city;
    ModernTextField* m_country;
    bool m_setting = false;
};
