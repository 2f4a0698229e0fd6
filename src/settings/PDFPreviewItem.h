// One document handed to the PDF preview sheet: its bytes, title and file names, and the caller's
// mail and open actions; which actions the sheet offers follows from the fields the caller fills.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

struct PDFPreviewItem
{
    struct PrintJob
    {
        QByteArray data;
        QString title;
    };

    // A new identity for every presentation.
    QUuid id = QUuid::createUuid();
    // None: nothing can be shown or acted on.
    std::optional<QByteArray> data;
    // None gives "PDF-Vorschau".
    std::optional<QString> title;
    // With extension; enables export and mail.
    std::optional<QString> fileName;
    std::function<void()> email;
    // Enables printing, like `fileName`.
    std::optional<QString> printJobTitle;
    // The name under which the document is opened outside the sheet.
    std::optional<QString> openFileName;
    // Called when the document is opened outside the sheet; none keeps `data`.
    std::function<std::optional<QByteArray>()> openData;

    // ---- What the sheet offers ------------------------------------------------------------------
    QString displayTitle() const;
    bool hasData() const { return data.has_value(); }
    // The action bar stands below the preview when there is something to export, print or open;
    // without it only the toolbar's close button remains.
    bool showsActionBar() const;
    bool showsExport() const;
    bool showsMail(bool canComposeMail) const;
    // The job title is `printJobTitle`, else `fileName` without its extension; none without data.
    std::optional<PrintJob> printJob() const;
    // The open action sits in the bar's first place when the caller named a file to open.
    bool showsOpen() const;
    // The bytes to open: `openData` asked at this moment, else `data`.
    std::optional<QByteArray> bytesToOpen() const;
};
