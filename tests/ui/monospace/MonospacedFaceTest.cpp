// A monospaced value is drawn in a face that lines its characters up even where the desktop's
// "monospace" is no such face: this program runs with a font configuration that makes it a
// proportional one, as a desktop missing every monospaced face or with a careless alias has it.
#include "FontCheck.h"

#include "ui/views/ScaledFont.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

TEST(MonospacedFaceTest, AMonospacedValueLinesUpWhateverTheDesktopCallsMonospace)
{
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ASSERT_NE(FontCheck::atAnotherAdvance(desktop), QString())
        << "the configuration should have made " << qPrintable(QFontInfo(desktop).family()) << " proportional";

    const QFont face = ScaledFont::monospacedFace();
    EXPECT_EQ(FontCheck::atAnotherAdvance(face), QString()) << qPrintable(FontCheck::drawnFamily(face));
    QFont bold = face;
    bold.setWeight(QFont::DemiBold);
    EXPECT_EQ(FontCheck::atAnotherAdvance(bold), QString());
    // The styles that ask for it get that face, at their own size.
    const QFont caption = ScaledFont::font(FontSpec(TextStyle::Caption, std::nullopt, false, true));
    EXPECT_EQ(FontCheck::drawnFamily(caption), FontCheck::drawnFamily(face));
    EXPECT_EQ(FontCheck::atAnotherAdvance(caption), QString());
}
