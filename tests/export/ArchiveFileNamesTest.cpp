// ASCII names inside archives: umlauts spelt out, other scripts transliterated, punctuation runs
// folded to one "-", the length cut without a dangling separator.
#include "export/ArchiveFileNames.h"

#include <gtest/gtest.h>

namespace {

struct SafeNameCase
{
    QString text;
    int maxLength;
    QString expected;
};

TEST(ArchiveFileNames, SafeNamesAreASCIIComponents)
{
    const std::vector<SafeNameCase> cases = {
        { QStringLiteral("Müller & Söhne GmbH"), 40, QStringLiteral("Mueller-Soehne-GmbH") },
        { QStringLiteral("Straße ÄÖÜ"), 40, QStringLiteral("Strasse-AeOeUe") },
        { QStringLiteral("Café Crème"), 40, QStringLiteral("Cafe-Creme") },
        { QStringLiteral("Москва"), 40, QStringLiteral("Moskva") },
        { QStringLiteral("  ¡¿ — / : \\ !! "), 40, QString() },
        { QStringLiteral("../../etc/passwd"), 40, QStringLiteral("etc-passwd") },
        { QStringLiteral("RE_2024.001"), 40, QStringLiteral("RE_2024.001") },
        // 31 characters cut to 30 end in "-", which goes.
        { QStringLiteral("abcdefghijklmnopqrstuvwxyz123-x"), 30, QStringLiteral("abcdefghijklmnopqrstuvwxyz123") },
    };
    for (const SafeNameCase& c : cases)
        EXPECT_EQ(ArchiveFileNames::safeFileName(c.text, c.maxLength), c.expected) << qPrintable(c.text);
}

} // namespace
