// The XML tab of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceXMLSource.h"

#include "einvoice_reading/views/EInvoiceCopyButton.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "export/ExportFile.h"
#include "export/views/ExportService.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/AppSizedFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <unicode/ucnv.h>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using LocalizedStrings::text;

// The encoding a byte-order mark or the XML declaration names; empty for none.
QByteArray declaredEncoding(const QByteArray& xml)
{
    if (xml.startsWith("\xEF\xBB\xBF"))
        return "UTF-8";
    if (xml.startsWith("\xFF\xFE\x00\x00"))
        return "UTF-32LE";
    // The length is given because the pattern starts with zero bytes, at which a plain C string
    // would already end.
    if (xml.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return "UTF-32BE";
    if (xml.startsWith("\xFF\xFE"))
        return "UTF-16LE";
    if (xml.startsWith("\xFE\xFF"))
        return "UTF-16BE";
    // The declaration is ASCII and stands first; an encoding of it in UTF-16 without a mark is rare
    // enough to be read as UTF-8.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*?\sencoding\s*=\s*["']([A-Za-z][A-Za-z0-9._:-]*)["'])"));
    // Latin-1 turns one byte into one character and cannot fail, so the pattern can run before the
    // encoding is known. A declaration whose encoding attribute ends beyond byte 200 is not seen.
    // For <?xml version="1.0" encoding="ISO-8859-1"?> the captured group is ISO-8859-1.
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(xml.left(200)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// Decodes with the ICU converter of the given name, or returns nothing when ICU does not know the
// name or reports a failure; decodedText then falls back to UTF-8.
std::optional<QString> decodeWithICU(const QByteArray& xml, const QByteArray& encoding)
{
    // ICU calls read this status as well as set it: it must start at zero, and a failure in one
    // call makes the next do nothing.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(
        ucnv_open(encoding.constData(), &status), ucnv_close);
    if (U_FAILURE(status) || !converter)
        return std::nullopt;
    // Each byte may become at most two UTF-16 units; a mark is dropped by the converter itself.
    QString result(2 * xml.size() + 2, Qt::Uninitialized);
    // The return value is the number of UTF-16 units written without the terminator; the two extra
    // units in the buffer leave room for that.
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(result.data()),
        int32_t(result.size()), xml.constData(), int32_t(xml.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // The buffer was sized for the worst case and its tail is uninitialized, so it has to be cut
    // to the reported length before the text is used.
    result.truncate(length);
    if (result.startsWith(QChar(0xFEFF)))
        result.remove(0, 1);
    return result;
}

} // namespace

QString EInvoiceXMLSource::decodedText(const QByteArray& xml)
{
    // Upper case lets "utf-8" and "UTF-8" compare equal below; ICU ignores case in converter
    // names, so decodeWithICU is not affected.
    const QByteArray encoding = declaredEncoding(xml).toUpper();
    if (!encoding.isEmpty() && encoding != "UTF-8" && encoding != "UTF8")
        if (const std::optional<QString> decoded = decodeWithICU(xml, encoding))
            return *decoded;
    // Reached for UTF-8, for no declared encoding and for a name ICU could not handle. fromUtf8
    // puts U+FFFD in place of invalid bytes instead of failing.
    QString decoded = QString::fromUtf8(xml);
    if (decoded.startsWith(QChar(0xFEFF)))
        decoded.remove(0, 1);
    return decoded;
}

QPair<QString, bool> EInvoiceXMLSource::shownText(const QString& text, qsizetype limit)
{
    // Fewer code units than the limit cannot hold more graphemes than it.
    if (text.size() <= limit)
        return { text, false };
    // Counting by grapheme keeps a letter and its combining accent together at the cut. With limit
    // 2, "e", U+0301 and "x" are three units but two clusters: the second boundary is at 3, the
    // end of the text, so nothing is reported as cut.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (graphemes.toNextBoundary() != -1) {
        if (++count == limit) {
            const qsizetype end = graphemes.position();
            return { text.left(end), end < text.size() };
        }
    }
    // The text has more code units than the limit but fewer clusters, so it is shown whole.
    return { text, false };
}

QString EInvoiceXMLSource::proposedFileName(const EInvoiceDocument& document)
{
    // Lower case serves the comparison alone; the name is returned as received. A name such as
    // "invoice.pdf" falls through to the invoice number.
    if (document.sourceFileName && document.sourceFileName->toLower().endsWith(QLatin1String(".xml")))
        return *document.sourceFileName;
    // replace works in place, so it runs on a copy of the number. "RE/7/12" becomes "RE-7-12.xml";
    // without the change the slashes would read as folders.
    if (document.number && !document.number->isEmpty())
        return QString(*document.number).replace(u'/', u'-') + QStringLiteral(".xml");
    return text(QStringLiteral("einvoice.xml.defaultFileName"));
}

// Keeps the received bytes and the file name for a later save; the decoded text is needed just
// while the widgets are built.
EInvoiceXMLSource::EInvoiceXMLSource(const EInvoiceDocument& document, QWidget* parent)
    : QWidget(parent)
    , m_xml(document.sourceXML)
    , m_fileName(proposedFileName(document))
{
    setObjectName(QStringLiteral("eInvoiceXMLSource"));
    // The whole text goes to the copy button and the possibly shortened one to the text view, so
    // copying does not lose what the view leaves out.
    const QString whole = decodedText(document.sourceXML);
    const auto [shown, cut] = shownText(whole);

    QVBoxLayout* layout = EInvoiceViewParts::column(this, 0);
    auto* tools = new QWidget;
    QHBoxLayout* toolRow = EInvoiceViewParts::row(tools, 12);
    // Must follow the call to row, which sets all margins to zero.
    toolRow->setContentsMargins(16, 8, 16, 8);
    auto* source = EInvoiceViewParts::text(
        text(document.containerPDF ? QStringLiteral("einvoice.xml.fromPDF") : QStringLiteral("einvoice.xml.original")),
        { TextStyle::Caption }, DesignTokens::secondary());
    source->setObjectName(QStringLiteral("sourceNote"));
    toolRow->addWidget(source);
    toolRow->addStretch(1);
    m_copy = new EInvoiceCopyButton(whole);
    toolRow->addWidget(m_copy);
    m_save = new QToolButton;
    m_save->setObjectName(QStringLiteral("saveXML"));
    m_save->setAutoRaise(true);
    m_save->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_save->setText(text(QStringLiteral("Sichern …")));
    m_save->setIcon(SymbolIcon::icon(QStringLiteral("square.and.arrow.down"), DesignTokens::accent()));
    AppScaledFontModifier::apply(m_save, { TextStyle::Caption, QFont::Medium });
    connect(m_save, &QToolButton::clicked, this, &EInvoiceXMLSource::save);
    toolRow->addWidget(m_save);
    layout->addWidget(tools);
    layout->addWidget(EInvoiceViewParts::divider());

    auto* body = new QWidget;
    QVBoxLayout* bodyColumn = EInvoiceViewParts::column(body, 8);
    bodyColumn->setContentsMargins(16, 16, 16, 16);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("xmlText"));
    m_text->setReadOnly(true);
    // Must follow setReadOnly, which resets the interaction flags; set earlier, the selection by
    // keyboard would be lost.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Long XML lines keep their line structure and scroll sideways instead of wrapping.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Where both scroll bars meet, the platform style draws a framed corner that stands alone as a
    // stray bracket on the page; an empty corner leaves the page's own background there.
    m_text->setCornerWidget(new QWidget);
    AppSizedFontModifier::apply(m_text, 12, TextStyle::Body, QFont::Normal, AppSizedFontModifier::Design::Monospaced);
    m_text->setPlainText(shown);
    bodyColumn->addWidget(m_text, 1);
    // m_note stays null when the text is whole, and truncationNote passes that on, so callers have
    // to check it.
    if (cut) {
        m_note = EInvoiceViewParts::text(text(QStringLiteral("einvoice.xml.truncated")), { TextStyle::Caption },
            DesignTokens::secondary(), { .wraps = true });
        m_note->setObjectName(QStringLiteral("truncatedNote"));
        bodyColumn->addWidget(m_note);
    }
    layout->addWidget(body, 1);
}

// Saves m_xml rather than the decoded text, so a file declared as ISO-8859-1 still matches its own
// declaration, and the display limit has no effect on it.
void EInvoiceXMLSource::save()
{
    // The received bytes, unchanged: the file is what the supplier sent.
    ExportService::save(ExportFile::xml(m_xml, m_fileName), {}, this);
}
