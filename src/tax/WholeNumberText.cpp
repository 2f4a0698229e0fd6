// Whole numbers read from text.
#include "tax/WholeNumberText.h"

// Reads an optionally signed decimal number digit by digit and rejects the whole text at the first
// other character.
std::optional<qint64> wholeNumberText(QStringView text)
{
    qsizetype start = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        start = 1;
    }
    // Also catches a lone sign; 18 digits stay below 10^18, so neither the loop nor the negation
    // can overflow.
    if (start == text.size() || text.size() - start > 18)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}
