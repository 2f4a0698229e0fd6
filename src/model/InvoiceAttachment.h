// A supporting file that travels with an invoice (timesheet, photo, spreadsheet), with the six
// file kinds an e-invoice may carry and the cleaning of display names.
#pragma once

#include "store/Date.h"

#include <QByteArray>
#include <QList>
#include <QMimeType>
#include <QString>
#include <QUuid>

#include <optional>

struct InvoiceAttachment
{
    // The MIME codes that EN 16931 allows for attached supporting documents.
    class Kind
    {
    public:
        enum Value : quint8 { pdf, jpeg, png, csv, xlsx, ods };

        constexpr Kind(Value value = pdf)
            : m_value(value)
        { }
        constexpr operator Value() const { return m_value; }

        static const QList<Kind>& allCases();
        // Exact and case-sensitive; any other code is no kind.
        static std::optional<Kind> fromMimeCode(QStringView mimeCode);
        QString mimeCode() const;
        // "pdf", "jpg", "png", "csv", "xlsx", "ods".
        QString fileExtension() const;
        // The type the platform's MIME database knows for the kind; a spreadsheet kind it does not
        // know stands as the open spreadsheet type.
        QMimeType utType() const;

    private:
        Value m_value;
    };

    QUuid id;
    // Cleaned by `sanitizedName` and unique within its list, compared ignoring case.
    QString name;
    // `name`, a dot and the extension: the name the file leaves the system under.
    QString fileName;
    QString mimeCode;
    // The size of `data`; the list's total limit counts this field.
    qint64 byteSize = 0;
    // 64 lower-case hexadecimal digits; recognises the same file added twice.
    QString sha256;
    Date addedAt;
    QByteArray data;

    bool operator==(const InvoiceAttachment&) const = default;

    std::optional<Kind> kind() const { return Kind::fromMimeCode(mimeCode); }
    // The extension of `fileName` when it has one, else that of the kind, else the empty text.
    QString fileExtension() const;
    // PDFs and the two image kinds can be shown inside the application.
    bool isPreviewable() const;

    // Slashes, colons and backslashes become hyphens, control characters go, blanks, line breaks
    // and leading dots are trimmed; nothing left gives the localised default name.
    static QString sanitizedName(const QString& name);
};

// The text without Unicode control and format characters.
QString removingControlCharacters(const QString& text);
