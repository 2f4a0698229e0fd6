// Why a document of an invoice could not be produced: the archive build and the producers report it.
#pragma once

#include "einvoice/pdf/FacturXPDFEmbedder.h"

#include <QString>

#include <optional>

struct InvoiceDocumentsFailure
{
    enum class Kind : quint8 {
        // No PDF could be drawn: building or back-filling an archive without its PDF is refused.
        pdfUnavailable,
        // The invoice holds archive bytes that do not read; they are kept, and nothing is drawn
        // anew in their place.
        unreadableArchive,
        // The hybrid PDF could not be written.
        embedding,
    };
    Kind kind = Kind::pdfUnavailable;
    std::optional<FacturXPDFEmbedder::EmbedError> embedError;

    // A German sentence for the alert.
    QString description() const;
    bool operator==(const InvoiceDocumentsFailure&) const = default;
};
