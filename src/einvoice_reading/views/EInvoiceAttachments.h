// The attachments tab of the readable e-invoice view: the supporting documents the e-invoice lists
// and the further files of the PDF that carried it, each with its facts and, where the bytes are at
// hand, a button that saves it.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"
#include "einvoice_reading/views/EInvoiceScroll.h"
#include "export/ExportFile.h"

class EInvoiceAttachments : public EInvoiceScroll
{
    Q_OBJECT

public:
    struct Row
    {
        QString name;
        // Description, type and size, those present.
        QStringList facts;
        std::optional<QString> link;
        QString icon;
        // The bytes a save writes; none for a mere reference.
        std::optional<QByteArray> data;
    };

    explicit EInvoiceAttachments(const EInvoiceDocument& document, QWidget* parent = nullptr);

    static Row row(const EInvoiceDocument::Attachment& attachment);
    static Row row(const EInvoiceDocument::EmbeddedFile& file);
    // The file a save hands out: the row's name with the content type of its extension.
    static ExportFile exportFile(const QString& name, const QByteArray& data);

private:
    QWidget* rowView(const Row& row);
};
