// The footer of every page: a rule, three columns of company information (address and register,
// contact, tax and bank) chosen per company country, and the centred page number.
#pragma once

#include "pdf/blocks/PDFFooterEntry.h"

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class CompanyProfile;
class PDFCanvas;
struct PDFFont;
struct PDFPageLayout;
struct PDFStyleConfiguration;

class PDFFooterComponent
{
public:
    using Entry = PDFFooterEntry;
    using Columns = std::array<QList<Entry>, 3>;
    using ColumnLines = std::array<QStringList, 3>;

    // Lines each column holds before the footer zone has to grow.
    static constexpr std::array<int, 3> columnCapacity { 6, 5, 6 };

    PDFFooterComponent(const CompanyProfile* company, std::optional<DocumentLanguage> language);

    const CompanyProfile* company() const { return m_company; }
    std::optional<DocumentLanguage> language() const { return m_language; }

    // Rule, columns and "page n of m" on the current page.
    void draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, int pageNumber,
        int pageCount) const;
    // The three columns as wrapped lines in the footer font.
    ColumnLines columnLines(const PDFPageLayout& layout, const PDFStyleConfiguration& style) const;
    // How much the footer zone must grow so that the longest column stays above the page number.
    double extraZoneHeight(const PDFPageLayout& layout, const PDFStyleConfiguration& style) const;
    // The company's values, built anew from the profile at each call.
    Columns columns() const;
    // Company name with its legal form.
    Entry nameEntry() const;

    // One entry as lines no wider than the width, broken only where its layout text allows.
    static QStringList wrap(const Entry& entry, const PDFFont& font, double width);
    // The stored tax number trimmed; none for a Dutch company or when empty.
    static std::optional<QString> normalizedTaxNumber(const CompanyProfile& company);

    // "FN 123456a", whether entered with or without the prefix.
    static QString austrianRegisterText(const QString& number);
    // "Capital social : 10 000 €" with a no-break space before the colon.
    static QString frenchShareCapitalText(const QString& capital);
    // "R.C.S. Luxembourg B123456" unless the entry already names the register.
    static QString luxembourgRegisterText(const QString& text);

private:
    const CompanyProfile* m_company;
    std::optional<DocumentLanguage> m_language;
};
