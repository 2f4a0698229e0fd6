// qpdf's content-stream parser counting text operations and drawn images; form XObjects are not entered.
// Kept apart from the package's other headers: qpdf's own headers do not compile as C++20 under clang 14.
#include "Murello/QpdfContentScan.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <array>
#include <cmath>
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

// A transformation matrix [a b c d e f] as the content stream writes them.
using Matrix = std::array<double, 6>;
constexpr Matrix identity { 1, 0, 0, 1, 0, 0 };

// m applied first, then n.
Matrix product(const Matrix &m, const Matrix &n)
{
    return { m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3], m[2] * n[0] + m[3] * n[2],
        m[2] * n[1] + m[3] * n[3], m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5] };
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
            // Only the last six operands matter to the operators followed here.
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
            m_stack.push_back({ m_renderMode, m_matrix });
        } else if (op == "Q") {
            if (!m_stack.empty()) {
                m_renderMode = m_stack.back().renderMode;
                m_matrix = m_stack.back().matrix;
                m_stack.pop_back();
            }
        } else if (op == "cm") {
            concatenate();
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
        const int64_t width = integerOrZero(dictionary, "/Width");
        const int64_t height = integerOrZero(dictionary, "/Height");
        const int64_t pixels = saturatedProduct(width, height);
        if (pixels <= findings.largestImagePixels)
            return;
        findings.largestImagePixels = pixels;
        QPDFObjectHandle mask = dictionary.getKey("/ImageMask");
        QPDFObjectHandle bits = dictionary.getKey("/BitsPerComponent");
        findings.largestImageIsLineArt
            = (mask.isBool() && mask.getBoolValue()) || (bits.isInteger() && bits.getIntValue() == 1);
        // The image fills the unit square the matrix maps onto the page, in points of 1/72 inch.
        const double drawnWidth = std::hypot(m_matrix[0], m_matrix[1]);
        const double drawnHeight = std::hypot(m_matrix[2], m_matrix[3]);
        findings.largestImageDotsPerInch = drawnWidth > 0 && drawnHeight > 0 && std::isfinite(drawnWidth)
                && std::isfinite(drawnHeight)
            ? std::min(double(width) / drawnWidth, double(height) / drawnHeight) * 72
            : 0;
    }

    // cm: the six numbers before it, applied before the matrix so far.
    void concatenate()
    {
        if (m_operands.size() < 6)
            return;
        Matrix given;
        for (size_t i = 0; i < 6; ++i) {
            QPDFObjectHandle operand = m_operands[m_operands.size() - 6 + i];
            if (!operand.isNumber())
                return;
            given[i] = operand.getNumericValue();
        }
        m_matrix = product(given, m_matrix);
    }

    struct State
    {
        long long renderMode = 0;
        Matrix matrix = identity;
    };

    QPDFObjectHandle m_xObjects;
    const Deadline &m_deadline;
    std::vector<QPDFObjectHandle> m_operands;
    std::vector<State> m_stack;
    long long m_renderMode = 0;
    Matrix m_matrix = identity;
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
