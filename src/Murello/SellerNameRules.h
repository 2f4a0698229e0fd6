// The seller name's rules share these: what a candidate stands on, what every rule reads, where candidates are
// handed in, and the tests of a line's letters the rules apply; their weights stand in SellerRules.h. The rules
// and their ordered list stand in SellerName (labels, codes, legal forms, the VAT block, the merging and ranking),
// SellerNameHead (the head of the page and the lines above the shop's address) and SellerNameSpelling (the
// name's letters mended from its other spellings on the document).
#pragma once

#include "Murello/SellerAnalyzer.h"
#include "Murello/SellerRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Murello::SellerNames {

// What a candidate's score stands on. A line above the address is one observation, however many of the
// rules see it: its place over the address (the top-left line, the line right above the first address)
// counts once for a name. Every other rule stands on evidence of its own.
enum class NameGround
{
    Own,
    PlaceOverAddress,
};

struct SellerNameCandidate
{
    QString name;
    double score = 0;
    QList<ReceiptEvidence> evidence;
    NameGround ground = NameGround::Own;
};

struct SellerNameEntry
{
    QString name;
    QString key;
    double total = 0;
    double best = 0;
    QList<ReceiptEvidence> evidence;
    // The scores that add to the total: one per rule of its own, the best one per shared ground.
    QList<std::pair<NameGround, double>> grounds;
    // Every spelling the rules handed in for it.
    QStringList spellings;
};

// Recognised lines below this confidence are often logos and pictures read as letters; faint print that is
// read right still forms words of letters, which such noise seldom does.
constexpr float sureNameConfidence = 0.6f;
constexpr float leastNameConfidence = 0.35f;
// A line the engine is all but certain of; below it, a line must also read as words to be taken for a name
// on its size alone.
constexpr float certainNameConfidence = 0.8f;

// Where the rules hand in their candidates: each is cleaned, kept only where it is a plausible name, spelled
// as the document's own web or mail domain spells it, and weighed with its rule's score.
class NameCandidates
{
public:
    explicit NameCandidates(const QStringList &domains)
        : m_domains(domains)
    {
    }
    void operator()(const QString &text, double score, const QList<ReceiptEvidence> &evidence,
        NameGround ground = NameGround::Own);
    const QList<SellerNameCandidate> &candidates() const { return m_candidates; }

private:
    const QStringList &m_domains;
    QList<SellerNameCandidate> m_candidates;
};

// What every seller rule reads: the page, the names of the web and mail domains it prints, and the head of the
// block that holds the seller's VAT identifier.
struct SellerScan
{
    const ReceiptPage &page;
    const QStringList &domains;
    std::optional<TextSegment> vatBlockHead;
};

struct ShopLine
{
    QString name;
    const TextSegment *segment = nullptr;
};

bool isWhitespace(QChar c);
// A name printed letter-spaced and read letter by letter ("A L D I", "t 0 0 m B a u m a r k t GmbH") as its words
// ("ALDI", "toom Baumarkt GmbH"): runs of three or more single letters or digits are joined.
QString withoutLetterSpacing(const QString &text);
bool formsWords(const QString &text);
// Mostly letters: brackets, bars and dashes around a pair of letters are a picture's edges.
bool isMostlyLetters(const QString &text);
bool isReadable(const TextSegment &segment);
bool isAddressLine(const TextSegment &segment);
// A street whose name was misread ("Pohlueg 110" for "Pohlweg 110") still stands right above its postal code
// and town, with its house number at its end: words ending in a number, over the line of a postal code.
bool isStreetOverTown(const ReceiptPage &page, const TextSegment &segment);
double factorOf(const TextSegment &segment);
QList<ReceiptEvidence> segmentEvidence(const TextSegment &segment);
qsizetype letterCount(const QString &text);
bool isStrayPiece(const QString &piece);
// The words of a name in legal form besides its forms, folded.
QString besidesLegalForms(const QString &nameInForm);
// A line of legal forms and nothing else ("GmbH & Co. KG"): the end of a name printed on the lines above.
bool isLegalFormAlone(const QString &text);
// A number with its label and nothing else ("Konzessions-Nr. 117", "Filial-Nr.: 0815"): no one's name, though
// a taxi or a branch prints it under its name.
bool namesANumber(const QString &text);
bool namesABusiness(const TextSegment &segment);
// A logo's stray marks read as letters and signs around a name ("y~ APOTHEKE"): short pieces at either end
// without two letters are dropped.
QString withoutStrayPieces(const QString &text);
// The segment's word readings (its words with their look-alike digits read as letters) without those stray pieces.
QString readingWithoutStrayPieces(const TextSegment &segment);

// The name's letters.
// A name printed letter-spaced ("t o o m  B a u m a r k t  GmbH") is read as words so far apart that the layout
// sets them into segments of their own: the row's segments together are the line, when each of them is
// readable words in the same type, with no amount or date among them. None when the row is one segment or
// holds anything else.
std::optional<QString> spacedNameLine(const ReceiptPage &page, const TextSegment &segment);
QString nameLineText(const ReceiptPage &page, const TextSegment &segment);
QString compactLetters(const QString &text);
// The names of the web and mail domains the document prints, each once.
QStringList domainNames(const TextLayout &layout);
// A shop's name read with a space its own domain does not have (the domain "marktkauf-lehr" for a name read
// as "Mark tkauf Lehr") is written with the domain's word breaks, in the name's case. Only the breaks: the
// domain's letters are read no better than the name's, and a misread domain must not misspell a name read
// right.
std::optional<QString> spelledAsDomain(const QString &name, const QStringList &domains);
// The seller's name mended from the document's second spellings of its words (a web or mail domain, a closing
// line, the company line at the foot): a stray digit or sign read before it is dropped ("7 Thalia" where the
// mail address is "thalia.de"), a word read with a space inside is joined ("Mark tkauf" over "marktkauf.de"),
// a word read amiss takes the spelling printed elsewhere ("Marktkaut" under "marktkauf-lehr.de" and "bei
// Marktkauf"). Only letters change: a name is never traded for another line. A name printed twice as read
// stays as it is.
QString mendedSellerName(const QString &name, const TextLayout &layout);

// The head of the page.
// The head of the first page: its top-left line above an address or in large type, read with confidence: a
// logo's strokes read as letters stand large at the top too, but the engine is unsure of them.
void headOfPageCandidates(const SellerScan &scan, NameCandidates &accept);
// Whether a name in legal form stands right under a line in far larger type: the company that runs the shop whose
// brand the head prints large ("SATURN" over "Saturn Electro-Handelsgesellschaft mbH").
bool standsUnderItsBrand(const ReceiptPage &page, const TextSegment &line);
// Whether a name in legal form says no more than what kind of company it is ("Markt GmbH", "Baumarkt GmbH") or the
// town of the address below it: the end of a name printed above it.
bool saysOnlyItsKindOfCompany(const ReceiptPage &page, const TextSegment &line, const QString &nameInForm);
// The tallest line of the head, where it stands out of the text in large type: a shop prints its name so, over any
// company that runs it.
void largestTypeInHead(const SellerScan &scan, NameCandidates &accept);
// A line of the head that the document's own web or mail domain spells ("ROLLER" and "www.roller.de", "Marktkauf
// Lehr" and "marktkauf-lehr.de"): the brand the shop goes by.
void brandInDomain(const SellerScan &scan, NameCandidates &accept);
// A line that introduces the owner ("Inh. Ahmet Yilmaz", "Inhaberin: ..."): the shop's name stands above it.
// The label may stand apart from the name in a piece of its own ("Inh." and "Peter Wagner"), as a wide gap
// after its full stop leaves it: the row is read up to the line's end, and from the label alone to the row's.
bool namesTheOwner(const ReceiptPage &page, const TextSegment &line);
// A line of the head that the receipt prints again elsewhere, in its footer, its club's or its service's name
// ("MEDIA MARKT" ... "Media Markt Club"), is the name the shop goes by, more than a legal name printed once.
// A town repeats too, in the address: a name found in an address line is a place.
void repeatedNameCandidates(const SellerScan &scan, NameCandidates &accept);
// A company in legal form that says no kind of business, right under a line that does ("Aral Tankstelle" over
// "Hans Müller GmbH & Co. KG"), is the one that runs the shop: the shop's line above it.
std::optional<ShopLine> shopRunBy(const ReceiptPage &page, const TextSegment &line);
// A legal form that says only what kind of company it is ("Markt GmbH", "Stiftung & Co. KG" under "PENNY")
// joined to the name on the line above it, and a form alone on its line to the lines above it that name the
// company ("GLOBUS" over "SB-Warenhaus Holding" over "GmbH & Co. KG"); none when no name stands there.
std::optional<QString> nameOverCompanyKind(
    const ReceiptPage &page, const TextSegment &line, const QString &inForm);
// The line right above the first address of the first page's upper half (a street with its number, a postal
// code with its town): a till receipt prints its shop's name there, under any logo or slogan.
void nameAboveAddressCandidate(const SellerScan &scan, NameCandidates &accept);

} // namespace Murello::SellerNames
