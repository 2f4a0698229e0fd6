// The frame of the partner editors.
#include "partners/views/PartnerEditorFrame.h"

#include "company/views/IdentifierAlerts.h"
#include "partners/views/PartnerFormControls.h"
#include "store/LocalizedStrings.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Carries an editor from its first show to its end: buildPage wires Cancel and Save, showEvent has
// the form loaded, and save stores it through saveForm and leaves through dismiss. The screen
// supplies the form through the virtual methods. buildPage has to run before showRefusals, which
// uses the banner and the Save button without a check. Identifiers the user agreed to keep are
// remembered in m_confirmedFindings for as long as the editor lives.
PartnerEditorFrame::PartnerEditorFrame(std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_onDismiss(std::move(onDismiss))
{
}

QVBoxLayout* PartnerEditorFrame::buildPage(const QString& title, std::initializer_list<QWidget*> aboveBanner)
{
    const PartnerFormControls::FormPage page = PartnerFormControls::formPage(this, title);
    m_cancel = page.cancel;
    m_save = page.save;
    // The widget the column is installed on, so the toolbar is not part of m_form and the first
    // focus lands among the cards.
    m_form = page.column->parentWidget();
    connect(m_cancel, &QPushButton::clicked, this, [this] { UnsavedChangesGuard::requestCancel(this); });
    connect(m_save, &SaveToolbarButton::saveRequested, this, &PartnerEditorFrame::save);
    for (QWidget* widget : aboveBanner) {
        // Null entries are skipped, so a screen can list a widget it only sometimes has.
        if (widget)
            page.column->addWidget(widget);
    }
    m_banner = new MissingFieldsBanner;
    page.column->addWidget(m_banner);
    m_noticeBand = page.band;
    m_noticeBand->addWhenLate(m_banner, &MissingFieldsBanner::appearing);
    return page.column;
}

PartnerEditorFrame::Columns PartnerEditorFrame::addColumns(QVBoxLayout* column)
{
    Columns columns;
    auto* row = new QHBoxLayout;
    row->setSpacing(PartnerFormControls::sectionSpacing);
    columns.left = new QVBoxLayout;
    columns.right = new QVBoxLayout;
    columns.left->setSpacing(PartnerFormControls::sectionSpacing);
    columns.right->setSpacing(PartnerFormControls::sectionSpacing);
    row->addLayout(columns.left, 1);
    row->addLayout(columns.right, 1);
    column->addLayout(row);
    column->addStretch(1);
    return columns;
}

void PartnerEditorFrame::showRefusals(const FieldRefusals& refusals)
{
    m_banner->setRefusals(refusals);
    m_save->setDisabledState(!refusals.isEmpty());
}

void PartnerEditorFrame::reportChanges(bool hasChanges)
{
    // Only a switch is signalled. The state starts as false, so a first report of false emits
    // nothing.
    if (hasChanges == m_hadChanges)
        return;
    m_hadChanges = hasChanges;
    Q_EMIT hasChangesChanged(hasChanges);
}

bool PartnerEditorFrame::focusNextPrevChild(bool next)
{
    // Qt's own tab order takes over only when the step in reading order reports false.
    return ReadingOrder::step(this, next) || QWidget::focusNextPrevChild(next);
}

void PartnerEditorFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt also sends a show event when a minimised window is restored, so shownAgain can run
    // without the editor having been left.
    if (!isFormLoaded()) {
        // The editor opens ready for typing in its first field, not on the toolbar.
        ReadingOrder::focusFirstFieldOnOpen(m_form);
        loadForm();
    } else
        shownAgain();
}

void PartnerEditorFrame::save()
{
    QList<IdentifierChecks::Finding> unusual;
    for (const IdentifierChecks::Finding& finding :
        IdentifierChecks::asking(IdentifierChecks::findings(identifierFields()))) {
        if (!m_confirmedFindings.contains(IdentifierChecks::confirmationKey(finding)))
            unusual.append(finding);
    }
    if (unusual.isEmpty()) {
        // When saveForm returns false, the editor stays open with its input.
        if (saveForm())
            dismiss();
        return;
    }
    // Pressing Save again while the question is open adds no second one; the QPointer turns null
    // once the alert is deleted.
    if (m_identifierAlert)
        return;
    m_identifierAlert = IdentifierAlerts::openConfirmation(unusual,
        LocalizedStrings::text(QStringLiteral("Trotzdem sichern")), window(), this, [this, unusual](bool keep) {
            if (!keep)
                return;
            // The keys are stored before save runs again. With two unusual findings both are then
            // filtered out, the list is empty and the form is stored; otherwise the same question
            // would return.
            for (const IdentifierChecks::Finding& finding : unusual)
                m_confirmedFindings.insert(IdentifierChecks::confirmationKey(finding));
            save();
        });
}

void PartnerEditorFrame::dismiss()
{
    leaving();
    if (m_onDismiss) {
        m_onDismiss();
        return;
    }
    // Cancel comes through here too, so a hosting dialog ends as accepted either way. Calling
    // reject instead would leave a PartnerEditorSheet open while input is unsaved.
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->accept();
    else
        window()->close();
}
