// The top of a document's first page: the logo, the sender line with its rule, and the
// recipient's address in the address window.
#pragma once

#include "pdf/design/PDFFont.h"
#include "pdf/design/PDFRect.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <utility>

class CompanyProfile;
class PDFCanvas;
struct PDFPageLayout;
struct PDFStyleConfiguration;

struct DesignSettings;

struct PDFHeaderComponent
{
    // The issuing company, source of the sender line.
    const CompanyProfile* company = nullptr;
    // Carried with the head; the address text holds the name that is printed.
    QString clientName;
    // Address lines separated by line feeds, the name first.
    QString clientAddress;
    std::optional<QImage> logoImage;
    bool showSenderLine = true;

    // The head every document builder makes: the company's stored logo unless the letterhead
    // carries it, the sender line unless the letterhead hides it.
    static PDFHeaderComponent forDocument(const CompanyProfile& company, const DesignSettings& design,
        const QString& clientName, const QString& clientAddress);

    // Draws logo, sender line and address; returns where content begins (the layout's content top).
    double draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style) const;
    // Where the logo is drawn, or none without a logo.
    std::optional<PDFRect> logoRect(const PDFPageLayout& layout, const PDFStyleConfiguration& style) const;

    // The sender line "Name · Street · Postcode Town" fitted into the width: first by a smaller size
    // (in tenths of a point, not below 5 pt), then by shortening the name with "…".
    static std::pair<QString, PDFFont> fittedSenderLine(
        const QString& name, const QString& address, const PDFStyleConfiguration& style, double maxWidth);
    // A stored logo as an upright bitmap, read by the logo import's rasteriser within its limits: a
    // PDF logo's first page, or an image turned by its stored orientation; none when the data is no
    // readable image.
    static std::optional<QImage> logoImageFrom(const QByteArray& data);

    // 45 mm from the top for the sender line, 50 mm for the first address line, 20 mm from the left.
    static constexpr double senderLineTopMM = 45;
    static constexpr double addressTopMM = 50;
    static constexpr double leftMM = 20;
    static constexpr double senderLineMaxWidthMM = 85;
};
