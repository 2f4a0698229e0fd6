// The seller's name: the ordered list of the rules that name it (return addresses, payment codes, seller labels,
// legal forms, the head of the first page, the block of the seller's VAT identifier), their candidates merged by
// name and ranked.
#include "Murello/Lexicon.h"
#include "Murello/Lookalikes.h"
#include "Murello/MurelloRegex.h"
#include "Murello/SellerAnalyzer.h"
#include "Murello/SellerNameRules.h"
#include "Murello/TextFolding.h"

#include <algorithm>

namespace Murello {

using namespace SellerNames;

namespace {

const QStringList nameCutMarkers { u" doing business as "_qs, u" d/b/a "_qs, u" dba "_qs, u" f/k/a "_qs, u" fka "_qs,
    u" c/o "_qs, u" formerly "_qs };

bool isNameTrimCharacter(QChar c)
{
    static const QString marks = u" ,;:|\u2022\u00B7-\u2013"_qs;
    return marks.contains(c) || c == u'\t' || c.category() == QChar::Separator_Space;
}

// Drops the folded prefix's length from the start of the text as written.
QString withoutNamePrefix(const QString &text, bool atLeastOne)
{
    const auto prefix = Lexicon::regex(Pattern::sellerNamePrefix).firstMatch(fold(text));
    const qsizetype length = prefix ? prefix->range().length : 0;
    if ((atLeastOne ? length >= 1 : length > 0) && length < text.size())
        return text.mid(length);
    return text;
}

int numericCount(const QString &text)
{
    return int(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isNumber(); }));
}

// A name's first word one letter apart from the first word of the same company's name in legal form ("ALDTI"
// over "Aldi GmbH & Co. KG"): a logo's type is read amiss more often than the small print of the company's name,
// which spells it as registered.
QString spelledAsRegistered(const SellerNameEntry &entry)
{
    QStringList words = entry.name.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || SellerAnalyzer::nameBeforeLegalForm(entry.name))
        return entry.name;
    const QString first = fold(words.first());
    for (const QString &spelling : entry.spellings) {
        const QString registered = spelling.section(u' ', 0, 0, QString::SectionSkipEmpty);
        const QString key = fold(registered);
        const bool letters
            = std::all_of(registered.cbegin(), registered.cend(), [](QChar c) { return c.isLetter(); });
        if (!SellerAnalyzer::nameBeforeLegalForm(spelling) || key == first || key.size() < 3 || !letters
            || editDistance(graphemes(key), graphemes(first)) != 1)
            continue;
        const QString &read = words.first();
        words.first() = read == read.toUpper() ? registered.toUpper()
            : read == read.toLower()           ? registered.toLower()
                                               : registered;
        return words.join(u' ');
    }
    return entry.name;
}

// Candidates that name one company become one entry: its best name and place, its total score. Names of
// the receiving company, or names that hold one of its longer names, are dropped.
QList<SellerNameEntry> mergedSellerNames(const QList<SellerNameCandidate> &candidates, const QSet<QString> &ownNames)
{
    QList<SellerNameEntry> entries;
    for (const SellerNameCandidate &candidate : candidates) {
        const std::optional<QString> key = ReceiptPage::normalizedName(candidate.name);
        if (!key)
            continue;
        const bool own = ownNames.contains(*key)
            || std::any_of(ownNames.cbegin(), ownNames.cend(),
                [&key](const QString &name) { return name.size() > 5 && key->contains(name); });
        if (own)
            continue;
        const auto match = std::find_if(entries.begin(), entries.end(), [&key](const SellerNameEntry &entry) {
            if (entry.key == *key)
                return true;
            const qsizetype smaller = std::min(entry.key.size(), key->size());
            if (smaller < 4 || std::abs(entry.key.size() - key->size()) > 2)
                return false;
            // A short name read with one letter wrong ("ALDTI" over "Aldi GmbH & Co. KG") is still the one
            // name; two letters apart, names as short are other names.
            const int distance = editDistance(graphemes(entry.key), graphemes(*key));
            return smaller > 5 ? distance < 3 : distance < 2;
        });
        if (match == entries.end()) {
            entries.append({ candidate.name, *key, candidate.score, candidate.score, candidate.evidence,
                { { candidate.ground, candidate.score } }, { candidate.name } });
            continue;
        }
        match->spellings.append(candidate.name);
        const auto shared = candidate.ground == NameGround::Own
            ? match->grounds.end()
            : std::find_if(match->grounds.begin(), match->grounds.end(),
                  [&candidate](const std::pair<NameGround, double> &ground) {
                      return ground.first == candidate.ground;
                  });
        if (shared == match->grounds.end())
            match->grounds.append({ candidate.ground, candidate.score });
        else
            shared->second = std::max(shared->second, candidate.score);
        // The best score, and a share of each other one.
        double best = 0;
        double shares = 0;
        for (const auto &ground : std::as_const(match->grounds)) {
            best = std::max(best, ground.second);
            shares += std::min(NameWeight::agreeingScore, ground.second);
        }
        match->total = best + shares - std::min(NameWeight::agreeingScore, best);
        if (candidate.score > match->best) {
            match->name = candidate.name;
            match->best = candidate.score;
            match->evidence = candidate.evidence;
        }
    }
    for (SellerNameEntry &entry : entries)
        entry.name = spelledAsRegistered(entry);
    return entries;
}

} // namespace

namespace SellerNames {

bool isWhitespace(QChar c)
{
    return c.isSpace();
}

bool formsWords(const QString &text)
{
    int letters = 0;
    int marks = 0;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (const QChar c : text) {
        if (c.isLetter())
            ++letters;
        else if (!c.isSpace())
            ++marks;
    }
    return !words.isEmpty() && letters >= 4 * marks && letters >= 3.5 * double(words.size());
}

bool isMostlyLetters(const QString &text)
{
    const auto letters = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
    const auto marks
        = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isLetterOrNumber() && !c.isSpace(); });
    return letters >= 2 * marks;
}

bool isReadable(const TextSegment &segment)
{
    return isMostlyLetters(segment.text)
        && (segment.confidence >= sureNameConfidence
            || (segment.confidence >= leastNameConfidence && formsWords(segment.text)));
}

bool isAddressLine(const TextSegment &segment)
{
    // Recognition reads the "ß" of "Straße" as a "B" and the full stop of "Str." as a comma or not at all, and a
    // house number set apart by a wide gap becomes a segment of its own: a street so read is still where the
    // seller is, not who.
    static const MurelloRegex misreadStreet { u"(?:strabe|str,?)\\s?\\d|(?:str[.,]?|strasse|strabe)\\s*$"_qs };
    const auto namesAStreet = [](const QString &folded) {
        return Lexicon::regex(Pattern::addressLine).isMatchedIn(folded) || misreadStreet.isMatchedIn(folded);
    };
    const QString folded = fold(segment.text);
    const QString &read = segment.wordsReading;
    // A speck read as a mark before a word ("33100 _Pohlweg") keeps the postal code from its town.
    QString unmarked;
    for (const QChar c : folded) {
        if (c.isLetterOrNumber() || c.isSpace() || QStringView(u".,-/&'").contains(c))
            unmarked.append(c);
    }
    return namesAStreet(folded) || (read != folded && namesAStreet(read)) || (unmarked != folded && namesAStreet(unmarked));
}

bool isStreetOverTown(const ReceiptPage &page, const TextSegment &segment)
{
    // A shopping centre's or a building's name may stand before the street ("Pader-Center, Am Hoppenhof 33").
    static const MurelloRegex numbered {
        u"^(?:[^,]{2,40},\\s*)?\\p{L}[\\p{L}.\\- ]*\\p{L}\\.?\\s+\\d{1,4}(?:\\s?[a-z])?(?:\\s?-\\s?\\d{1,4})?$"_qs
    };
    // French and Luxembourg streets print the number first ("12 Rue de la République", "3bis, avenue Foch").
    static const MurelloRegex numberFirst {
        u"^\\d{1,4}(?:\\s?(?:bis|ter|[a-z]))?,?\\s+\\p{L}[\\p{L}'\u2019.\\- ]*\\p{L}$"_qs
    };
    const QString text = segment.text.trimmed();
    if (!numbered.isMatchedIn(text) && !numberFirst.isMatchedIn(text))
        return false;
    const QList<TextSegment> below = page.layout().segmentsBelow(segment, 1);
    return std::any_of(below.cbegin(), below.cend(),
        [](const TextSegment &town) { return Lexicon::regex(Pattern::postalCodeCity).isMatchedIn(town.text); });
}

double factorOf(const TextSegment &segment)
{
    return double(segment.confidence) * NameWeight::lineFactorSure + NameWeight::lineFactorBase;
}

QList<ReceiptEvidence> segmentEvidence(const TextSegment &segment)
{
    return segment.evidence();
}

qsizetype letterCount(const QString &text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

bool isStrayPiece(const QString &piece)
{
    return piece.size() <= 2 && letterCount(piece) < 2;
}

QString besidesLegalForms(const QString &nameInForm)
{
    QString rest;
    qsizetype from = 0;
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::legalForm).matches(nameInForm)) {
        rest += nameInForm.mid(from, match.range().location - from);
        from = match.range().location + match.range().length;
    }
    return fold(rest + nameInForm.mid(from)).trimmed();
}

bool isLegalFormAlone(const QString &text)
{
    // Letters of the line that none remain of were all forms.
    const QString rest = besidesLegalForms(text);
    return hasLetter(text) && std::none_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool namesANumber(const QString &text)
{
    static const MurelloRegex labelledNumber {
        u"^\\p{L}[\\p{L}.-]*(?:nr|nummer|(?<![\\p{L}])no)\\.?\\s?:?\\s?\\d[\\d\\s/-]*$"_qs
    };
    return labelledNumber.isMatchedIn(fold(text).trimmed());
}

bool namesABusiness(const TextSegment &segment)
{
    return Lexicon::regex(Pattern::businessKind).isMatchedIn(segment.wordsReading)
        || Lexicon::regex(Pattern::legalForm).isMatchedIn(segment.text);
}

QString withoutStrayPieces(const QString &text)
{
    QStringList pieces = text.split(u' ', Qt::SkipEmptyParts);
    while (pieces.size() > 1 && isStrayPiece(pieces.first()))
        pieces.removeFirst();
    while (pieces.size() > 1 && isStrayPiece(pieces.last()))
        pieces.removeLast();
    return pieces.join(u' ');
}

QString readingWithoutStrayPieces(const TextSegment &segment)
{
    QList<qsizetype> pieces;
    for (qsizetype i = 0; i < segment.words.size() && i < segment.wordReadings.size(); ++i) {
        if (!segment.words[i].text.isEmpty())
            pieces.append(i);
    }
    while (pieces.size() > 1 && isStrayPiece(segment.words[pieces.first()].text))
        pieces.removeFirst();
    while (pieces.size() > 1 && isStrayPiece(segment.words[pieces.last()].text))
        pieces.removeLast();
    QStringList readings;
    for (const qsizetype i : pieces)
        readings.append(segment.wordReadings[i]);
    return readings.join(u' ');
}

QString withoutLetterSpacing(const QString &text)
{
    const QStringList pieces = text.split(u' ', Qt::SkipEmptyParts);
    QStringList words;
    for (qsizetype i = 0; i < pieces.size();) {
        qsizetype end = i;
        while (end < pieces.size() && pieces[end].size() == 1 && pieces[end].at(0).isLetterOrNumber())
            ++end;
        if (end - i < 3) {
            words.append(pieces[i]);
            ++i;
            continue;
        }
        // The run as words: a capital after a small letter starts the next ("t o o m B a u m a r k t"), and a
        // digit beside a letter is the letter it stands for ("t 0 0 m").
        QString word;
        for (qsizetype k = i; k < end; ++k) {
            QChar c = pieces[k].at(0);
            const bool besideLetter = (k > i && pieces[k - 1].at(0).isLetter()) || (k + 1 < end && pieces[k + 1].at(0).isLetter());
            if (c.isDigit() && besideLetter)
                c = Lookalikes::printedFor(c, Lookalikes::inWord);
            if (!word.isEmpty() && c.isUpper() && word.back().isLower()) {
                words.append(word);
                word.clear();
            }
            word += c;
        }
        words.append(word);
        i = end;
    }
    return words.join(u' ');
}

void NameCandidates::operator()(
    const QString &text, double score, const QList<ReceiptEvidence> &evidence, NameGround ground)
{
    std::optional<QString> name = SellerAnalyzer::cleanedSellerName(withoutLetterSpacing(text));
    if (!name || !SellerAnalyzer::isPlausibleSellerName(*name))
        return;
    if (const std::optional<QString> spelled = spelledAsDomain(*name, m_domains))
        name = spelled;
    m_candidates.append({ *name, score, evidence, ground });
}

} // namespace SellerNames

std::optional<QString> SellerAnalyzer::nameBeforeLegalForm(const QString &text)
{
    if (text.split(u' ', Qt::SkipEmptyParts).size() > 12)
        return std::nullopt;
    // Two letters after four digits end a Dutch postal code ("1012 AB Amsterdam"), and "KG" after a quantity is
    // its unit ("POMMES 1KG", "Hack 0,5 KG"): neither ends a name.
    static const MurelloRegex postalDigits { u"(?<![\\d])\\d{4}\\s?$"_qs };
    static const MurelloRegex quantity { u"\\d$|\\d[,.]\\d{1,3}\\s?$"_qs };
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::legalForm).matches(text)) {
        if (match.range().location == 0)
            continue;
        const QString before = text.left(match.range().location);
        // An ampersand joins names and a form follows the name: letters after one ("WUNSCHLOS & SE", a
        // slogan's word read amiss) are no form.
        if (trimmedWhere(before, isWhitespace).endsWith(u'&'))
            continue;
        if (match.range().length == 2 && postalDigits.isMatchedIn(before))
            continue;
        if (text.mid(match.range().location, match.range().length).compare(u"KG"_qs, Qt::CaseInsensitive) == 0
            && quantity.isMatchedIn(before))
            continue;
        const QString head = withoutNamePrefix(text.left(match.range().location + match.range().length), false);
        return trimmedWhere(head, isWhitespace);
    }
    return std::nullopt;
}

std::optional<QString> SellerAnalyzer::cleanedSellerName(const QString &text)
{
    QString name = withoutNamePrefix(trimmedWhere(text, isWhitespace), true);
    for (const QString &marker : nameCutMarkers) {
        const qsizetype at = name.indexOf(marker, 0, Qt::CaseInsensitive);
        if (at >= 0)
            name = name.left(at);
    }
    QStringList kept;
    for (const QString &piece : name.split(u' ', Qt::SkipEmptyParts)) {
        if (!piece.contains(u'@'))
            kept.append(piece);
    }
    name = kept.join(u' ');
    // A lone quotation mark opens or closes no quote: a speck read beside a word ("DELPHIN "APOTHEKE"). A pair
    // is the name's own (Gasthaus "Zur Linde").
    static const QString quotes = u"\"\u201C\u201D\u201E\u00AB\u00BB"_qs;
    const auto isQuote = [](QChar c) { return quotes.contains(c); };
    if (std::count_if(name.cbegin(), name.cend(), isQuote) == 1) {
        name.removeIf(isQuote);
        name = name.simplified();
    }
    if (const std::optional<QString> beforeForm = nameBeforeLegalForm(name))
        name = *beforeForm;
    name = trimmedWhere(name, isNameTrimCharacter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

bool SellerAnalyzer::isPlausibleSellerName(const QString &name)
{
    const QString folded = fold(name);
    return name.size() >= 2 && name.size() <= 80 && hasLetter(name)
        && !Lexicon::regex(Pattern::headerNoiseLine).isMatchedIn(folded)
        && !Lexicon::regex(Pattern::billToLabel).isMatchedIn(folded) && 3 * numericCount(name) < name.size()
        && !Lexicon::regex(Pattern::email).isMatchedIn(name) && !folded.startsWith(u"www.")
        && !folded.startsWith(u"http") && !Lexicon::regex(Pattern::openingHours).isMatchedIn(folded)
        && !Lexicon::regex(Pattern::sloganLine).isMatchedIn(name) && !isLegalFormAlone(name) && !namesANumber(name);
}

std::optional<TextSegment> SellerAnalyzer::vatBlockHead(const TextSegment &segment) const
{
    const double line = std::max(segment.height, m_page.medianHeight());
    const TextSegment *current = &segment;
    const TextSegment *head = nullptr;
    for (int64_t r = segment.row - 1; r >= 0 && r < m_page.layout().rows.size() && m_page.layout().rows[r].page == segment.page;
        --r) {
        const TextSegment *aligned = nullptr;
        for (const int64_t id : m_page.layout().rows[r].segmentIDs) {
            if (std::abs(m_page.layout().segments[id].box.minX() - current->box.minX()) < 0.02) {
                aligned = &m_page.layout().segments[id];
                break;
            }
        }
        if (aligned) {
            if (current->box.minY() - aligned->box.maxY() > 1.3 * line)
                break;
            head = aligned;
            current = aligned;
        } else if (current->box.minY() - m_page.layout().rows[r].box.maxY() > 1.5 * line) {
            break;
        }
    }
    if (!head || m_page.recipientSegments().contains(head->id) || !hasLetter(head->folded)
        || Lexicon::regex(Pattern::addressLine).isMatchedIn(head->text)
        || Lexicon::regex(Pattern::email).isMatchedIn(head->text))
        return std::nullopt;
    return *head;
}

namespace {

// The line the rules of a name in legal form read: a letter-spaced name as a whole at its first segment; none for
// the rest of such a line, for the recipient's block and for a line read too unsure. The owner's name in legal
// form ("Inh. Dr. K. Müller e.K.") says whose the shop is, and so does the company that runs the shop named right
// above it: the shop's own name stands above them.
struct NameInForm
{
    QString name;
    // It says no more than its kind of company, and no name above it completes it.
    bool kindAlone = false;
};

std::optional<NameInForm> nameInLegalForm(const ReceiptPage &page, const TextSegment &segment)
{
    const std::optional<QString> spacedLine = spacedNameLine(page, segment);
    const bool restOfSpacedLine = spacedLine && page.layout().rows[segment.row].segmentIDs.first() != segment.id;
    if (page.isRecipient(segment) || !isReadable(segment) || restOfSpacedLine)
        return std::nullopt;
    const std::optional<QString> beforeForm = SellerAnalyzer::nameBeforeLegalForm(spacedLine.value_or(segment.text));
    if (!beforeForm || namesTheOwner(page, segment) || shopRunBy(page, segment))
        return std::nullopt;
    // A legal form under a name that says only what kind of company it is ("Markt GmbH", "Stiftung & Co. KG" under
    // "PENNY") ends the name on the line above.
    if (const std::optional<QString> joined = nameOverCompanyKind(page, segment, *beforeForm))
        return NameInForm { *joined, false };
    return NameInForm { *beforeForm, saysOnlyItsKindOfCompany(page, segment, *beforeForm) };
}

enum class Part { head, middle, foot };

Part partOf(const ReceiptPage &page, const TextSegment &segment)
{
    if (page.topOnPage(segment) > 0.82)
        return Part::foot;
    return page.isOnFirstPage(segment) && page.topOnPage(segment) < 0.3 ? Part::head : Part::middle;
}

void legalFormIn(const SellerScan &scan, NameCandidates &accept, Part part, double weight)
{
    for (const TextSegment &segment : scan.page.layout().segments) {
        if (partOf(scan.page, segment) != part)
            continue;
        const std::optional<NameInForm> name = nameInLegalForm(scan.page, segment);
        if (!name)
            continue;
        // The company under the brand the head prints large runs the shop: the name a customer knows is the brand's.
        double weighed = name->kindAlone ? std::min(weight, NameWeight::kindOfCompanyAlone) : weight;
        if (part == Part::head && standsUnderItsBrand(scan.page, segment))
            weighed = std::min(weighed, NameWeight::legalFormAtFoot);
        accept(name->name, weighed * factorOf(segment), segmentEvidence(segment));
    }
}

void returnAddressLine(const SellerScan &scan, NameCandidates &accept)
{
    for (const TextSegment &segment : scan.page.layout().segments) {
        const std::optional<QString> name = ReceiptPage::returnAddressName(segment.text);
        if (name && !scan.page.isRecipient(segment) && scan.page.isReturnAddressLine(segment))
            accept(*name, NameWeight::returnAddressLine * factorOf(segment), segmentEvidence(segment));
    }
}

void returnAddressAtFoot(const SellerScan &scan, NameCandidates &accept)
{
    for (const TextSegment &segment : scan.page.layout().segments) {
        const std::optional<QString> name = ReceiptPage::returnAddressName(segment.text);
        if (name && !scan.page.isRecipient(segment) && scan.page.topOnPage(segment) > 0.82
            && !scan.page.isReturnAddressLine(segment))
            accept(*name, NameWeight::returnAddressAtFoot * factorOf(segment), segmentEvidence(segment));
    }
}

void paymentCodeCreditor(const SellerScan &scan, NameCandidates &accept)
{
    for (const ReceiptPaymentCode &code : scan.page.codes()) {
        if (code.creditorName)
            accept(*code.creditorName, NameWeight::paymentCodeCreditor, code.evidence);
    }
}

// A seller label is honoured wherever it stands: the rest of its line, or the line under it.
void sellerLabel(const SellerScan &scan, NameCandidates &accept)
{
    const ReceiptPage &page = scan.page;
    for (const TextSegment &segment : page.layout().segments) {
        const auto label = Lexicon::regex(Pattern::sellerLabel).firstMatch(segment.folded);
        if (!label)
            continue;
        const auto rest = segment.textSuffix(label->range().location + label->range().length);
        if (rest && hasLetter(rest->first) && rest->first.size() > 2) {
            accept(rest->first, NameWeight::sellerLabel * factorOf(segment), segment.textEvidence(rest->second));
            continue;
        }
        const QList<ReceiptEvidence> labelEvidence = segment.foldedEvidence(label->range());
        const Rect box = labelEvidence.isEmpty() ? segment.box : labelEvidence.first().box;
        for (const TextSegment &below :
            page.layout().segmentsBelow(segment, 1, std::pair<double, double> { box.minX(), box.maxX() })) {
            if (page.isRecipient(below))
                continue;
            accept(below.text, NameWeight::sellerLabel * factorOf(below), segmentEvidence(below));
            break;
        }
    }
}

void legalFormAtHead(const SellerScan &scan, NameCandidates &accept)
{
    legalFormIn(scan, accept, Part::head, NameWeight::legalFormAtHead);
}

void legalFormElsewhere(const SellerScan &scan, NameCandidates &accept)
{
    legalFormIn(scan, accept, Part::middle, NameWeight::legalFormElsewhere);
}

void legalFormAtFoot(const SellerScan &scan, NameCandidates &accept)
{
    legalFormIn(scan, accept, Part::foot, NameWeight::legalFormAtFoot);
}

void vatBlockHead(const SellerScan &scan, NameCandidates &accept)
{
    if (scan.vatBlockHead)
        accept(scan.vatBlockHead->text, NameWeight::vatBlockHead * factorOf(*scan.vatBlockHead),
            segmentEvidence(*scan.vatBlockHead));
}

// The rules that name the seller, strongest first; each hands in the candidates it finds, weighed from NameWeight.
struct SellerRule
{
    std::string_view name;
    void (*find)(const SellerScan &scan, NameCandidates &accept);
};

constexpr SellerRule sellerRules[] = {
    { "returnAddressLine", returnAddressLine },
    { "paymentCodeCreditor", paymentCodeCreditor },
    { "sellerLabel", sellerLabel },
    { "brandInDomain", brandInDomain },
    { "legalFormAtHead", legalFormAtHead },
    { "repeatedName", repeatedNameCandidates },
    { "returnAddressAtFoot", returnAddressAtFoot },
    { "nameOverAddress", nameAboveAddressCandidate },
    { "topLeftOverAddress", headOfPageCandidates },
    { "largestTypeInHead", largestTypeInHead },
    { "legalFormElsewhere", legalFormElsewhere },
    { "vatBlockHead", vatBlockHead },
    // The company that runs the shop, at the foot: only where nothing above names the seller.
    { "legalFormAtFoot", legalFormAtFoot },
};

} // namespace

void SellerAnalyzer::findSellerName(PartyAnalysis &party) const
{
    const QStringList domains = domainNames(m_page.layout());
    NameCandidates accept(domains);
    std::optional<TextSegment> vatHead;
    if (party.sellerVATSegment && *party.sellerVATSegment >= 0 && *party.sellerVATSegment < m_page.layout().segments.size())
        vatHead = vatBlockHead(m_page.layout().segments[*party.sellerVATSegment]);
    const SellerScan scan { m_page, domains, vatHead };
    for (const SellerRule &rule : sellerRules)
        rule.find(scan, accept);

    QList<SellerNameEntry> entries = mergedSellerNames(accept.candidates(), m_page.ownNames());
    std::stable_sort(entries.begin(), entries.end(),
        [](const SellerNameEntry &a, const SellerNameEntry &b) { return a.total > b.total; });
    party.sellerNameCandidates.clear();
    for (const SellerNameEntry &entry : entries) {
        party.sellerNameCandidates.append(
            { mendedSellerName(entry.name, m_page.layout()), std::min(entry.total / NameWeight::certainScore, NameWeight::mostConfidence), entry.evidence });
    }
    if (!party.sellerNameCandidates.isEmpty()
        && party.sellerNameCandidates.first().confidence >= ReceiptValueDefaults::minimumConfidence)
        party.sellerName = party.sellerNameCandidates.first();
}

} // namespace Murello
