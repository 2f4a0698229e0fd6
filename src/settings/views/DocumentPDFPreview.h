// The PDF area of the preview sheet: the pages of the given bytes, or the empty state "Keine
// Vorschau" when there are none or they are no readable PDF.
#pragma once

#include <QByteArray>
#include <QStackedWidget>

#include <optional>

class PDFPagesView;

class DocumentPDFPreview : public QStackedWidget
{
    Q_OBJECT

public:
    explicit DocumentPDFPreview(QWidget* parent = nullptr);

    void setPdfData(const std::optional<QByteArray>& data);
    // True while the empty state is shown.
    bool showsEmptyState() const;
    PDFPagesView* pagesView() const { return m_pages; }

private:
    PDFPagesView* m_pages;
    QWidget* m_empty;
};
