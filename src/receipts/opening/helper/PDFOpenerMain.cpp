// The PDF opener helper process: opens one PDF sent on standard input and answers how that went.
#include "receipts/opening/PDFOpeningCheck.h"

int main(int argc, char** argv)
{
    return PDFOpeningCheck::runHelper(argc, argv);
}
