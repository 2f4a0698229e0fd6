// The sixteen texts of the supplier editor: how they are filled from a supplier or a draft, checked,
// compared and written back.
#pragma once

#include "model/IdentifierChecks.h"
#include "store/FieldRefusals.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class Supplier;
struct SupplierDraft;

struct SupplierForm
{
    QString name;
    QString street;
    QString addressLine2;
    QString postalCode;
    QString city;
    QString countryCode;
    QString email;
    QString phone;
    QString vatID;
    QString taxNumber;
    QString iban;
    QString bic;
    QString categoryKey;
    QString paymentMethodRaw;
    QString paymentTermDays;
    QString notes;

    bool operator==(const SupplierForm&) const = default;

    // The stored supplier's values; the IBAN in its display form, a term of 0 or less empty.
    static SupplierForm fromSupplier(const Supplier& supplier);
    // A new supplier: the draft's values (all empty without one), the country falling back to the
    // company's and then to "DE"; the defaults and the note empty.
    static SupplierForm fromDraft(const std::optional<SupplierDraft>& draft, const QString& companyCountry);

    // Field name → text, one entry per field; two forms are the same input exactly when these are equal.
    QMap<QString, QString> snapshot() const;
    // What keeps the form from being saved: the empty required field, then each one whose value is
    // there but wrong with why, in the order the banner lists them.
    FieldRefusals refusals() const;
    // The names of both, the empty one first.
    QStringList fieldIssues() const { return refusals().fields(); }
    // German hints at the identifier fields (form or check digit), none for an empty or passing text;
    // unlike the issues above, none of them refuses a save.
    std::optional<QString> vatIDHint() const;
    std::optional<QString> ibanHint() const;
    std::optional<QString> bicHint() const;
    std::optional<QString> emailHint() const;
    std::optional<QString> phoneHint() const;
    std::optional<QString> postalCodeHint() const;
    // The identifiers for the checks every form shares: postal code (of the country), e-mail, phone,
    // VAT ID, IBAN and BIC.
    QList<IdentifierChecks::Field> identifierFields() const;
    // The term to store: the typed whole number, 0 when empty or not a number.
    int paymentTermValue() const;
    // Writes every attribute of the form (an empty field clears its attribute) and `updatedAt`.
    void applyTo(Supplier& supplier) const;

    static constexpr int maximumPaymentTermDays = 999;
};
