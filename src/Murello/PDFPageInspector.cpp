// Content-stream scanning with qpdf's parser callbacks; form XObjects are not entered.
#include "Murello/PDFPageInspector.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <limits>
#include <vector>

namespace Murello {

namespace {

constexpr int64_t scannedImagePixels = 600000;
// How often the scan looks at the clock; reading the time costs more than handling an operator.
constexpr int deadlineCheckInterval = 4096;

int64_t saturatedProduct(int64_t a, int64_t b)
{
    int64_t product;
    if (a < 0 || b < 0)
        return 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<int64_t>::max() : product;
}

int64_t integerOrZero(QPDFObjectHandle dictionary, const char *key)
{
    QPDFObjectHandle value = dictionary.getKey(key);
    if (value.isInteger())
        return value.getIntValue();
    return 0;
}

class ContentScanner : public QPDFObjectHandle::ParserCallbacks
{
public:
    ContentScanner(QPDFObjectHandle xObjects, const Deadline &deadline)
        : m_xObjects(xObjects)
        , m_deadline(deadline)
    { }

    PDFPageInspector::Findings findings;

    void handleObject(QPDFObjectHandle object) override
    {
        if (++m_handled % deadlineCheckInterval == 0 && m_deadline.hasPassed()) {
            terminateParsing();
            return;
        }
        if (!object.isOperator()) {
            // Only the last two operands matter to the operators counted here.
            if (m_operands.size() >= 8)
                m_operands.erase(m_operands.begin());
            m_operands.push_back(object);
            return;
        }
        handleOperator(object.getOperatorValue());
        m_operands.clear();
    }

    void handleEOF() override { }

private:
    void handleOperator(const std::string &op)
    {
        if (op == "q") {
            m_stack.push_back(m_renderMode);
        } else if (op == "Q") {
            if (!m_stack.empty()) {
                m_renderMode = m_stack.back();
                m_stack.pop_back();
            }
        } else if (op == "Tr") {
            if (!m_operands.empty() && m_operands.back().isInteger())
                m_renderMode = m_operands.back().getIntValue();
        } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
            if (m_renderMode == 3)
                ++findings.invisibleTextOperations;
            else
                ++findings.visibleTextOperations;
        } else if (op == "Do") {
            handleXObject();
        }
    }

    void handleXObject()
    {
        if (m_operands.empty() || !m_operands.back().isName() || !m_xObjects.isDictionary())
            return;
        QPDFObjectHandle stream = m_xObjects.getKey(m_operands.back().getName());
        if (!stream.isStream())
            return;
        QPDFObjectHandle dictionary = stream.getDict();
        QPDFObjectHandle subtype = dictionary.getKey("/Subtype");
        if (!subtype.isName() || subtype.getName() != "/Image")
            return;
        const int64_t pixels
            = saturatedProduct(integerOrZero(dictionary, "/Width"), integerOrZero(dictionary, "/Height"));
        findings.largestImagePixels = std::max(findings.largestImagePixels, pixels);
    }

    QPDFObjectHandle m_xObjects;
    const Deadline &m_deadline;
    std::vector<QPDFObjectHandle> m_operands;
    std::vector<long long> m_stack;
    long long m_renderMode = 0;
    long long m_handled = 0;
};

} // namespace

struct PDFPageInspector::Private
{
    QByteArray data;
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
    bool open = false;
};

bool PDFPageInspector::Findings::isScannedPage() const
{
    return largestImagePixels >= scannedImagePixels && invisibleTextOperations >= 1
        && invisibleTextOperations >= visibleTextOperations;
}

PDFPageInspector::PDFPageInspector(const QByteArray &pdf)
    : d(std::make_unique<Private>())
{
    d->data = pdf;
    try {
        d->pdf.setSuppressWarnings(true);
        d->pdf.setAttemptRecovery(true);
        d->pdf.processMemoryFile("receipt.pdf", d->data.constData(), size_t(d->data.size()), "");
        d->pages = QPDFPageDocumentHelper(d->pdf).getAllPages();
        d->open = true;
    } catch (const std::exception &) {
        d->open = false;
    }
}

PDFPageInspector::~PDFPageInspector() = default;

bool PDFPageInspector::isOpen() const
{
    return d->open;
}

int PDFPageInspector::pageCount() const
{
    return d->open ? int(d->pages.size()) : 0;
}

PDFPageInspector::Findings PDFPageInspector::inspect(int pageIndex, const Deadline &deadline) const
{
    if (!d->open || pageIndex < 0 || size_t(pageIndex) >= d->pages.size())
        return {};
    QPDFPageObjectHelper page = d->pages[size_t(pageIndex)];
    QPDFObjectHandle xObjects;
    try {
        // Resources inherited from the page tree count as the page's own.
        QPDFObjectHandle resources = page.getAttribute("/Resources", false);
        if (resources.isDictionary())
            xObjects = resources.getKey("/XObject");
    } catch (const std::exception &) { }
    ContentScanner scanner(xObjects, deadline);
    try {
        page.parseContents(&scanner);
    } catch (const std::exception &) {
        // A damaged stream keeps what was counted before it.
    }
    return scanner.findings;
}

bool isUsableText(const QList<TextWord> &words)
{
    qsizetype all = 0;
    qsizetype good = 0;
    for (const TextWord &word : words) {
        for (char32_t c : word.text.toUcs4()) {
            ++all;
            if ((c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFD)
                continue;
            switch (QChar::category(c)) {
            case QChar::Letter_Uppercase:
            case QChar::Letter_Lowercase:
            case QChar::Letter_Titlecase:
            case QChar::Letter_Modifier:
            case QChar::Letter_Other:
            case QChar::Mark_NonSpacing:
            case QChar::Mark_SpacingCombining:
            case QChar::Mark_Enclosing:
            case QChar::Number_DecimalDigit:
            case QChar::Number_Letter:
            case QChar::Number_Other:
            case QChar::Punctuation_Connector:
            case QChar::Punctuation_Dash:
            case QChar::Punctuation_Open:
            case QChar::Punctuation_Close:
            case QChar::Punctuation_InitialQuote:
            case QChar::Punctuation_FinalQuote:
            case QChar::Punctuation_Other:
            case QChar::Symbol_Math:
            case QChar::Symbol_Currency:
            case QChar::Symbol_Modifier:
            case QChar::Symbol_Other:
                ++good;
                break;
            default:
                break;
            }
        }
    }
    return all >= 12 && double(good) / double(all) >= 0.8;
}

} // namespace Murello
