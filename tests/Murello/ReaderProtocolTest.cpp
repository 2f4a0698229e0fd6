// The helper's messages: what goes in comes out, and a damaged or cut-off reply reads as a failed helper.
#include "Murello/ReaderProtocol.h"

#include <gtest/gtest.h>

using namespace Murello;

namespace {

// Covers both states of the optional parts: the first word has a box and a group, the second
// neither, and the second page leaves out what the first page gives at its end. The page count of
// 7 is set apart from the two pages listed, 0 and 6, so it can't be worked out from the list's
// length.
ExtractedText sampleText()
{
    ExtractedText text;
    text.pageCount = 7;
    // The 𝐀 takes two UTF-16 units, so a text length counted in characters would not match.
    text.pages = { TextPage { 0,
                       { TextWord { u"Straße 𝐀"_qs, Rect { 0.1, 0.2, 0.3, 0.04 }, 0.75f, 3 },
                           TextWord { u"12,00"_qs, {}, 1.0f, {} } },
                       ReceiptTextSource::ocr, 1.414, 3, Rect { 0.25, 0.05, 0.4, 0.9 } },
        TextPage { 6, {}, ReceiptTextSource::pdfText, 0.7 } };
    text.codes = { DetectedCode { u"BCD\n002"_qs, 6, Rect { 0.6, 0.7, 0.2, 0.2 } } };
    return text;
}

} // namespace

TEST(ReaderProtocolTest, RequestsAndRepliesComeBackAsSent)
{
    const MurelloContext context({ u"Eigene GmbH"_qs }, {}, {}, {}, QDateTime(), QCalendar(), u"DE"_qs,
        { u"de-DE"_qs, u"pl"_qs }, true, 3, true);
    ReaderProtocol::Request request
        = ReaderProtocol::requestFor(ReaderProtocol::Command::complete, QByteArray("%PDF-1.7 …"), context, 4500);
    // Set by hand, since requestFor is given no pages.
    request.pages = sampleText().pages;
    const auto decoded = ReaderProtocol::decodeRequest(ReaderProtocol::encode(request));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->command, ReaderProtocol::Command::complete);
    EXPECT_EQ(decoded->file, request.file);
    EXPECT_EQ(decoded->pages, request.pages);
    EXPECT_EQ(decoded->timeBudgetMilliseconds, 4500);
    const MurelloContext settings = ReaderProtocol::contextOf(*decoded);
    EXPECT_EQ(settings.recognitionLanguages, context.recognitionLanguages);
    EXPECT_TRUE(settings.allowsTextRecognition);
    EXPECT_EQ(settings.maximumRecognizedPages, 3);
    EXPECT_TRUE(settings.usesLanguageCorrection);

    // Two optionals are nested: the outer one is empty when the message can't be decoded, the
    // inner one when the helper sent no text.
    const auto reply = ReaderProtocol::decodeReply(ReaderProtocol::encode(std::optional<ExtractedText>(sampleText())));
    ASSERT_TRUE(reply.has_value() && reply->has_value());
    EXPECT_EQ((*reply)->pages, sampleText().pages);
    EXPECT_EQ((*reply)->codes, sampleText().codes);
    EXPECT_EQ((*reply)->pageCount, 7);
    // A reply without text is still a good reply and must not read as a failure.
    const auto nothing = ReaderProtocol::decodeReply(ReaderProtocol::encode(std::optional<ExtractedText>()));
    ASSERT_TRUE(nothing.has_value());
    EXPECT_FALSE(nothing->has_value());
}

TEST(ReaderProtocolTest, DamagedRepliesReadAsFailures)
{
    const QByteArray reply = ReaderProtocol::encode(std::optional<ExtractedText>(sampleText()));
    // Even one byte short must fail, so a reply's end has to be noticed as well as its start.
    for (qsizetype length : { qsizetype(0), qsizetype(4), qsizetype(20), reply.size() / 2, reply.size() - 1 })
        EXPECT_FALSE(ReaderProtocol::decodeReply(reply.left(length)).has_value()) << length;
    QByteArray foreign = reply;
    foreign[0] = 'X';
    EXPECT_FALSE(ReaderProtocol::decodeReply(foreign).has_value());
    // An intact reply is no request either.
    EXPECT_FALSE(ReaderProtocol::decodeRequest(reply).has_value());
    // A count of codes beyond reason is refused before anything is allocated for it.
    QByteArray huge = ReaderProtocol::encode(std::optional<ExtractedText>(ExtractedText {}));
    // Relies on the count of codes being the last eight bytes when there are no codes. The eight
    // bytes put in their place, the largest signed 64-bit number, keep the length unchanged, so
    // only the count is wrong. A field encoded after the codes would need this moved.
    huge.chop(8);
    huge += QByteArray::fromHex("7fffffffffffffff");
    EXPECT_FALSE(ReaderProtocol::decodeReply(huge).has_value());
}
