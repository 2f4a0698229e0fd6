// qpdf's content-stream parser counting text operations and drawn images; form XObjects are not entered.
// Kept apart from the package's other headers: qpdf's own headers do not compile as C++20 under clang 14.
#include "Murello/QpdfContentScan.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <limits>
#include <vector>

namespace Murello {

namespace {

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

    QpdfContentScan::Counts findings;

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

struct QpdfContentScan::Private
{
    QByteArray data;
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
    bool open = false;
};

QpdfContentScan::QpdfContentScan(const QByteArray &pdf)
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

QpdfContentScan::~QpdfContentScan() = default;

bool QpdfContentScan::isOpen() const
{
    return d->open;
}

int QpdfContentScan::pageCount() const
{
    return d->open ? int(d->pages.size()) : 0;
}

QpdfContentScan::Counts QpdfContentScan::scan(int pageIndex, const Deadline &deadline) const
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

} // namespace Murello
