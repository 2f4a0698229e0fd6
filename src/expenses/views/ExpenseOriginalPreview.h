// The preview of an expense original: a PDF page by page, a picture as a one-page PDF, a received
// e-invoice readably, and for a PDF that carries one the choice between "PDF" and "E-Rechnung".
// Bytes are read, parsed and decoded off the interface thread; a result for an earlier original is
// dropped when another one was given meanwhile.
#pragma once

#include "expenses/ExpenseOriginalSource.h"
#include "expenses/views/ExpenseEInvoiceSupport.h"
#include "settings/PDFHighlight.h"

#include <QStackedWidget>

#include <memory>
#include <optional>

namespace Poppler {
class Document;
}

class PDFPagesView;
class SegmentedPicker;
class StyledLabel;

class ExpenseOriginalPreview : public QStackedWidget
{
    Q_OBJECT

public:
    ExpenseOriginalPreview(const ExpenseOriginalSource& source, const std::optional<PDFHighlight>& highlight,
        ExpenseEInvoiceSupport eInvoice = ExpenseEInvoiceSupport::standard(), QWidget* parent = nullptr);
    ~ExpenseOriginalPreview() override;

    // Another original: loaded unless it is the one already shown.
    void setSource(const ExpenseOriginalSource& source);
    const ExpenseOriginalSource& source() const { return m_source; }
    // The marked areas over the pages, now and once they have loaded.
    void setHighlight(const std::optional<PDFHighlight>& highlight);
    const std::optional<PDFHighlight>& highlight() const { return m_highlight; }
    // Drops what a load still delivers: the preview leaves the screen before it is deleted.
    void stopLoading() { ++m_generation; }

    // ---- State (tests) -------------------------------------------------------------------------
    bool isLoading() const;
    bool showsNoPreview() const;
    // What the page without preview says: the reader's refusal of an e-invoice, why a PDF was not
    // opened (a password, too slow or too large to open), or the general text.
    QString noPreviewText() const;
    bool showsPDF() const;
    bool showsReading() const;
    // The "PDF" / "E-Rechnung" choice, shown for a PDF that carries an e-invoice.
    SegmentedPicker* picker() const { return m_picker; }
    PDFPagesView* pages() const { return m_pages; }
    const std::optional<QString>& loadedKey() const { return m_loadedKey; }
    const std::shared_ptr<Poppler::Document>& document() const { return m_document; }

private:
    struct Loaded;
    void load();
    void apply(const Loaded& loaded);
    void showContent();

    ExpenseOriginalSource m_source;
    std::optional<PDFHighlight> m_highlight;
    ExpenseEInvoiceSupport m_eInvoice;
    std::optional<QString> m_loadedKey;
    quint64 m_generation = 0;
    bool m_failed = false;
    std::shared_ptr<Poppler::Document> m_document;
    ExpenseEInvoiceSupport::Reading m_reading;
    QWidget* m_spinner;
    QWidget* m_noPreview;
    StyledLabel* m_noPreviewReason = nullptr;
    QWidget* m_both = nullptr;
    SegmentedPicker* m_picker = nullptr;
    QStackedWidget* m_bothStack = nullptr;
    PDFPagesView* m_pages = nullptr;
    QWidget* m_readable = nullptr;
};
