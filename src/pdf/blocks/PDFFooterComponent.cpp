// The footer of every page.
#include "pdf/blocks/PDFFooterComponent.h"

#include "pdf/blocks/SellerLegalDetails.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTypesetter.h"

#include "model/CompanyProfile.h"
#include "tax/KvKNumber.h"
#include "tax/TextTrimming.h"

#include <algorithm>

namespace {

// Turns the company profile into three columns of footer lines and draws them on a page together
// with a rule and a centred page number. columns() picks the entries by country, wrap() breaks
// each one to its column's width, and columnLines() joins the two. Both extraZoneHeight() and
// draw() go through columnLines(), so the height asked for and the lines drawn come from the same
// wrapping. Without a company the columns stay empty, but the rule and the page number are still
// drawn.
bool present(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

PDFFooterComponent::PDFFooterComponent(const CompanyProfile* company, std::optional<DocumentLanguage> language)
    : m_company(company)
    , m_language(language)
{ }

std::optional<QString> PDFFooterComponent::normalizedTaxNumber(const CompanyProfile& company)
{
    // A Dutch profile yields no tax number even when one is entered, so column 3 leaves that line
    // out.
    if (company.companyCountry() == CompanyCountry::netherlands)
        return std::nullopt;
    return TextTrimming::nonEmptyTrimmed(company.taxNumber());
}

PDFFooterComponent::Entry PDFFooterComponent::nameEntry() const
{
    if (!m_company)
        return {};
    const QString name = m_company->displayName();
    // Two forms of the name travel together: the first is printed, the second only decides where a
    // line may end. The suffix below is therefore added to both.
    const QString layoutName = SellerLegalDetails::nonBreakingCompanyName(name);
    const std::optional<SellerLegalDetails::LegalFormSuffix> suffix = SellerLegalDetails::legalFormSuffix(*m_company);
    if (suffix && !suffix->text.isEmpty()) {
        const QString suffixText
            = suffix->parenthesized ? QLatin1Char('(') + suffix->text + QLatin1Char(')') : suffix->text;
        return Entry::make(
            name + QLatin1Char(' ') + suffixText, layoutName + QLatin1Char(' ') + Entry::noBreakForm(suffixText));
    }
    return Entry::make(name, layoutName);
}

PDFFooterComponent::Columns PDFFooterComponent::columns() const
{
    Columns result;
    if (!m_company)
        return result;
    const CompanyProfile& company = *m_company;
    const CompanyCountry country = company.companyCountry();

    // Column 1: name, address, register and legal lines.
    QList<Entry>& first = result[0];
    first.append(nameEntry());
    first.append(Entry::plain(company.street()));
    first.append(Entry::plain(company.postalCode() + QLatin1Char(' ') + company.city()));
    const SellerLegalDetails legal = SellerLegalDetails::of(company);
    // Each case adds only its own country's lines; Switzerland has none here. The legal entries
    // after the switch follow for every country.
    switch (country) {
    case CompanyCountry::germany:
        if (const std::optional<Entry> seat = legal.seatEntry(m_language))
            first.append(*seat);
        // Court and number print only as a pair; with either one missing the line is left out.
        // Only the number gets the no-break form, so the line can still end after the court.
        if (present(company.registerCourt()) && present(company.registerNumber())) {
            const QString court = *company.registerCourt() + QStringLiteral(", ");
            first.append(
                Entry::make(court + *company.registerNumber(), court + Entry::noBreakForm(*company.registerNumber())));
        }
        break;
    case CompanyCountry::austria:
        if (present(company.registerNumber())) {
            const QString register_ = austrianRegisterText(*company.registerNumber());
            first.append(Entry::make(register_, Entry::noBreakForm(register_)));
        }
        break;
    case CompanyCountry::switzerland:
        break;
    case CompanyCountry::france:
        if (present(company.rcs()))
            first.append(Entry::labeled(QStringLiteral("RCS:"), *company.rcs()));
        if (present(company.siret()))
            first.append(Entry::labeled(QStringLiteral("SIRET:"), *company.siret()));
        if (present(company.shareCapital()))
            first.append(Entry::plain(frenchShareCapitalText(*company.shareCapital())));
        break;
    case CompanyCountry::luxembourg:
        if (present(company.rcs()))
            first.append(Entry::plain(luxembourgRegisterText(*company.rcs())));
        if (present(company.businessPermitNumber()))
            first.append(Entry::labeled(
                DocumentLanguage::localizedString("pdf.businessPermit.LU", m_language), TextTrimming::trimmed(*company.businessPermitNumber())));
        break;
    case CompanyCountry::netherlands:
        if (const std::optional<Entry> seat = legal.seatEntry(m_language))
            first.append(*seat);
        // Trimmed before the test, so a number of blanks alone adds no line; present() would let
        // it through.
        if (const std::optional<QString> number = TextTrimming::nonEmptyTrimmed(company.registerNumber())) {
            const QString display = KvKNumber::displayText(*number);
            first.append(Entry::make(display, Entry::noBreakForm(display)));
        }
        break;
    }
    first.append(legal.legalEntries(m_language));

    // Column 2: contact.
    QList<Entry>& second = result[1];
    if (present(company.phone()))
        second.append(Entry::labeled(DocumentLanguage::localizedString("pdf.footer.phone", m_language), *company.phone()));
    if (!company.email().isEmpty())
        second.append(Entry::labeled(DocumentLanguage::localizedString("pdf.footer.email", m_language), company.email()));
    if (present(company.website()))
        second.append(Entry::labeled(DocumentLanguage::localizedString("pdf.footer.web", m_language), *company.website()));

    // Column 3: tax and bank.
    QList<Entry>& third = result[2];
    if (const std::optional<QString> taxNumber = normalizedTaxNumber(company)) {
        // Only the label depends on the country here; countries other than these two take the
        // general footer key.
        const char* key = country == CompanyCountry::switzerland ? "pdf.taxNumber.CH"
            : country == CompanyCountry::luxembourg              ? "pdf.taxNumber.LU"
                                                                 : "pdf.footer.taxNumber";
        third.append(Entry::labeled(DocumentLanguage::localizedString(key, m_language), *taxNumber));
    }
    if (present(company.vatID())) {
        const char* key = country == CompanyCountry::austria ? "pdf.vatID.AT"
            : country == CompanyCountry::switzerland         ? "pdf.vatID.CH"
            : country == CompanyCountry::luxembourg          ? "pdf.vatID.LU"
                                                             : "pdf.footer.vatID";
        third.append(Entry::labeled(DocumentLanguage::localizedString(key, m_language), *company.vatID()));
    }
    const auto bankEntry = [&](const QString& bank) {
        return Entry::plain(DocumentLanguage::localizedString("pdf.footer.bank", m_language) + QLatin1Char(' ') + bank);
    };
    if (present(company.bankName()))
        third.append(bankEntry(*company.bankName()));
    if (present(company.iban()))
        third.append(Entry::labeled(QStringLiteral("IBAN:"), *company.iban()));
    // The second bank name hangs on the second IBAN: without that IBAN neither line appears.
    if (const std::optional<QString> secondIBAN = company.secondIBANForDisplay()) {
        if (const std::optional<QString> secondBank = company.secondBankNameForDisplay())
            third.append(bankEntry(*secondBank));
        third.append(Entry::labeled(QStringLiteral("IBAN:"), *secondIBAN));
    }
    const QString holder = TextTrimming::trimmed(company.accountHolder().value_or(QString()));
    // The holder is named only if it differs from the company name both with and without the
    // title, ignoring case and outer blanks: "MUSTER GMBH" beside "Muster GmbH" adds no line.
    if (!holder.isEmpty() && holder.compare(TextTrimming::trimmed(company.displayName()), Qt::CaseInsensitive) != 0
        && holder.compare(TextTrimming::trimmed(company.displayNameWithoutTitle()), Qt::CaseInsensitive) != 0)
        third.append(Entry::plain(DocumentLanguage::localizedString("pdf.footer.accountHolder", m_language) + QLatin1Char(' ') + holder));
    return result;
}

QStringList PDFFooterComponent::wrap(const Entry& entry, const PDFFont& font, double width)
{
    if (PDFTypesetter::textWidth(entry.text, font) <= width)
        return { entry.text };
    // The layout text decides where lines end; the text is what is printed.
    const Entry checked = Entry::make(entry.text, entry.layoutText);
    QStringList lines;
    int start = 0;
    // The ends are positions in the layout text but cut the printed text, so both must match
    // position by position: a no-break form may swap characters but not add or drop one.
    for (int end : PDFTypesetter::lineEnds(checked.layoutText, font, width)) {
        // Guarantees progress of at least one character: at start 4 an end of 4 becomes 5, so a
        // very narrow width still moves through the text.
        end = std::max(end, start + 1);
        const QString line = PDFTypesetter::withoutTrailingWhiteSpace(checked.text.mid(start, end - start));
        // A piece of white space alone is empty once trimmed and takes up no line.
        if (!line.isEmpty())
            lines.append(line);
        start = end;
        if (start >= checked.text.size())
            break;
    }
    return lines;
}

PDFFooterComponent::ColumnLines PDFFooterComponent::columnLines(
    const PDFPageLayout& layout, const PDFStyleConfiguration& style) const
{
    const PDFFont font = style.regular(style.footerFontSize);
    const double third = layout.contentWidth() / 3;
    const Columns entries = columns();
    ColumnLines lines;
    // With a content width of 480 a third is 160: columns 1 and 2 wrap at 154, column 3 at the
    // full 160. draw() starts its columns at these same thirds, so both must change together.
    for (int column = 0; column < 3; ++column) {
        // Columns 1 and 2 keep a 6 pt gap to their right neighbour.
        const double width = column < 2 ? third - 6 : third;
        for (const Entry& entry : entries[column])
            lines[column] += wrap(entry, font, width);
    }
    return lines;
}

double PDFFooterComponent::extraZoneHeight(const PDFPageLayout& layout, const PDFStyleConfiguration& style) const
{
    const ColumnLines lines = columnLines(layout, style);
    qsizetype excess = 0;
    // The column furthest over its capacity decides. Columns with room to spare give negative
    // differences, which the start value of 0 absorbs.
    for (int column = 0; column < 3; ++column)
        excess = std::max(excess, lines[column].size() - columnCapacity[column]);
    // Two lines too many at font size 7 give 2 times 10 = 20. draw() does not add this height
    // itself; it places the text by the footerZoneHeight of the layout it is given.
    return excess > 0 ? double(excess) * (style.footerFontSize + 3) : 0;
}

void PDFFooterComponent::draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style,
    int pageNumber, int pageCount) const
{
    const double width = layout.contentWidth();
    // y grows upwards, so the zone's height is added to the bottom margin: the rule lies 2 below
    // the top of the zone and the text lines step down beneath it.
    const double ruleY = layout.marginBottom + layout.footerZoneHeight - 2;
    canvas.strokeLine(layout.marginLeft, ruleY, layout.marginLeft + width, ruleY, 0.5, style.lineColor);

    const PDFFont font = style.regular(style.footerFontSize);
    // Must equal the line height used in extraZoneHeight(), or the height asked for no longer fits
    // the lines drawn.
    const double lineHeight = style.footerFontSize + 3;
    const ColumnLines lines = columnLines(layout, style);
    for (int column = 0; column < 3; ++column) {
        const double x = layout.marginLeft + column * width / 3;
        for (qsizetype k = 1; k <= lines[column].size(); ++k) {
            const double y = layout.marginBottom + layout.footerZoneHeight - 6 - double(k) * lineHeight;
            canvas.drawTextLine(lines[column].at(k - 1), font, style.secondaryTextColor, x, y);
        }
    }

    const QString pageText = DocumentLanguage::localizedFormat(
        QStringLiteral("pdf.pageNumber"), m_language, { qlonglong(pageNumber), qlonglong(pageCount) });
    const PDFFont pageFont = style.regular(style.tinyFontSize);
    const double pageWidth = PDFTypesetter::textWidth(pageText, pageFont);
    // Centred over the content width: margin 50, width 480 and text width 40 give x = 50 + 440 / 2
    // = 270.
    canvas.drawTextLine(pageText, pageFont, style.secondaryTextColor, layout.marginLeft + (width - pageWidth) / 2,
        layout.marginBottom + 2);
}

QString PDFFooterComponent::austrianRegisterText(const QString& number)
{
    QString text = TextTrimming::trimmed(number);
    // A prefix already entered is cut off so that it is not doubled below: "fn123456a" and "FN
    // 123456a" both end as "FN 123456a". It counts as a prefix only before a blank or a digit. The
    // size test must come first, since at(2) needs a third character.
    if (text.size() > 2 && text.left(2).toUpper() == QStringLiteral("FN")) {
        const QChar next = text.at(2);
        if (next == QLatin1Char(' ') || next.isDigit())
            text = TextTrimming::trimmedBlanks(QStringView(text).mid(2));
    }
    return QStringLiteral("FN ") + text;
}

QString PDFFooterComponent::frenchShareCapitalText(const QString& capital)
{
    // The space before the colon is a no-break space, so the colon cannot slip to the start of the
    // next line.
    return QStringLiteral("Capital social\u00A0: ") + TextTrimming::trimmed(capital);
}

QString PDFFooterComponent::luxembourgRegisterText(const QString& entered)
{
    const QString text = TextTrimming::trimmed(entered);
    QString letters;
    // Comparing upper-case letters alone ignores dots, blanks and digits: "R.C.S. Luxembourg B123"
    // becomes "RCSLUXEMBOURGB" and is returned as entered, while "B123" leaves only "B" and gets
    // the prefix.
    for (QChar c : text) {
        if (c.isLetter())
            letters += c.toUpper();
    }
    if (letters.startsWith(QStringLiteral("RCS")) || letters.startsWith(QStringLiteral("REGISTRE")))
        return text;
    return QStringLiteral("R.C.S. Luxembourg ") + text;
}
