// Case and diacritic folding, and locale-aware text order.
#include "store/StringFolding.h"

#include <QLocale>

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <memory>

namespace {

// Letters whose diacritic is part of the letter itself and that no decomposition separates.
char16_t strippedLetter(char16_t c)
{
    // Both cases are listed because fold() may strip diacritics without folding case. Zero means
    // the letter is not in the table and the caller keeps it.
    switch (c) {
    case u'ł': return u'l';
    case u'Ł': return u'L';
    case u'ø': return u'o';
    case u'Ø': return u'O';
    case u'đ': return u'd';
    case u'Đ': return u'D';
    case u'ħ': return u'h';
    case u'Ħ': return u'H';
    case u'ŧ': return u't';
    case u'Ŧ': return u'T';
    case u'ı': return u'i';
    default: return 0;
    }
}

// Splits each letter from its marks by decomposition, then copies everything but the marks: "é"
// becomes "e" plus U+0301, and only "e" is kept. The compatibility form also splits characters
// such as the ligature "ﬁ" into "fi", so the result can be longer than the text.
QString stripDiacritics(QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar ch = decomposed.at(i);
        char32_t codePoint = ch.unicode();
        qsizetype width = 1;
        // A surrogate pair is classified as one code point, since marks also exist above U+FFFF.
        // An unpaired surrogate stays a single unit and is copied as it is.
        if (ch.isHighSurrogate() && i + 1 < decomposed.size() && decomposed.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(ch, decomposed.at(i + 1));
            width = 2;
        }
        if (QChar::category(codePoint) == QChar::Mark_NonSpacing) {
            // Skips the second half of a pair; the loop's own increment skips the first.
            i += width - 1;
            continue;
        }
        if (width == 1) {
            const char16_t replacement = strippedLetter(ch.unicode());
            result.append(replacement ? QChar(replacement) : ch);
        } else {
            result.append(decomposed.mid(i, 2));
            ++i;
        }
    }
    return result;
}

QString foldCase(const QString &text)
{
    // An empty or null text comes back unchanged.
    if (text.isEmpty())
        return text;
    UErrorCode status = U_ZERO_ERROR;
    // Full case folding can grow a text (ß → ss); three times the length is always enough.
    std::u16string buffer(size_t(text.size()) * 3 + 4, u'\0');
    const int32_t length = u_strFoldCase(buffer.data(), int32_t(buffer.size()),
                                         reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()),
                                         U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        return text.toCaseFolded();
    // The length ICU reports cuts off the unused zeros of the buffer.
    return QString::fromUtf16(buffer.data(), length);
}

// The collator stays owned by the calling thread's slot, so callers must neither delete it nor
// keep it: a later call after a change of the default locale destroys it. Null when ICU cannot
// create one.
icu::Collator *collator(SortDescriptor::Comparison comparison)
{
    // Collators are not safe to share between threads, so each thread keeps its own.
    thread_local std::unique_ptr<icu::Collator> caseInsensitive;
    thread_local std::unique_ptr<icu::Collator> localized;
    thread_local QString localeName;
    const QString current = QLocale().name();
    if (current != localeName) {
        caseInsensitive.reset();
        localized.reset();
        localeName = current;
    }
    // A reference, so that a collator created below stays in the slot for the next call.
    std::unique_ptr<icu::Collator> &slot =
        comparison == SortDescriptor::Comparison::CaseInsensitive ? caseInsensitive : localized;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(icu::Collator::createInstance(icu::Locale(current.toUtf8().constData()), status));
        if (U_FAILURE(status) || !slot)
            return nullptr;
        if (comparison == SortDescriptor::Comparison::CaseInsensitive) {
            // Secondary strength ignores case but still tells accents apart: "a" equals "A" and
            // differs from "á".
            slot->setStrength(icu::Collator::SECONDARY);
        } else {
            slot->setStrength(icu::Collator::TERTIARY);
            // Runs of digits compare by their number, so "Datei 2" sorts before "Datei 10".
            slot->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        }
    }
    return slot.get();
}

} // namespace

namespace StringFolding {

// With both options "Łódź" is first stripped to "Lodz", then folded to "lodz". With neither, the
// text is returned as it is.
QString fold(QStringView text, Predicate::Options options)
{
    QString result = (options & Predicate::DiacriticInsensitive) ? stripDiacritics(text) : text.toString();
    if (options & Predicate::CaseInsensitive)
        result = foldCase(result);
    return result;
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        // Surrogates (U+D800–DFFF) stand for code points above U+FFFF and sort after U+E000–FFFF.
        auto rank = [](char16_t c) { return (c >= 0xD800 && c <= 0xDFFF) ? int(c) + 0x2000 : (c >= 0xE000 ? int(c) - 0x800 : int(c)); };
        // The ranks swap the two blocks: U+E000–FFFF moves down to D800–F7FF and surrogates move
        // up to F800–FFFF. So U+FF5E (rank F75E) sorts before U+1F600, whose first unit D83D has
        // rank F83D, although D83D is the smaller unit.
        return rank(x) < rank(y) ? -1 : 1;
    }
    // One text is a prefix of the other here, and the shorter sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Zero means equal under the comparison kind, not identical: case-insensitively "a" and "A" give
// zero. Without a collator, or when it fails, code point order decides.
int compare(QStringView a, QStringView b, SortDescriptor::Comparison comparison)
{
    if (comparison == SortDescriptor::Comparison::Binary)
        return compareCodePoints(a, b);
    icu::Collator *c = collator(comparison);
    if (!c)
        return compareCodePoints(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = c->compare(reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                                               reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()), status);
    if (U_FAILURE(status))
        return compareCodePoints(a, b);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

} // namespace StringFolding

namespace StringFolding {

// Keys are comparable only with keys made for the same comparison kind and locale.
std::optional<QByteArray> sortKey(QStringView text, SortDescriptor::Comparison comparison)
{
    if (comparison == SortDescriptor::Comparison::Binary)
        return std::nullopt;
    icu::Collator *c = collator(comparison);
    if (!c)
        return std::nullopt;
    const UChar *chars = reinterpret_cast<const UChar *>(text.utf16());
    const int32_t length = int32_t(text.size());
    QByteArray key(64, Qt::Uninitialized);
    // ICU returns the size the whole key needs even when the buffer is too small. A key of 90
    // bytes therefore grows the buffer from 64 to 90 and is made again, and 89 bytes remain
    // without the terminator.
    int32_t needed = c->getSortKey(chars, length, reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
    if (needed > key.size()) {
        key.resize(needed);
        needed = c->getSortKey(chars, length, reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
    }
    // ICU reports a failed key as size zero, which must not reach the subtraction below.
    if (needed <= 0)
        return std::nullopt;
    // The key ends with its terminating zero byte, which plain byte order does not need.
    key.resize(needed - 1);
    return key;
}

} // namespace StringFolding
