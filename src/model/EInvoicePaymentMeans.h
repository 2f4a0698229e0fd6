// How the buyer pays a document, as the e-invoice writers state it.
#pragma once

#include <QtGlobal>

enum class EInvoicePaymentMeans : quint8 { creditTransfer, directDebit, cash, paypal, card, other };
