// Names from outside as messages show them: short ones whole, long ones cut around "…" with their
// end kept, and never on more than one line.
#include "format/ShownName.h"

#include <gtest/gtest.h>

TEST(ShownName, LongNamesKeepTheirStartAndTheirExtensionAroundAnEllipsis)
{
    const QString ellipsis(QChar(0x2026));
    const struct
    {
        QString name;
        QString shown;
    } cases[] = {
        { u"Rechnung 2026-03.pdf"_qs, u"Rechnung 2026-03.pdf"_qs },
        { QString(60, u'a'), QString(60, u'a') },
        { QString(61, u'a') + u".pdf"_qs, QString(39, u'a') + ellipsis + QString(16, u'a') + u".pdf"_qs },
        { u"Zeile 1\nZeile 2\tund\r3.pdf"_qs, u"Zeile 1 Zeile 2 und 3.pdf"_qs },
        { u"a\u2028b"_qs, u"a b"_qs },
        // A character outside the basic plane at a cut goes whole or not at all.
        { QString(38, u'a') + u"\U0001F600"_qs + QString(40, u'b'), QString(38, u'a') + ellipsis + QString(20, u'b') },
        { QString(1 << 20, u'x') + u".pdf"_qs, QString(39, u'x') + ellipsis + QString(16, u'x') + u".pdf"_qs },
    };
    for (const auto& c : cases) {
        const QString shown = ShownName::shortened(c.name);
        EXPECT_EQ(shown, c.shown) << qPrintable(c.name.left(80));
        EXPECT_LE(shown.size(), ShownName::maximumCharacters);
    }
    EXPECT_EQ(ShownName::shortened(u"abcdefghij"_qs, 5), u"ab\u2026ij"_qs);
}
