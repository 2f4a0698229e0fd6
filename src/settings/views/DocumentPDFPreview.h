// The PDF area of the preview sheet: the pages of the given bytes, or the empty state "Keine
// Vorschau" when there are none or they are no readable PDF. The bytes may come from outside (a
// stored or restored document): they are opened beside the interface within the preview's limit
// (PDFPreviewOpening), a spinner standing in meanwhile, and a refusal says why under the title.
#pragma once

#include "receipts/opening/PDFPreviewOpening.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QStackedWidget>

#include <optional>

class PDFPagesView;
class StyledLabel;

class DocumentPDFPreview : public QStackedWidget
{
    Q_OBJECT

public:
    explicit DocumentPDFPreview(QWidget* parent = nullptr);
    ~DocumentPDFPreview() override;

    void setPdfData(const std::optional<QByteArray>& data);
    // True while the empty state is shown.
    bool showsEmptyState() const;
    // While the bytes given last are being opened.
    bool isOpening() const { return m_opening != nullptr; }
    PDFPagesView* pagesView() const { return m_pages; }
    // The line under "Keine Vorschau": why there is none.
    QString emptyReason() const;

    // The reason of a refused opening as the empty state gives it.
    static QString failureText(PDFPreviewOpening::Failure failure);

Q_SIGNALS:
    // The bytes given last are opened: their pages are shown, or the empty state says why not.
    void openingFinished(bool readable);

private:
    void showEmpty(const QString& reason);

    PDFPagesView* m_pages;
    QWidget* m_empty;
    QWidget* m_spinner;
    StyledLabel* m_reason = nullptr;
    QFutureWatcher<PDFPreviewOpening::Result>* m_opening = nullptr;
};
