// What the export actions of the invoice detail need of the screen that hosts them: the invoice,
// its context and profile, and the screen's alerts, issue confirmation, preview and delivery-note
// sheet. The detail screen implements it; tests use a small fake.
#pragma once

#include "settings/PDFPreviewItem.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class CompanyProfile;
class Invoice;
class ObjectContext;
class QWidget;

class InvoiceExportHost
{
public:
    virtual ~InvoiceExportHost() = default;

    // Whether a delivery note may be made for the invoice, and the hint otherwise.
    using DeliveryNoteRules = std::function<std::pair<bool, std::optional<QString>>(Invoice& invoice)>;
    // The screen's rules; none leaves the export menu's own.
    virtual DeliveryNoteRules deliveryNoteRules() { return {}; }

    virtual Invoice& invoice() = 0;
    virtual ObjectContext& context() = 0;
    // The window's current profile; the actions reuse it when it is the invoice's own company.
    virtual CompanyProfile* currentProfile() = 0;
    // The widget whose window carries save panels, print dialogs and alerts.
    virtual QWidget* hostWidget() = 0;

    // The screen's "Fehler" alert (trashed invoice, failed issue checks).
    virtual void showCorrectionError(const QString& message) = 0;
    // The screen's e-invoice alert (pre-check texts, failed hybrid PDF).
    virtual void showEInvoiceWarning(const QString& message) = 0;
    // Asks to issue the draft; after issuing, the screen runs `afterIssue` once; a cancel drops it.
    virtual void confirmIssue(std::function<void()> afterIssue) = 0;
    virtual void presentPreview(PDFPreviewItem item) = 0;
    virtual void showDeliveryNoteSheet() = 0;
    // Redraws the screen after a change the actions saved.
    virtual void redraw() = 0;
};
