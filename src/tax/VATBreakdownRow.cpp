// One line of the VAT breakdown of a document.
#include "tax/VATBreakdownRow.h"

#include "tax/VATChoice.h"

QString VATBreakdownRow::identity() const
{
    return VATChoice { rate, isExempt }.identity();
}
