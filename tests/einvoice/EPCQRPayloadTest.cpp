// The EPC payment code: who gets one, its eleven lines, and an image that reads back to the payload.
#include "EInvoiceFixtures.h"

#include "einvoice/qr/EPCQRPayload.h"

#include <ZXing/ReadBarcode.h>

namespace {

// Gives each test a company whose payment code is switched on, so that a refusal comes from the
// country or from whatever the test changes afterwards.
class EPCQR : public EInvoiceStoreTest
{
protected:
    CompanyProfile* payee(const QString& country)
    {
        CompanyProfile* profile = company(country);
        profile->setPaymentQRCodeEnabled(true);
        return profile;
    }
};

// The code framed by a quiet zone of four modules, as it stands on white paper, then decoded.
std::optional<QString> decoded(const QImage& code)
{
    // A code 331 pixels wide gets 331 / 8 = 41 pixels of white on each side, so the framed image
    // is 413 pixels wide.
    const int margin = code.width() / 8;
    QImage framed(code.width() + 2 * margin, code.height() + 2 * margin, QImage::Format_Grayscale8);
    framed.fill(255);
    // Copied row by row because QImage pads each row to a multiple of four bytes. Copying width()
    // bytes relies on one byte per pixel in the source image.
    for (int y = 0; y < code.height(); ++y)
        memcpy(framed.scanLine(y + margin) + margin, code.constScanLine(y), code.width());
    // The view borrows the pixels of the framed image, which must therefore outlive the decoding.
    // The row length is passed explicitly because of the padding: 413 pixels occupy 416 bytes.
    const ZXing::ImageView view(framed.constBits(), framed.width(), framed.height(), ZXing::ImageFormat::Lum,
        int(framed.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return std::nullopt;
    // Takes the raw bytes and reads them as UTF-8, so the decoder's own choice of character set
    // plays no part.
    const ZXing::ByteArray& bytes = result.bytes();
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

TEST(EPCQRPayload, ElevenLinesExactly)
{
    // The IBAN loses its spaces and turns to upper case, the missing BIC leaves the fifth line
    // empty, and the line break in the remittance text becomes a space, as it would otherwise add
    // a twelfth line.
    const EPCQRPayload payload { u"Muster GmbH"_qs, u"de89 3704 0044 0532 0130 00"_qs, std::nullopt, 1234.5,
        u"Rechnung RE-2024-0042\nvom 15.03.2024"_qs };
    EXPECT_EQ(payload.text(),
        u"BCD\n002\n1\nSCT\n\nMuster GmbH\nDE89370400440532013000\nEUR1234.50\n\n\nRechnung RE-2024-0042 vom 15.03.2024"_qs);
    // Exceeds the limits on purpose: the name is cut from 80 to 70 characters, counted as
    // characters although each Ä takes two bytes in UTF-8, the remittance text from 150 to 140,
    // and 0.006 is rounded up to 0.01.
    const EPCQRPayload longName { QString(80, u'Ä'), u"DE89370400440532013000"_qs, u"COBADEFFXXX"_qs, 0.006,
        QString(150, u'x') };
    const QStringList lines = longName.text().split(u'\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.at(4), u"COBADEFFXXX"_qs);
    EXPECT_EQ(lines.at(5), QString(70, u'Ä'));
    EXPECT_EQ(lines.at(7), u"EUR0.01"_qs);
    EXPECT_EQ(lines.at(10).size(), 140);
    // Outer white space goes and "\r\n" becomes one space, while the two spaces inside the text
    // stay.
    EXPECT_EQ(EPCQRPayload::singleLine(u"  a\r\nb  c\n"_qs), u"a b  c"_qs);
}

TEST(EPCQRPayload, ImageDecodesBackToThePayload)
{
    // Umlauts and the ampersand make the round trip depend on the encoding, which plain ASCII text
    // would not.
    const EPCQRPayload payload { u"Bäckerei Müller & Söhne"_qs, u"DE89370400440532013000"_qs, u"COBADEFFXXX"_qs, 99.9,
        u"Rechnung RE-2024-0042"_qs };
    const std::optional<QImage> image = EPCQRPayload::image(payload.text());
    ASSERT_TRUE(image);
    // Holds for a text of this length; a longer one may need a QR code with more modules.
    EXPECT_EQ(image->width(), 331);
    EXPECT_EQ(decoded(*image), payload.text());
}

TEST_F(EPCQR, WhoGetsACode)
{
    for (const QString& country : { u"FR"_qs, u"LU"_qs, u"NL"_qs, u"CH"_qs })
        EXPECT_FALSE(EPCQRPayload::beneficiary(*payee(country))) << qPrintable(country);
    EXPECT_TRUE(EPCQRPayload::beneficiary(*payee(u"AT"_qs)));
    CompanyProfile* german = payee(u"DE"_qs);
    // A blank account holder gives way to the company name, and a blank BIC counts as none. The
    // IBAN keeps its spaces here, since text() is what removes them.
    german->setAccountHolder(u"  "_qs);
    german->setBic(u" "_qs);
    EXPECT_EQ(EPCQRPayload::beneficiary(*german),
        (EPCQRPayload::Beneficiary { u"Muster GmbH"_qs, u"DE89 3704 0044 0532 0130 00"_qs, std::nullopt }));
    // With no account holder, company or owner name left there is nobody to name as the payee, so
    // no code is offered.
    german->setCompanyName(QString());
    german->setOwnerFirstName(QString());
    german->setOwnerLastName(QString());
    EXPECT_FALSE(EPCQRPayload::beneficiary(*german));
    german->setPaymentQRCodeEnabled(false);
    // The name is restored so that the switch alone can explain the refusal.
    german->setCompanyName(u"Muster GmbH"_qs);
    EXPECT_FALSE(EPCQRPayload::beneficiary(*german));
}

TEST_F(EPCQR, InvoicePayloadStatesTheOpenAmount)
{
    CompanyProfile* seller = payee(u"DE"_qs);
    Invoice* document = invoice(germanClient());
    // 2 x 100 = 200 net plus 19 % tax of 38 gives the open amount of 238.
    line(document, u"Beratung"_qs, 2, 100, 0.19);
    const std::optional<EPCQRPayload> payload = EPCQRPayload::forInvoice(*document, *seller, false);
    ASSERT_TRUE(payload);
    EXPECT_DOUBLE_EQ(payload->amount, 238);
    EXPECT_EQ(payload->remittanceText, u"Rechnung RE-2024-0042"_qs);
    EXPECT_FALSE(EPCQRPayload::forInvoice(*document, *seller, true));
    // An invoice without lines has nothing to pay and gets no code.
    Invoice* empty = invoice(germanClient());
    EXPECT_FALSE(EPCQRPayload::forInvoice(*empty, *seller, false));
}
