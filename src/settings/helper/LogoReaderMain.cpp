// The logo reader helper process: draws the first page of one PDF sent on standard input.
#include "settings/LogoConversion.h"

int main()
{
    return LogoConversion::runPDFHelper();
}
