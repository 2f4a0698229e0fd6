// Sample Swiss QR bills and the folder their files are kept in.
#include "SwissQRTestSupport.h"

#include <QDir>
#include <QFile>

namespace SwissQRSamples {

// Fills the bills field by field and returns them by value, so a test may change its copy without
// affecting another. The keep functions join a name to the path from outputDirectory, which
// creates the folder on demand, so no set-up call is needed before them. A file that cannot be
// opened is skipped without failing the test.
SwissQRPayload qrReferenceBill()
{
    SwissQRPayload payload;
    payload.iban = QStringLiteral("CH44 3199 9123 0008 8901 2");
    payload.creditorName = QStringLiteral("Robert Schneider AG");
    payload.creditorStreet = QStringLiteral("Rue du Lac");
    payload.creditorBuildingNumber = QStringLiteral("1268");
    payload.creditorPostalCode = QStringLiteral("2501");
    payload.creditorCity = QStringLiteral("Biel");
    payload.creditorCountry = QStringLiteral("CH");
    payload.amount = 1949.75;
    payload.currency = QStringLiteral("CHF");
    payload.debtorName = QStringLiteral("Pia-Maria Rutschmann-Schnyder");
    payload.debtorStreet = QStringLiteral("Grosse Marktgasse");
    payload.debtorBuildingNumber = QStringLiteral("28");
    payload.debtorPostalCode = QStringLiteral("9400");
    payload.debtorCity = QStringLiteral("Rorschach");
    payload.debtorCountry = QStringLiteral("CH");
    payload.referenceType = SwissQRPayload::ReferenceType::qrr;
    payload.reference = QStringLiteral("210000000003139471430009017");
    payload.message = QStringLiteral("Auftrag vom 15.06.2020");
    return payload;
}

SwissQRPayload plainBill()
{
    // Amount, reference, message and payer stay at their defaults, which the payload prints as NON
    // and blank lines.
    SwissQRPayload payload;
    payload.iban = QStringLiteral("CH93 0076 2011 6238 5295 7");
    payload.creditorName = QStringLiteral("Berg AG");
    payload.creditorStreet = QStringLiteral("Bahnhofstrasse");
    payload.creditorBuildingNumber = QStringLiteral("1");
    payload.creditorPostalCode = QStringLiteral("8001");
    payload.creditorCity = QStringLiteral("Zürich");
    payload.creditorCountry = QStringLiteral("CH");
    payload.currency = QStringLiteral("CHF");
    return payload;
}

QString outputDirectory()
{
    // PDF_TEST_OUTPUT_DIR must be a string literal set by the build, as it is joined to /swissqr
    // at compile time.
    const QString directory = QStringLiteral(PDF_TEST_OUTPUT_DIR "/swissqr");
    QDir().mkpath(directory);
    return directory;
}

void keepPayload(const QString& name, const SwissQRPayload& payload)
{
    QFile file(outputDirectory() + u'/' + name + QStringLiteral(".txt"));
    // Truncate removes what a longer earlier file would leave behind. Without the Text flag line
    // ends are not translated, so the bytes stay as the payload has them.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(payload.payloadText().toUtf8());
}

void keepPDF(const QString& name, const QByteArray& pdf)
{
    QFile file(outputDirectory() + u'/' + name + QStringLiteral(".pdf"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(pdf);
}

} // namespace SwissQRSamples
