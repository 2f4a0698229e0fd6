// The sheet that shows one generated PDF with its actions: open outside the sheet, export to a
// file, send by mail, print and close; each is offered by the fields the caller filled in the item.
#pragma once

#include "settings/PDFPreviewItem.h"

#include <QDialog>

#include <functional>

class DocumentPDFPreview;
class ModernActionButton;
class QLabel;
class QPushButton;
class QShortcut;

class PDFPreviewSheet : public QDialog
{
    Q_OBJECT

public:
    static constexpr QSize minimumSheetSize { 660, 700 };

    // `onClose` runs when the sheet closes by any of its close buttons or Escape.
    PDFPreviewSheet(PDFPreviewItem item, std::function<void()> onClose, QWidget* parent = nullptr);

    // ---- Entries for the screens ----------------------------------------------------------------
    // Opens the sheet window-modal over the parent's window; it deletes itself once closed.
    static PDFPreviewSheet* present(PDFPreviewItem item, QWidget* parent, std::function<void()> onClose = {});
    // A generated document with export, print and, where the desktop has a mail program, mail:
    // `email` runs for the mail button; without one the PDF is attached to a new message.
    static PDFPreviewSheet* presentDocument(const QByteArray& pdf, const QString& title, const QString& fileName,
        QWidget* parent, std::function<void()> email = {});
    // The mail action that attaches the PDF to a new message of the desktop's mail program and
    // tells the user in an alert when that fails.
    static std::function<void()> attachmentMail(const QByteArray& pdf, const QString& fileName, QWidget* parent);

    // Whether the desktop has a mail program; fixed for the life of the process. Tests fix the answer
    // with MailComposer::overrideCanComposeMail.
    static bool canComposeMail();

    const PDFPreviewItem& item() const { return m_item; }
    DocumentPDFPreview* preview() const { return m_preview; }
    QLabel* titleLabel() const { return m_title; }
    // The toolbar's close button, shown only without the action bar.
    QPushButton* toolbarCloseButton() const { return m_toolbarClose; }
    QWidget* actionBar() const { return m_actionBar; }
    ModernActionButton* openButton() const { return m_open; }
    ModernActionButton* exportButton() const { return m_export; }
    ModernActionButton* mailButton() const { return m_mail; }
    ModernActionButton* printButton() const { return m_print; }
    ModernActionButton* closeButton() const { return m_close; }

    // ---- Actions --------------------------------------------------------------------------------
    // The save panel with the suggested name; the bytes are written when the user confirms.
    void exportFile();
    // Writes the bytes to the chosen path; false and an alert when that fails.
    bool writeFile(const QString& path);
    void print();
    void openExternally();

protected:
    void done(int result) override;

private:
    QWidget* buildHeader();
    QWidget* buildActionBar();
    void showAlert(const QString& title, const QString& text);
    // The actions that hand the bytes on, once the preview found them readable (the bar stays).
    void enableActions(bool readable);

    PDFPreviewItem m_item;
    std::function<void()> m_onClose;
    DocumentPDFPreview* m_preview;
    QLabel* m_title = nullptr;
    QPushButton* m_toolbarClose = nullptr;
    QWidget* m_actionBar = nullptr;
    ModernActionButton* m_open = nullptr;
    ModernActionButton* m_export = nullptr;
    ModernActionButton* m_mail = nullptr;
    ModernActionButton* m_print = nullptr;
    ModernActionButton* m_close = nullptr;
    QShortcut* m_printShortcut = nullptr;
};
