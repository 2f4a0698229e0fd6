// The hybrid invoice of Factur-X and ZUGFeRD: the invoice PDF with the CII XML embedded as its
// associated file, declared PDF/A-3B in an XMP packet with the Factur-X extension schema and an
// sRGB output intent, written as one incremental update so the original bytes stay in front.
#pragma once

#include "einvoice/pdf/PDFObjectInjector.h"

#include "store/Date.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class FacturXPDFEmbedder
{
public:
    struct Options
    {
        QString xmlFileName = QStringLiteral("factur-x.xml");
        // The PDF name, without its slash, of the file's relationship to the document.
        QString afRelationship = QStringLiteral("Alternative");
        QString conformanceLevel = QStringLiteral("EN 16931");
        QString invoiceTitle;
        QString fileDescription = QStringLiteral("Factur-X / ZUGFeRD Invoice Data");
        // Every date of the update; written to the whole second below it.
        Date timestamp;
    };

    struct EmbedError
    {
        enum class Kind : quint8 {
            pdfParseFailed,
            injectionFailed,
            // Neither the file nor the system has an sRGB profile: the output intent that PDF/A
            // requires cannot be written, so no file claiming PDF/A-3 is made.
            missingColorProfile,
        };
        Kind kind = Kind::pdfParseFailed;
        std::optional<PDFObjectInjector::InjectorError> underlying;

        // The user's text of the case; the underlying error is not named.
        QString errorDescription() const;
        bool operator==(const EmbedError&) const = default;
    };

    // Where the sRGB profile comes from when the PDF has none of its own; none when there is none.
    using ColorProfileSource = std::function<std::optional<QByteArray>()>;

    // With the system's sRGB profile.
    FacturXPDFEmbedder();
    explicit FacturXPDFEmbedder(ColorProfileSource colorProfile);

    // Synchronous; keeps nothing between calls and leaves its inputs untouched.
    Result<QByteArray, EmbedError> embed(const QByteArray& pdf, const QByteArray& xml, const Options& options) const;

    // ---- The pieces of the update -----------------------------------------------------------
    // The content of a literal string: backslash, parentheses, LF, CR and TAB escaped.
    static QString escapedLiteral(const QString& text);
    // "FEFF" and the text in UTF-16 big-endian, upper-case hexadecimal.
    static QString utf16HexString(const QString& text);
    static QString upperHex(const QByteArray& bytes);
    // "D:yyyyMMddHHmmssZ" in UTC.
    static QString pdfDate(const Date& date);
    // "yyyy-MM-ddTHH:mm:ssZ" in UTC.
    static QString isoDate(const Date& date);
    static QString catalogVersion(const std::optional<QString>& existing, double minimum);
    // The description of an ICC profile ("desc" tag, of type mluc or desc); none when unreadable.
    static std::optional<QString> iccProfileDescription(const QByteArray& profile);
    static std::optional<quint32> readUInt32BE(const QByteArray& data, qint64 offset);
    static QString xmpMetadata(const QString& conformanceLevel, const QString& fileName, const QString& title,
        const QString& producer, const Date& date);

    // The sRGB profile shipped with the system's colour profiles; none when it is not installed.
    static std::optional<QByteArray> systemSRGBProfile();

private:
    Result<QString, EmbedError> namesValue(
        const std::optional<QString>& existing, qint64 treeObjectNumber, PDFObjectInjector& injector) const;
    std::optional<QString> outputIntent(
        const QList<PDFObjectInjector::ExistingObject>& objects, PDFObjectInjector& injector) const;

    ColorProfileSource m_colorProfile;
};
