// Shared pieces of the PDF tests.
#include "PDFTestSupport.h"

#include <poppler-qt6.h>

// Supplies the PDF tests with one filled company profile and reads finished PDFs back through
// poppler as positioned words. makeSwiss() overwrites the profile that SetUp() inserted, so it can
// run only after it. find(), findLast() and text() work on the list that words() returns, so a PDF
// that cannot be loaded gives empty results instead of a crash.
void PDFCompanyTest::SetUp()
{
    StoreTest::SetUp();
    company = view().insert<CompanyProfile>();
    company->setCompanyName(QStringLiteral("Bäckerei Sonnenschein"));
    company->setOwnerFirstName(QStringLiteral("Anna"));
    company->setOwnerLastName(QStringLiteral("Sommer"));
    company->setStreet(QStringLiteral("Lindenstraße 12"));
    company->setPostalCode(QStringLiteral("10115"));
    company->setCity(QStringLiteral("Berlin"));
    company->setCountry(QStringLiteral("DE"));
    company->setLegalFormID(QStringLiteral("gmbh"));
    company->setRegisterCourt(QStringLiteral("Amtsgericht Charlottenburg"));
    company->setRegisterNumber(QStringLiteral("HRB 123456 B"));
    company->setPhone(QStringLiteral("030 1234567"));
    company->setEmail(QStringLiteral("info@sonnenschein.de"));
    company->setWebsite(QStringLiteral("www.sonnenschein.de"));
    company->setTaxNumber(QStringLiteral("27/123/45678"));
    company->setVatID(QStringLiteral("DE123456789"));
    company->setBankName(QStringLiteral("Berliner Sparkasse"));
    company->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
}

// Changes the existing profile in place. The owner's name is not touched and stays "Anna Sommer",
// while the register court and number are cleared so that no German entry is left beside the Swiss
// ones.
void PDFCompanyTest::makeSwiss()
{
    company->setCompanyName(QStringLiteral("Berg AG"));
    company->setAccountHolder(QStringLiteral("Berg AG"));
    company->setLegalFormID(QStringLiteral("ag"));
    company->setStreet(QStringLiteral("Seestrasse 12b"));
    company->setPostalCode(QStringLiteral("8002"));
    company->setCity(QStringLiteral("Zürich"));
    company->setCountry(QStringLiteral("CH"));
    company->setRegisterCourt(std::nullopt);
    company->setRegisterNumber(std::nullopt);
    company->setPhone(QStringLiteral("044 201 33 44"));
    company->setEmail(QStringLiteral("info@berg-ag.ch"));
    company->setWebsite(QStringLiteral("www.berg-ag.ch"));
    company->setTaxNumber(QStringLiteral("CHE-116.281.710"));
    company->setVatID(QStringLiteral("CHE-116.281.710 MWST"));
    company->setBankName(QStringLiteral("Zürcher Kantonalbank"));
    company->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
}

namespace PDFReadBack {

// pageIndex counts from 0. Bytes poppler cannot load and a page that does not exist both give an
// empty list.
QList<PDFWord> words(const QByteArray& pdf, int pageIndex)
{
    QList<PDFWord> result;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document)
        return result;
    const std::unique_ptr<Poppler::Page> page = document->page(pageIndex);
    if (!page)
        return result;
    const double height = page->pageSizeF().height();
    for (const std::unique_ptr<Poppler::TextBox>& box : page->textList()) {
        const QRectF r = box->boundingBox();
        // Poppler measures y downwards from the top edge, PDFWord upwards from the bottom. On a
        // page 800 pt high, a box from 100 to 110 becomes top 700 and bottom 690, so top stays the
        // larger value.
        result.append(PDFWord { box->text(), r.left(), r.right(), height - r.top(), height - r.bottom() });
    }
    return result;
}

PDFWord find(const QList<PDFWord>& words, const QString& text)
{
    for (const PDFWord& word : words) {
        if (word.text == text)
            return word;
    }
    // The coordinates of this empty word are all 0, so a caller should check the text before
    // relying on a position.
    return {};
}

PDFWord findLast(const QList<PDFWord>& words, const QString& text)
{
    // The index is signed: an empty list starts at -1 and skips the loop.
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        if (words.at(i).text == text)
            return words.at(i);
    }
    return {};
}

QString text(const QByteArray& pdf, int page)
{
    QStringList parts;
    for (const PDFWord& word : words(pdf, page))
        parts.append(word.text);
    return parts.join(QLatin1Char(' '));
}

} // namespace PDFReadBack
