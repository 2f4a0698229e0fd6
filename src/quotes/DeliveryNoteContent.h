// What a delivery note prints: the lines and quantities delivered, the dates, references, texts and
// delivery address the user confirmed, assembled from the quote or invoice that is delivered.
#pragma once

#include "pdf/blocks/PDFMetadataBlock.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/Date.h"
#include "tax/DeliveryAddress.h"

#include <QList>
#include <QString>

#include <optional>

class Client;

struct DeliveryNoteContent
{
    struct Row
    {
        int position = 0;
        QString name;
        std::optional<QString> description;
        double quantity = 0;
        QString unit;
        // A text row: printed without quantity.
        bool isText = false;
    };

    QString number;
    Date date;
    Date deliveryDate;
    QString clientName;
    // Address lines separated by line feeds, the name first.
    QString clientAddress;
    QList<Row> rows;
    // For the text placeholders only.
    const Client* client = nullptr;
    std::optional<QString> customerNumber;
    std::optional<DocumentLanguage> language;
    std::optional<PDFMetadataBlock::Source> source;
    std::optional<QString> orderReference;
    std::optional<QString> purchaseOrderReference;
    std::optional<QString> contractReference;
    std::optional<DeliveryAddress> deliveryAddress;
    // May hold placeholders.
    std::optional<QString> headerNote;
    std::optional<QString> footerNote;
};
