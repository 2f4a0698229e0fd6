// ASCII names for archive entries.
#include "export/ArchiveFileNames.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

QString transliterated(const QString& text)
{
    // Plain ASCII, as most names are once their umlauts are spelled out, stays as it is: making the
    // transliterator the first time costs some 40 ms, with the window waiting if it is the one asking.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    static std::once_flag once;
    static std::unique_ptr<icu::Transliterator> transform;
    static std::mutex lock;
    std::call_once(once, [] {
        UErrorCode status = U_ZERO_ERROR;
        transform.reset(icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            transform.reset();
    });
    if (!transform)
        return text;
    icu::UnicodeString unicode(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    {
        // A transliterator is not safe to share between threads while it runs.
        const std::lock_guard<std::mutex> guard(lock);
        transform->transliterate(unicode);
    }
    return QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length());
}

QString trimmedOfSeparators(QString text)
{
    static const QString separators = QStringLiteral("-._");
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && separators.contains(text.at(start)))
        ++start;
    while (end > start && separators.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

namespace ArchiveFileNames {

QString safeFileName(const QString& text, int maxLength)
{
    QString spelled = text;
    spelled.replace(QChar(0xE4), QStringLiteral("ae"))
        .replace(QChar(0xF6), QStringLiteral("oe"))
        .replace(QChar(0xFC), QStringLiteral("ue"))
        .replace(QChar(0xC4), QStringLiteral("Ae"))
        .replace(QChar(0xD6), QStringLiteral("Oe"))
        .replace(QChar(0xDC), QStringLiteral("Ue"))
        .replace(QChar(0xDF), QStringLiteral("ss"));
    const QString ascii = transliterated(spelled);
    QString result;
    result.reserve(ascii.size());
    bool lastAdded = false;
    for (const char32_t scalar : ascii.toUcs4()) {
        const bool kept = (scalar >= 'a' && scalar <= 'z') || (scalar >= 'A' && scalar <= 'Z')
            || (scalar >= '0' && scalar <= '9') || scalar == '_' || scalar == '.';
        if (kept) {
            result += QChar(char16_t(scalar));
            lastAdded = false;
        } else if (!lastAdded) {
            result += QLatin1Char('-');
            lastAdded = true;
        }
    }
    result = trimmedOfSeparators(result);
    if (result.size() > maxLength)
        result = trimmedOfSeparators(result.left(std::max(0, maxLength)));
    return result;
}

} // namespace ArchiveFileNames
