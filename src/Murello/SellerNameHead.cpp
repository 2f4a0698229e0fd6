// The seller's name at the head of the first page: its top-left line, a name printed again
// further down, and the lines right above the shop's address, passing over its slogan, its branch, its kind of
// business and its owner.
#include "Murello/SellerNameRules.h"

#include "Murello/Lexicon.h"
#include "Murello/Lookalikes.h"
#include "Murello/MurelloRegex.h"
#include "Murello/TextFolding.h"

#include <algorithm>

namespace Murello::SellerNames {

namespace {

// A logo's strokes stand large at the top of the page too, and come out as scraps of letters the engine is
// half sure of ("IT thom as l ele »", "Fes ry"); a name printed large reads as words, or is read for certain.
bool readsAsName(const TextSegment &segment)
{
    return segment.confidence >= certainNameConfidence || formsWords(withoutStrayPieces(segment.text));
}

// A line of letters that may name the shop, faint as a logo's print may be.
bool usableForShopName(const ReceiptPage &page, const TextSegment &segment)
{
    const SegmentValues &values = page.values().value(segment.id);
    return segment.confidence >= leastNameConfidence && isMostlyLetters(segment.text) && values.amounts.isEmpty()
        && values.dates.isEmpty() && !isAddressLine(segment) && !page.recipientSegments().contains(segment.id);
}

// The name printed in the same type right above a line that names a kind of business ("DELPHIN" over
// "APOTHEKE"), over a row of marks alone if need be; none when it names a kind of business itself.
std::optional<QString> nameOverShopLine(const ReceiptPage &page, const TextSegment &shop)
{
    const TextLayout &layout = page.layout();
    // Rows of a logo's marks alone ("_") stand between; the next row with letters is the one above.
    QList<TextSegment> over;
    for (int64_t up = shop.row - 1; up >= 0 && up >= shop.row - 2 && over.isEmpty(); --up) {
        over = layout.segmentsInRow(up);
        const bool letters = std::any_of(
            over.cbegin(), over.cend(), [](const TextSegment &segment) { return letterCount(segment.text) >= 2; });
        if (!letters)
            over.clear();
    }
    // Alone in its row, it stands over the shop's line wherever across: a till centres its name over lines it
    // prints from the left.
    if (over.size() == 1 && over.first().page == shop.page && usableForShopName(page, over.first())
        && std::abs(over.first().height - shop.height) <= 0.35 * shop.height && !namesABusiness(over.first())) {
        const QString first = withoutStrayPieces(over.first().text);
        if (letterCount(first) >= 3)
            return first;
    }
    return std::nullopt;
}

// A line that names a kind of business and no one ("Drogeriemarkt", "Tierfachmarkt Paderborn", "Bau- und
// Gartenmarkt"): each of its words says the kind or the town of the address below it.
bool namesItsKindAlone(const ReceiptPage &page, const TextSegment &line)
{
    if (!namesABusiness(line) || Lexicon::regex(Pattern::legalForm).isMatchedIn(line.text))
        return false;
    QString below;
    for (const TextSegment &address : page.layout().segmentsBelow(line, 3))
        below += u' ' + fold(address.text);
    for (const QString &word : readingWithoutStrayPieces(line).split(u' ', Qt::SkipEmptyParts)) {
        // Kinds joined ("Bau- und Gartenmarkt"): the first part of a compound the next one ends, and the "und".
        if (word.endsWith(u'-') || word == u"und"_qs)
            continue;
        if (letterCount(word) >= 3 && !Lexicon::regex(Pattern::businessKind).isMatchedIn(word) && !below.contains(word))
            return false;
    }
    return true;
}

// A line that says a shop's kind alone joined to the name printed in the same type above it ("Müller" over
// "Drogeriemarkt"), or a legal form that says the kind of company alone joined to the name above it ("PENNY"
// over "Markt GmbH"); none when the line names more than a kind or nothing stands above it.
std::optional<QString> nameEndingInKind(const ReceiptPage &page, const TextSegment &line)
{
    if (const std::optional<QString> inForm = SellerAnalyzer::nameBeforeLegalForm(line.text))
        return nameOverCompanyKind(page, line, *inForm);
    if (isLegalFormAlone(line.text))
        return nameOverCompanyKind(page, line, withoutStrayPieces(line.text));
    if (!namesItsKindAlone(page, line))
        return std::nullopt;
    const std::optional<QString> over = nameOverShopLine(page, line);
    return over ? std::optional<QString>(*over + u' ' + withoutStrayPieces(line.text)) : std::nullopt;
}

// A line that names the branch ("Filiale Paderborn-Schloß Neuhaus", "Zweigniederlassung West") or the centre
// the shop is in says where the shop is, as its address does, not who it is.
bool namesTheBranch(const TextSegment &line)
{
    static const MurelloRegex branchLabel {
        u"^(?:filiale|fil\\.|zweigniederlassung|niederlassung|geschaftsstelle|betriebsstatte)(?![\\p{L}])"_qs
    };
    // A shopping centre's name alone ("Pader-Center", "Libori-Galerie") says where the shop is too.
    static const MurelloRegex centreName { u"^\\p{L}[\\p{L}.]*-(?:center|centrum|zentrum|galerie|passage|arkaden)$"_qs };
    const QString folded = line.wordsReading.trimmed();
    return branchLabel.isMatchedIn(folded) || centreName.isMatchedIn(folded);
}

// A line that names the town of the address below it, alone or with its part of town ("Paderborn-Mitte",
// "Paderborn Südring"), names the branch too: a chain prints it under its own name. Digits read inside its words
// are taken for the letters they resemble ("Paderborn-Sch1oß Neuhaus").
bool namesTheTownBelow(const ReceiptPage &page, const TextSegment &line)
{
    static const MurelloRegex townAfterCode { u"(?<![\\d])\\d{4,5}\\s+(\\p{L}+)"_qs };
    // Two words after the town only where a hyphen joins them to it ("Paderborn-Schloß Neuhaus").
    static const MurelloRegex townWithPart {
        u"^(\\p{L}{3,})(?:\\s*-\\s*\\p{L}[\\p{L}.]*(?:\\s+\\p{L}[\\p{L}.]*)?|\\s+\\p{L}[\\p{L}.]*)?$"_qs
    };
    const QString folded = readingWithoutStrayPieces(line).trimmed();
    const std::optional<MurelloRegex::Match> named = townWithPart.firstMatch(folded);
    if (!named)
        return false;
    const QString town = folded.mid(named->group(1).location, named->group(1).length);
    for (const TextSegment &below : page.layout().segmentsBelow(line, 3)) {
        const QString address = fold(below.text);
        const std::optional<MurelloRegex::Match> code = townAfterCode.firstMatch(address);
        if (!code)
            continue;
        // A long town's name read a letter amiss in one of the two lines ("Padetborn") is still the one town.
        const QString written = address.mid(code->group(1).location, code->group(1).length);
        if (written == town || (town.size() >= 6 && editDistance(graphemes(written), graphemes(town)) <= 1))
            return true;
    }
    return false;
}

// Within three rows above a name line, the line that names a kind of business, faint as a logo's print may
// be, with a name printed in the same type right above it joined in front ("DELPHIN" over "APOTHEKE"), over
// a row of marks alone if need be.
std::optional<ShopLine> shopLineAbove(const ReceiptPage &page, const TextSegment &name)
{
    const TextLayout &layout = page.layout();
    for (int64_t r = name.row - 1; r >= 0 && r >= name.row - 3; --r) {
        for (const TextSegment &candidate : layout.segmentsInRow(r)) {
            if (candidate.page != name.page || !usableForShopName(page, candidate) || !namesABusiness(candidate))
                continue;
            const TextSegment &shop = layout.segments[candidate.id];
            QString text = withoutStrayPieces(shop.text);
            if (const std::optional<QString> first = nameOverShopLine(page, shop))
                text = *first + u' ' + text;
            return ShopLine { text, &shop };
        }
    }
    return std::nullopt;
}

// A row of segments none of which holds a letter or a digit.
bool holdsMarksAlone(const QList<TextSegment> &row)
{
    const auto wordless = [](const TextSegment &segment) {
        return std::none_of(segment.text.cbegin(), segment.text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    return !row.isEmpty() && std::all_of(row.cbegin(), row.cend(), wordless);
}

// The line right above one, in its column and at most a line and a half above it, across one empty row. A
// line alone in the first row of words above stands over it wherever it stands across: a till centres its
// name over lines it prints from the left. A row of marks alone (a speck or a stroke of the paper's edge read
// as "+") stands between like an empty one.
const TextSegment *lineRightAbove(const ReceiptPage &page, const TextSegment &below)
{
    const TextLayout &layout = page.layout();
    const double line = std::max(below.height, page.medianHeight());
    const TextSegment *above = nullptr;
    // Whether the row stands right above the line, or only marks stand between.
    bool nextToIt = true;
    for (int64_t r = below.row - 1; r >= 0 && r >= below.row - 2; --r) {
        const QList<TextSegment> row = layout.segmentsInRow(r);
        if (holdsMarksAlone(row))
            continue;
        const bool alone = nextToIt && row.size() == 1;
        nextToIt = false;
        for (const TextSegment &candidate : row) {
            if (candidate.page == below.page && below.box.minY() - candidate.box.maxY() < 1.5 * line
                && ((candidate.box.maxX() > below.box.minX() && candidate.box.minX() < below.box.maxX()) || alone))
                above = &layout.segments[candidate.id];
        }
        if (above)
            break;
    }
    return above;
}

// A line read as words, with no amount or date, outside the recipient's block.
bool readsAsNameLine(const ReceiptPage &page, const TextSegment &segment)
{
    const SegmentValues &values = page.values().value(segment.id);
    return isReadable(segment) && readsAsName(segment) && values.amounts.isEmpty() && values.dates.isEmpty()
        && !page.recipientSegments().contains(segment.id);
}

// Whether a name in legal form says no more than what kind of company it is, and where: its words other than
// its forms say the kind ("Markt GmbH") or the town of the address below it ("Technikmarkt Paderborn GmbH"),
// or there are none (a form alone on its line, "GmbH & Co. KG", under the rest of the name).
bool namesOnlyItsKindOfCompany(const ReceiptPage &page, const TextSegment &line, const QString &nameInForm)
{
    const QString rest = besidesLegalForms(nameInForm);
    if (rest.isEmpty() || Lexicon::regex(Pattern::companyWordsOnly).isMatchedIn(rest))
        return true;
    QString below;
    for (const TextSegment &address : page.layout().segmentsBelow(line, 3)) {
        if (isAddressLine(address))
            below += u' ' + fold(address.text);
    }
    QStringList kept;
    for (const QString &word : rest.split(u' ', Qt::SkipEmptyParts)) {
        if (letterCount(word) < 3 || !below.contains(word))
            kept.append(word);
    }
    return kept.size() < rest.split(u' ', Qt::SkipEmptyParts).size()
        && Lexicon::regex(Pattern::companyWordsOnly).isMatchedIn(kept.join(u' '));
}

} // namespace

// The head of the first page: its top-left line above an address or in large type, read with confidence: a
// logo's strokes read as letters stand large at the top too, but the engine is unsure of them.
void headOfPageCandidates(const SellerScan &scan, NameCandidates &accept)
{
    const ReceiptPage &page = scan.page;
    QList<const TextSegment *> head;
    for (const TextSegment &segment : page.layout().segments) {
        if (page.isOnFirstPage(segment) && page.topOnPage(segment) < 0.2 && isReadable(segment)
            && segment.confidence >= sureNameConfidence && !page.recipientSegments().contains(segment.id))
            head.append(&segment);
    }
    if (head.isEmpty())
        return;
    const TextSegment *topLeft = head.first();
    for (const TextSegment *segment : head) {
        if (segment->box.minY() < topLeft->box.minY()
            || (segment->box.minY() == topLeft->box.minY() && segment->box.minX() < topLeft->box.minX()))
            topLeft = segment;
    }
    const SegmentValues &values = page.values().value(topLeft->id);
    // A street or a town under a logo that could not be read is where the seller is, not who.
    if (values.amounts.isEmpty() && values.dates.isEmpty() && !isAddressLine(*topLeft)
        && !isStreetOverTown(page, *topLeft) && readsAsName(*topLeft)) {
        const QList<TextSegment> below = page.layout().segmentsBelow(
            *topLeft, 2, std::pair<double, double> { topLeft->box.minX(), topLeft->box.maxX() });
        const bool addressFollows = std::any_of(below.cbegin(), below.cend(), isAddressLine);
        if (addressFollows)
            accept(topLeft->text, NameWeight::topLeftOverAddress * factorOf(*topLeft), segmentEvidence(*topLeft), NameGround::PlaceOverAddress);
    }
}

// The lines of the head of the first page that may name the shop: read as words, no amount, date or address.
QList<const TextSegment *> headNameLines(const ReceiptPage &page)
{
    QList<const TextSegment *> lines;
    for (const TextSegment &segment : page.layout().segments) {
        if (page.isOnFirstPage(segment) && page.topOnPage(segment) < 0.3 && readsAsNameLine(page, segment)
            && !isAddressLine(segment) && !isStreetOverTown(page, segment))
            lines.append(&segment);
    }
    return lines;
}

bool standsUnderItsBrand(const ReceiptPage &page, const TextSegment &line)
{
    const TextSegment *above = lineRightAbove(page, line);
    return above && readsAsNameLine(page, *above) && !isAddressLine(*above)
        && page.heightRatio(*above) >= NameWeight::largeType && above->height >= NameWeight::largerThanItsOperator * line.height;
}

bool saysOnlyItsKindOfCompany(const ReceiptPage &page, const TextSegment &line, const QString &nameInForm)
{
    return namesOnlyItsKindOfCompany(page, line, nameInForm);
}

void largestTypeInHead(const SellerScan &scan, NameCandidates &accept)
{
    const QList<const TextSegment *> lines = headNameLines(scan.page);
    const TextSegment *largest = nullptr;
    for (const TextSegment *line : lines) {
        if (!largest || line->height > largest->height)
            largest = line;
    }
    if (largest && scan.page.heightRatio(*largest) >= NameWeight::largeType)
        accept(nameLineText(scan.page, *largest), NameWeight::largestTypeInHead * factorOf(*largest),
            segmentEvidence(*largest));
}

void brandInDomain(const SellerScan &scan, NameCandidates &accept)
{
    if (scan.domains.isEmpty())
        return;
    for (const TextSegment *line : headNameLines(scan.page)) {
        const QString letters = compactLetters(nameLineText(scan.page, *line));
        const bool repeated = letters.size() >= 3 && std::any_of(scan.domains.cbegin(), scan.domains.cend(), [&](QString domain) {
            return domain.remove(u'-') == letters;
        });
        if (repeated) {
            accept(nameLineText(scan.page, *line), NameWeight::brandInDomain * factorOf(*line), segmentEvidence(*line));
            return;
        }
    }
}

bool namesTheOwner(const ReceiptPage &page, const TextSegment &line)
{
    // Its capital I is read as a small l now and then ("lnh. A. Yilmaz"), as the look-alike table says.
    static const QString label = u"^"_qs + Lookalikes::labelPattern(u"inh"_qs);
    static const MurelloRegex ownerLabel { label + u"(?:\\.|aber(?:in)?\\b:?)\\s*\\p{L}"_qs };
    static const MurelloRegex labelAlone { label + u"(?:\\.|aber(?:in)?:?)$"_qs };
    const bool wholeRow = labelAlone.isMatchedIn(line.wordsReading.trimmed());
    QString row;
    for (const TextSegment &segment : page.layout().segmentsInRow(line.row)) {
        if (segment.page == line.page && (wholeRow || segment.box.maxX() <= line.box.maxX()))
            row += (row.isEmpty() ? QString() : u" "_qs) + segment.wordsReading;
    }
    return ownerLabel.isMatchedIn(row);
}

void repeatedNameCandidates(const SellerScan &scan, NameCandidates &accept)
{
    const ReceiptPage &page = scan.page;
    const TextLayout &layout = page.layout();
    QList<QString> compacts;
    for (const TextSegment &segment : layout.segments)
        compacts.append(compactLetters(segment.text));
    for (const TextSegment &segment : layout.segments) {
        if (!page.isOnFirstPage(segment) || page.topOnPage(segment) >= 0.2 || !isReadable(segment)
            || hasDigit(segment.text) || isAddressLine(segment) || page.recipientSegments().contains(segment.id))
            continue;
        const QString &name = compacts[segment.id];
        if (name.size() < 6)
            continue;
        int repeats = 0;
        bool place = false;
        for (const TextSegment &other : layout.segments) {
            if (other.row == segment.row || !compacts[other.id].contains(name))
                continue;
            place = place || isAddressLine(other);
            ++repeats;
        }
        // The lines printing it again attest its letters: it counts in full, however unsure the line was read.
        if (repeats >= 2 && !place)
            accept(segment.text,
                NameWeight::repeatedName
                    + NameWeight::repeatedNamePerLine * std::min(repeats, NameWeight::repeatedNameMostLines),
                segmentEvidence(segment));
    }
}

std::optional<ShopLine> shopRunBy(const ReceiptPage &page, const TextSegment &line)
{
    if (!Lexicon::regex(Pattern::legalForm).isMatchedIn(line.text)
        || Lexicon::regex(Pattern::businessKind).isMatchedIn(line.folded))
        return std::nullopt;
    std::optional<ShopLine> shop = shopLineAbove(page, line);
    if (!shop || lineRightAbove(page, line) != shop->segment)
        return std::nullopt;
    return shop;
}

std::optional<QString> nameOverCompanyKind(
    const ReceiptPage &page, const TextSegment &line, const QString &inForm)
{
    if (!namesOnlyItsKindOfCompany(page, line, inForm))
        return std::nullopt;
    QString joined = inForm;
    const TextSegment *current = &line;
    for (int step = 0; step < 2; ++step) {
        const TextSegment *above = lineRightAbove(page, *current);
        if (!above || !readsAsNameLine(page, *above)
            || Lexicon::regex(Pattern::addressLine).isMatchedIn(above->text))
            break;
        joined = nameLineText(page, *above) + u' ' + joined;
        current = above;
        if (!namesOnlyItsKindOfCompany(page, *current, joined))
            break;
    }
    if (current == &line)
        return std::nullopt;
    const std::optional<QString> cleaned = SellerAnalyzer::cleanedSellerName(joined);
    if (!cleaned || !SellerAnalyzer::isPlausibleSellerName(*cleaned))
        return std::nullopt;
    return joined;
}

void nameAboveAddressCandidate(const SellerScan &scan, NameCandidates &accept)
{
    const ReceiptPage &page = scan.page;
    const TextLayout &layout = page.layout();
    // The shop's address heads the receipt: below its first price, a number before a word is an item's ("3957
    // LADEKABEL"), not a postal code before a town. Opening hours ("Mo-Sa 7.00-20.00 Uhr") are no price.
    double firstPrice = 0.5;
    for (const TextSegment &segment : layout.segments) {
        const QList<AmountToken> &amounts = page.values()[segment.id].amounts;
        if (!page.isOnFirstPage(segment) || page.recipientSegments().contains(segment.id)
            || std::none_of(amounts.cbegin(), amounts.cend(), [](const AmountToken &amount) { return !amount.isWhole; }))
            continue;
        if (!Lexicon::regex(Pattern::openingHours).isMatchedIn(layout.foldedRowText(segment.row)))
            firstPrice = std::min(firstPrice, page.topOnPage(segment));
    }
    for (const TextSegment &segment : layout.segments) {
        // A scrap of a logo or a slogan read as a postal code before a word ("1989 und") is read unsure; an
        // address is printed in the receipt's plain type, and one read faint has its town's line under it.
        if (!page.isOnFirstPage(segment) || page.topOnPage(segment) > firstPrice
            || page.recipientSegments().contains(segment.id) || !isAddressLine(segment)
            || segment.confidence < sureNameConfidence)
            continue;
        const TextSegment *current = &segment;
        // A shop that calls itself the reader's at the top ("Ihr toom Baumarkt"), over its slogan, with no name
        // above it: the shop's name is the rest of that line.
        static const MurelloRegex possessive { u"^\\s*(?:mein|meine|dein|deine|ihr|ihre|unser|unsere)\\s+(?=\\p{L})"_qs };
        const TextSegment *yours = nullptr;
        // Up over the address's other lines (a street above its town) to the first line that is none.
        for (int step = 0; step < 3; ++step) {
            const TextSegment *above = lineRightAbove(page, *current);
            if (!above) {
                // Not where the rest says a kind alone ("Mein Drogeriemarkt"): that is a slogan under a logo.
                if (yours) {
                    TextSegment rest = *yours;
                    rest.text = rest.text.trimmed().section(u' ', 1, -1, QString::SectionSkipEmpty);
                    rest.folded = fold(rest.text);
                    rest.words.removeFirst();
                    rest.wordReadings.removeFirst();
                    rest.wordsReading = rest.wordReadings.join(u' ');
                    if (!namesItsKindAlone(page, rest))
                        accept(rest.text, NameWeight::nameOverAddress * factorOf(*yours), segmentEvidence(*yours), NameGround::PlaceOverAddress);
                }
                return;
            }
            // A slogan between the name and the address ("ROSSMANN" over "Mein Drogeriemarkt") is passed over as
            // well: the name stands above it.
            if (isAddressLine(*above) || isStreetOverTown(page, *above) || namesTheBranch(*above)
                || namesTheTownBelow(page, *above) || namesANumber(above->text)
                || (step < 2 && Lexicon::regex(Pattern::sloganLine).isMatchedIn(above->text))) {
                if (possessive.isMatchedIn(above->folded) && namesABusiness(*above) && readsAsNameLine(page, *above))
                    yours = above;
                current = above;
                continue;
            }
            if (!readsAsNameLine(page, *above))
                return;
            // The company that runs the shop, in small print under the brand the head prints large: the brand.
            if (SellerAnalyzer::nameBeforeLegalForm(above->text) && standsUnderItsBrand(page, *above)) {
                const TextSegment *brand = lineRightAbove(page, *above);
                accept(nameLineText(page, *brand), NameWeight::nameOverAddress * factorOf(*brand), segmentEvidence(*brand),
                    NameGround::PlaceOverAddress);
                return;
            }
            // The owner's line says whose the shop is ("Inh. Ahmet Yilmaz"): the shop's name stands above it.
            if (namesTheOwner(page, *above)) {
                if (const TextSegment *shop = lineRightAbove(page, *above);
                    shop && !isAddressLine(*shop) && readsAsNameLine(page, *shop)) {
                    // The shop's line may say its kind alone, under the rest of its name ("ESSO" over "Tankstelle"),
                    // or the rest of a name whose kind stands alone right above it ("Apotheke" over "am Rathaus").
                    QString name = nameLineText(page, *shop);
                    const TextSegment *kind = lineRightAbove(page, *shop);
                    if (namesItsKindAlone(page, *shop))
                        name = nameEndingInKind(page, *shop).value_or(name);
                    else if (kind && readsAsNameLine(page, *kind) && namesItsKindAlone(page, *kind))
                        name = withoutStrayPieces(kind->text) + u' ' + name;
                    accept(name, NameWeight::nameOverAddress * factorOf(*shop), segmentEvidence(*shop), NameGround::PlaceOverAddress);
                    return;
                }
            }
            // A line that says the shop's kind and no one's name, under the name in the same type, is the rest
            // of that name ("Müller" over "Drogeriemarkt").
            if (const std::optional<QString> name = nameEndingInKind(page, *above)) {
                accept(*name, NameWeight::nameOverAddress * factorOf(*above), segmentEvidence(*above), NameGround::PlaceOverAddress);
                return;
            }
            // A name that says no kind of business, under one that does, is the owner's under the shop's
            // ("Delphin Apotheke" over "Alina Schunk"), and so is a company that says none right under it ("Aral
            // Tankstelle" over "Hans Müller GmbH & Co. KG"), the one that runs the shop: the shop is the seller.
            const std::optional<ShopLine> shop = shopLineAbove(page, *above);
            if (shop && (!namesABusiness(*above) || shopRunBy(page, *above))) {
                // A kind of business alone right over a name begins that name ("Restaurant" over "Zur Linde").
                const bool kindAlone = shop->name == withoutStrayPieces(shop->segment->text)
                    && namesItsKindAlone(page, *shop->segment);
                if (kindAlone && lineRightAbove(page, *above) == shop->segment) {
                    accept(shop->name + u' ' + nameLineText(page, *above), NameWeight::nameOverAddress * factorOf(*above),
                        segmentEvidence(*above), NameGround::PlaceOverAddress);
                    return;
                }
                accept(shop->name, NameWeight::nameOverAddress * factorOf(*shop->segment), segmentEvidence(*shop->segment),
                    NameGround::PlaceOverAddress);
                return;
            }
            // A line that says a trade alone under a name that says its own ("Metzgerei Brinkmann" over "Fleisch-
            // und Wurstwaren"), or under one in larger type, tells what the shop above sells: that name is the seller.
            if (namesItsKindAlone(page, *above)) {
                const TextSegment *name = lineRightAbove(page, *above);
                if (name && !isAddressLine(*name) && readsAsNameLine(page, *name) && !namesItsKindAlone(page, *name)
                    && (namesABusiness(*name) || name->height > 1.35 * above->height)) {
                    accept(nameLineText(page, *name), NameWeight::nameOverAddress * factorOf(*name), segmentEvidence(*name),
                        NameGround::PlaceOverAddress);
                    return;
                }
            }
            accept(nameLineText(page, *above), NameWeight::nameOverAddress * factorOf(*above), segmentEvidence(*above),
                NameGround::PlaceOverAddress);
            return;
        }
        return;
    }
}

} // namespace Murello::SellerNames
