/*
 * Maps one stored refusal to two independent texts, without changing the object. The message is
 * picked by a switch and looked up by its German sentence, so rewording a sentence here changes
 * its key too. The error name comes from a table indexed by the value's number, so a new refusal
 * needs an entry in both places.
 */
#include "system_search/AppIntentFailure.h"

#include "store/LocalizedStrings.h"

QString AppIntentFailure::message() const
{
    switch (m_value) {
    case storeUnavailable:
        return LocalizedStrings::text(QStringLiteral("Die Daten von Quorvel sind gerade nicht verfügbar. Öffnen Sie die App."));
    case appLocked:
        return LocalizedStrings::text(QStringLiteral(
            "Quorvel ist mit der App-Sperre geschützt. Öffnen und entsperren Sie die App, um das zu sehen."));
    case unsavedChanges:
        return LocalizedStrings::text(QStringLiteral("In Quorvel ist noch eine Änderung offen. Sichern oder verwerfen Sie sie zuerst."));
    case invoiceNotFound:
        return LocalizedStrings::text(QStringLiteral("Diese Rechnung gibt es nicht mehr."));
    case clientNotFound:
        return LocalizedStrings::text(QStringLiteral("Diesen Kunden gibt es nicht mehr."));
    case draftHasNoPDF:
        return LocalizedStrings::text(QStringLiteral("Ein Entwurf hat noch kein PDF. Stellen Sie die Rechnung zuerst in der App aus."));
    case pdfNotArchived:
        return LocalizedStrings::text(QStringLiteral(
            "Für diese Rechnung liegt noch kein festgehaltenes PDF vor. Öffnen Sie sie einmal in der App."));
    case noReceiptFiles:
        return LocalizedStrings::text(QStringLiteral("Es kam keine Datei an, die Quorvel als Beleg lesen kann."));
    }
    // Reached only with a value outside the enumeration.
    return {};
}

QString AppIntentFailure::errorName() const
{
    // The order must follow the enumeration: `pdfNotArchived` is 6 and takes the seventh name, so
    // an entry put in the middle shifts those after it.
    static const char* const names[] = { "StoreUnavailable", "AppLocked", "UnsavedChanges", "InvoiceNotFound",
        "ClientNotFound", "DraftHasNoPDF", "PDFNotArchived", "NoReceiptFiles" };
    return QStringLiteral("com.vorlix.Tallwick.Error.") + QLatin1String(names[m_value]);
}
