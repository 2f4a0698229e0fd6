// The labels of the page furniture exist in every document language with their placeholders.
#include "numbering/vocabulary/DocumentTextTable.h"

#include <gtest/gtest.h>

// The German text sets how many placeholders a label has; a translation with more or fewer would
// not match the arguments passed to it.
TEST(DocumentPageTextsTest, EveryLabelHasItsOwnTextInEveryLanguage)
{
    const DocumentTextTable& table = DocumentTextTable::shared();
    for (const DocumentTextTable::Entry& entry : DocumentTextTable::pageEntries()) {
        const QString key = QString::fromUtf16(entry.key);
        const qsizetype placeholders
            = QString::fromUtf16(entry.de).count(u"%@"_qs) + QString::fromUtf16(entry.de).count(u"%lld"_qs);
        for (DocumentLanguage language : DocumentLanguage::allCases()) {
            const QString text = table.text(key, language);
            // A lookup that gives back the key itself counts as a missing text.
            EXPECT_NE(text, key) << qPrintable(key) << " " << qPrintable(language.rawValue());
            EXPECT_EQ(text.count(u"%@"_qs) + text.count(u"%lld"_qs), placeholders)
                << qPrintable(key) << " " << qPrintable(language.rawValue());
        }
    }
    EXPECT_TRUE(table.missingDutchKeys().isEmpty());
    // The arguments fill the placeholders in order: 2 is the page, 3 the total.
    EXPECT_EQ(DocumentLanguage::localizedFormat(u"pdf.pageNumber"_qs, DocumentLanguage::polish, { 2, 3 }),
        u"Strona 2 z 3"_qs);
}
