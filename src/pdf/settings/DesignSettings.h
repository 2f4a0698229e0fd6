// A company's choice of how its PDF documents look, and its stored JSON form.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// A plain value: two designs are equal when every field is. Stored per company profile as JSON;
// decoding never fails for well-formed JSON and fills every gap from `fallback()`.
struct DesignSettings
{
    enum class Template { classic, serif, minimal, compact };
    enum class FontFamily {
        helveticaNeue,
        avenirNext,
        georgia,
        palatino,
        timesNewRoman,
        arial,
        futura,
        gillSans,
        optima,
        trebuchetMS,
        verdana,
        baskerville,
        charter,
        didot,
        lato,
        montserrat,
        openSans,
        raleway,
        roboto,
        barlow,
        outfit
    };
    enum class LogoPosition { left, center, right };
    enum class LogoSize { s, m, l };
    enum class FooterTextSize { standard, medium, large };
    enum class DocumentTextSize { small, standard, medium, large };
    enum class InfoBlockAlignment { din, right };

    struct TableColumns
    {
        enum class Order { descriptionFirst, quantityFirst };

        bool showPosition = true;
        bool showQuantity = true;
        bool showUnit = true;
        bool showUnitPrice = true;
        bool showVat = true;
        Order order = Order::descriptionFirst;

        // All five columns shown in the description-first order.
        bool isDefault() const;
        bool operator==(const TableColumns&) const = default;
    };

    struct Letterhead
    {
        bool enabled = false;
        // Millimetres from the top edge where first-page content may begin.
        double contentTopMM = 93;
        // Millimetres from the bottom edge kept free on every page.
        double contentBottomMM = 33.5;
        bool hideLogo = false;
        bool hideSenderLine = false;
        bool hideFooter = false;
        bool showPageNumbers = false;
        // Where continuation pages begin; none lets the letterhead decide.
        std::optional<double> continuationTopMM;

        bool operator==(const Letterhead&) const = default;
    };

    int version = 1;
    Template templateKind = Template::classic;
    FontFamily fontFamily = FontFamily::helveticaNeue;
    LogoPosition logoPosition = LogoPosition::right;
    LogoSize logoSize = LogoSize::m;
    FooterTextSize footerTextSize = FooterTextSize::standard;
    DocumentTextSize documentTextSize = DocumentTextSize::standard;
    TableColumns tableColumns;
    InfoBlockAlignment infoBlockAlignment = InfoBlockAlignment::din;
    Letterhead letterhead;
    bool showPaymentTerms = true;
    bool deliveryNoteSignature = false;
    bool receiptSignature = false;
    bool repeatHeaderOnContinuationPages = false;

    bool operator==(const DesignSettings&) const = default;

    // ---- Presets ------------------------------------------------------------------------------
    // The design of a company without stored design data: documents keep the look they had
    // before designs existed.
    static DesignSettings fallback();
    // The design of a newly created company and of the settings' reset: the info block on the
    // right, everything else as `fallback()`.
    static DesignSettings standard();

    // ---- Stored form --------------------------------------------------------------------------
    QByteArray toJSON() const;
    // `fallback()` for data that is not a JSON object; otherwise every key read on its own.
    static DesignSettings fromJSON(const QByteArray& data);

    // ---- Case lists and names, in declaration order -----------------------------------------
    static const QList<Template>& allTemplates();
    static const QList<FontFamily>& allFontFamilies();
    static const QList<LogoPosition>& allLogoPositions();
    static const QList<LogoSize>& allLogoSizes();
    static const QList<FooterTextSize>& allFooterTextSizes();
    static const QList<DocumentTextSize>& allDocumentTextSizes();

    static QString rawValue(Template value);
    static QString rawValue(FontFamily value);
    static QString rawValue(LogoPosition value);
    static QString rawValue(LogoSize value);
    static QString rawValue(FooterTextSize value);
    static QString rawValue(DocumentTextSize value);
    static QString rawValue(InfoBlockAlignment value);
    static QString rawValue(TableColumns::Order value);
    // The name the pickers show: "Helvetica Neue", "Times New Roman", …
    static QString displayName(FontFamily family);
};

size_t qHash(const DesignSettings& design, size_t seed = 0);
