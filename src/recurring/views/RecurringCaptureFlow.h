// The new-template flow: the editor for a new template, replaced after the save (and the schedule
// run it starts) by the saved template's detail screen in the same place.
#pragma once

#include "recurring/views/RecurringInvoiceDetailView.h"
#include "recurring/views/RecurringInvoiceEditorView.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class Invoice;
class QStackedWidget;

class RecurringCaptureFlow : public QWidget
{
    Q_OBJECT

public:
    // `editorInputs` carries the prefilled client and the cancel handling; its save action is the flow's.
    RecurringCaptureFlow(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile, UserDefaults& defaults,
        RecurringInvoiceEditorView::Inputs editorInputs, QWidget* parent = nullptr);

    // Handed to the detail screen: who opens the template editor and a generated invoice.
    void setEditHandler(std::function<void(RecurringInvoice*)> edit) { m_edit = std::move(edit); }
    void setInvoiceHandler(std::function<void(Invoice*)> open) { m_openInvoice = std::move(open); }

    RecurringInvoiceEditorView* editor() const { return m_editor; }
    // The saved template's detail, once shown.
    RecurringInvoiceDetailView* detail() const { return m_detail; }
    void showDetail(RecurringInvoice* recurring);

Q_SIGNALS:
    // The detail is shown: the editor's unsaved input is gone.
    void detailShown(RecurringInvoice* recurring);
    // "Fertig" on the detail, or the template was deleted there.
    void finished();

private:
    ObjectContext& m_context;
    QStackedWidget* m_pages;
    QPointer<RecurringInvoiceEditorView> m_editor;
    QPointer<RecurringInvoiceDetailView> m_detail;
    std::function<void(RecurringInvoice*)> m_edit;
    std::function<void(Invoice*)> m_openInvoice;
};
