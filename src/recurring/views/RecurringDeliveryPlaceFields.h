// The fields of a template's place of delivery or service: recipient, street, additional line,
// postal code and city, country, and the take-over of the client's address.
#pragma once

#include "tax/DeliveryAddress.h"

#include <QWidget>

class Client;
class CountryPickerField;
class ModernTextField;
class QPushButton;

class RecurringDeliveryPlaceFields : public QWidget
{
    Q_OBJECT

public:
    // `client` may be null: then no take-over is offered. `home`: the company's country code.
    RecurringDeliveryPlaceFields(const DeliveryAddress& address, Client* client, const QString& home, QWidget* parent = nullptr);

    const DeliveryAddress& address() const { return m_address; }
    // The form's value changed elsewhere; fields that already show it are left alone.
    void setAddress(const DeliveryAddress& address);
    // Replaces all six fields with the client's name and address.
    void takeOverClientAddress();

    ModernTextField* field(const QString& part) const;
    CountryPickerField* countryField() const { return m_country; }
    QPushButton* takeOverButton() const { return m_takeOver; }

Q_SIGNALS:
    void addressChanged(const DeliveryAddress& address);

private:
    void show(const DeliveryAddress& address);
    void edit(QString DeliveryAddress::*part, const QString& value);

    DeliveryAddress m_address;
    Client* m_client;
    CountryPickerField* m_country;
    QPushButton* m_takeOver = nullptr;
    bool m_showing = false;
};
