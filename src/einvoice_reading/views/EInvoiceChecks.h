// The checks tab of the readable e-invoice view: a summary card with the passed, warning and hint
// counts, one card per check result in the checker's order, and a closing disclaimer.
#pragma once

#include "einvoice_reading/views/EInvoiceScroll.h"
#include "receipts/EInvoiceReading.h"

class EInvoiceChecks : public EInvoiceScroll
{
    Q_OBJECT

public:
    explicit EInvoiceChecks(const EInvoiceReading& reading, QWidget* parent = nullptr);
};
