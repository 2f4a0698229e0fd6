// The sheet that shows one attachment: PDFs and images as pages, other files as "Keine Vorschau";
// with saving a copy, and renaming and removing where the opener allows it.
#pragma once

#include "model/InvoiceAttachment.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Poppler {
class Document;
}

class PDFPagesView;
class QFutureWatcherBase;
class QInputDialog;
class QPushButton;
class QStackedWidget;
class StyledLabel;

class AttachmentPreviewSheet : public QDialog
{
    Q_OBJECT

public:
    // Without `onRename` and `onRemove` only saving and closing are offered.
    AttachmentPreviewSheet(const InvoiceAttachment& attachment, std::function<void(const QString&)> onRename,
        std::function<void()> onRemove, QWidget* parent = nullptr);
    ~AttachmentPreviewSheet() override;

    // Opens the sheet window-modal; it deletes itself once closed.
    static AttachmentPreviewSheet* present(const InvoiceAttachment& attachment,
        std::function<void(const QString&)> onRename, std::function<void()> onRemove, QWidget* parent);

    // The pages shown: the PDF itself, or an image as the single page of a new document; none for
    // other kinds and for data that cannot be read.
    static std::shared_ptr<Poppler::Document> previewDocument(const InvoiceAttachment& attachment);
    // The name a saved copy is proposed under: the file name without path separators or control
    // characters, never empty, with the kind's extension.
    static QString proposedFileName(const InvoiceAttachment& attachment);

    // "Sichern …": the save dialog; the copy is written when the user confirms (the dialog asks
    // before replacing a file).
    void saveCopy();
    // Writes the bytes; false and an alert when that fails.
    bool writeCopy(const QString& path);
    void beginRename();

    // The pages are opened beside the interface; until then the progress indicator shows.
    bool isLoading() const { return m_loading != nullptr; }
    bool showsPreview() const;
    bool showsNoPreview() const;
    QPushButton* saveButton() const { return m_save; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* doneButton() const { return m_done; }
    QInputDialog* renameDialog() const { return m_renameDialog; }
    PDFPagesView* pages() const { return m_pages; }

private:
    InvoiceAttachment m_attachment;
    std::function<void(const QString&)> m_onRename;
    std::function<void()> m_onRemove;
    QStackedWidget* m_area;
    PDFPagesView* m_pages = nullptr;
    QWidget* m_noPreview = nullptr;
    StyledLabel* m_noPreviewText = nullptr;
    QWidget* m_progress = nullptr;
    QPushButton* m_save;
    QPushButton* m_rename = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_done;
    QInputDialog* m_renameDialog = nullptr;
    QFutureWatcherBase* m_loading = nullptr;
};
