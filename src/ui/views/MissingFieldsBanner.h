// The banner that names the required fields still empty; it takes no space while none is missing.
#pragma once

#include "ui/views/FormBanner.h"

#include <QStringList>

class StyledLabel;

class MissingFieldsBanner : public FormBanner
{
    Q_OBJECT

public:
    explicit MissingFieldsBanner(const QStringList& missingFields = {}, QWidget* parent = nullptr);

    const QStringList& missingFields() const { return m_missingFields; }
    // Entries are labels or string-table keys, in the order the editor wants them named.
    void setMissingFields(const QStringList& missingFields);
    // "Um speichern zu können, füllen Sie bitte: Kunde, Datum".
    static QString message(const QStringList& missingFields);
    StyledLabel* messageLabel() const { return m_message; }

private:
    QStringList m_missingFields;
    StyledLabel* m_message;
};
