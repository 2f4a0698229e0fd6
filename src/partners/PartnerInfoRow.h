// One labelled line of a client's or supplier's detail card ("Telefon", "IBAN", …); identifiers such
// as the VAT ID and the IBAN set their value in the monospaced face.
#pragma once

#include <QString>

struct PartnerInfoRow
{
    QString label;
    QString value;
    bool isMono = false;
    bool operator==(const PartnerInfoRow&) const = default;
};
