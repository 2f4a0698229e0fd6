// The hand-overs of every screen that gives a document out: saving through a window-modal save
// panel, printing through the print dialog and mailing through the desktop's mail program.
// Failures are told in an alert on the parent's window.
#pragma once

#include "export/ExportFile.h"
#include "export/MailDraft.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

class ExportService
{
public:
    ExportService() = delete;

    // What the save panel answered: the chosen path, none when the user cancelled.
    using SavePanel = std::function<std::optional<QString>(const ExportFile& file, QWidget* parent)>;
    // A print job as it would reach the print dialog.
    struct PrintJob
    {
        QByteArray pdf;
        QString title;
    };

    // ---- Save -----------------------------------------------------------------------------------
    // Opens the save panel window-modal on the parent's window with the sanitised name; on
    // confirmation writes the file (the panel asks before it replaces one) and the extras beside
    // it, each under a name that replaces nothing. `done` hears whether everything was written.
    static void save(const ExportFile& file, const QList<ExportFile>& extras, QWidget* parent,
        std::function<void(bool written)> done = {});
    // Writes the file and its extras to the chosen path; the failure text names the file.
    static std::optional<QString> writeFiles(const QString& path, const ExportFile& file, const QList<ExportFile>& extras);
    // Opens the save panel window-modal for a file already written (a backup) under its own name;
    // on confirmation copies it there, replacing what stood there only once the copy is whole. The
    // source stays where it is. `done` hears whether the copy exists at the chosen place.
    static void saveFile(const QString& sourcePath, const QString& fileFilter, QWidget* parent,
        std::function<void(bool written)> done);
    // Copies the file to the path through a temporary name beside it; the failure text names the file.
    static std::optional<QString> copyFile(const QString& sourcePath, const QString& path);

    // ---- Print ----------------------------------------------------------------------------------
    // The print dialog for the PDF with the job title (the invoice number of an invoice).
    static void print(const QByteArray& pdf, const QString& jobTitle, QWidget* parent);

    // ---- Mail -----------------------------------------------------------------------------------
    // Whether mail rows show: the desktop's mail program exists (checked once per process).
    static bool canComposeMail();
    // Opens the draft in the mail program; a failure is told in an alert.
    static void mail(const MailDraft& draft, QWidget* parent);

    // ---- Tests ----------------------------------------------------------------------------------
    // Replace the panel and the print dialog; none restores them.
    static void overrideSavePanel(SavePanel panel);
    static void overridePrinter(std::function<void(const PrintJob&)> printer);
    // Replaces the mail program: the draft goes to the function instead; none restores it.
    static void overrideMail(std::function<void(const MailDraft&)> mailer);
};
