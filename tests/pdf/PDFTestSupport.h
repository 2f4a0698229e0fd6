// Shared pieces of the PDF tests: a company in a real store and the read-back of drawn PDFs.
#pragma once

#include "StoreTestSupport.h"

#include "model/CompanyProfile.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

// A German GmbH with every footer value filled in.
class PDFCompanyTest : public StoreTest
{
protected:
    void SetUp() override;
    // The company becomes the Swiss "Berg AG" in Zürich, with Swiss identifiers, contact and bank.
    void makeSwiss();
    CompanyProfile* company = nullptr;
};

// A word poppler found on a page, in PDF user space (origin bottom-left, y up).
struct PDFWord
{
    QString text;
    double x = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

namespace PDFReadBack {

QList<PDFWord> words(const QByteArray& pdf, int page = 0);
// The first word with exactly this text, or a word with empty text when there is none.
PDFWord find(const QList<PDFWord>& words, const QString& text);
// The last word with exactly this text in poppler's reading order.
PDFWord findLast(const QList<PDFWord>& words, const QString& text);
// All words of the page joined by blanks, in poppler's reading order.
QString text(const QByteArray& pdf, int page = 0);

} // namespace PDFReadBack
