// The company, client and pictures the tests of the further document kinds share.
#pragma once

#include "PDFTestSupport.h"

#include "pdf/render/PDFGenerator.h"

#include "model/Client.h"
#include "store/Date.h"

#include <QByteArray>
#include <QString>

class PDFDocumentTest : public PDFCompanyTest
{
protected:
    void SetUp() override;

    PDFGenerator generator() const { return PDFGenerator::forCompany(*company); }
    // The PDF of a drawing that must succeed; empty bytes (and a failed test) otherwise.
    static QByteArray bytes(const Result<QByteArray>& pdf);
    // Keeps the PDF and a PNG of each page (pdftoppm) in the build folder under documents/.
    static void keep(const QByteArray& pdf, const QString& name);
    static int pageCount(const QByteArray& pdf);
    // The text of every page; no-break and narrow no-break blanks as plain blanks.
    static QString allText(const QByteArray& pdf);
    static Date day(int year, int month, int dayOfMonth, int hour = 12);

    Client* client = nullptr;
};
