// The client picker sheet.
#include "partners/views/ClientPickerView.h"

#include "partners/ClientPickerModel.h"
#include "partners/views/ClientEditorView.h"

#include <QDialog>

// Connects a client model to the shared picker frame and turns a clicked row into a stored
// selection, a signal and the end of the sheet. The caller's client goes into the model before the
// frame is built around it. Choosing a row runs through close(), while creating a client opens a
// separate editor sheet and leaves the selection alone.
ClientPickerView::ClientPickerView(ObjectContext& context, const CompanyScope& scope, const CompanyProfile* profile,
    UserDefaults& defaults, Client* selection, QWidget* parent)
    : PartnerPickerFrame(parent)
    , m_context(context)
    , m_scope(scope)
    , m_profile(profile)
    , m_model(new ClientPickerModel(context, scope, defaults, this))
{
    m_model->setSelection(selection);
    setMinimumSize(minimumSheetSize);
    build(m_model, PartnerPickerRowDelegate::Detail::always,
        {QStringLiteral("Kunde wählen"), QStringLiteral("Kunden suchen"), QStringLiteral("Neuer Kunde"),
            QStringLiteral("person.2"), QStringLiteral("Noch keine Kunden"),
            QStringLiteral("Legen Sie zuerst einen Kunden an."), QStringLiteral("Neuen Kunden anlegen")});
}

Client* ClientPickerView::selection() const
{
    return m_model->selection();
}

void ClientPickerView::activateRow(int row)
{
    // A row for which the model has no client leaves the picker open and the selection as it was.
    if (Client* client = m_model->clientAt(row))
        close(true, client);
}

void ClientPickerView::showNewRecord()
{
    // One editor sheet at a time: a second request while one is open does nothing.
    if (editorSheet())
        return;
    ClientEditorView::Inputs inputs;
    inputs.activeCompany = m_activeCompany;
    // The new client reaches the list through the live fetch; it is not chosen and the picker stays.
    auto* editor = new ClientEditorView(m_context, m_scope, m_profile, std::move(inputs));
    QDialog* sheet = openEditorSheet(editor, editorSheetMinimumSize, QSize(960, 760));
    m_editor = editor;
    sheet->open();
}

void ClientPickerView::close(bool changed, Client* client)
{
    if (changed) {
        // The model is updated before the signal, so a slot that calls selection() already gets
        // the new client.
        m_model->setSelection(client);
        Q_EMIT selectionChanged(client);
    }
    finish(changed);
}
