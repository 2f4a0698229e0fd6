// The sheet that creates, changes or deletes one of the company's own units.
#include "catalog/views/CustomUnitEditorSheet.h"

#include "ui/views/ButtonKeys.h"
#include "catalog/views/WrappedLabel.h"

#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/PageScrollArea.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SheetFooter.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using WrappedLabel::localized;

} // namespace

// Builds the form once in the constructor and then funnels every edit into refresh(), which
// recomputes the message, the mapping line and the save button. The name lives only in its text
// field, while the code lives in m_unitCode and the dropdown follows it. Nothing is stored here:
// save(), saveInputAsNew() and the delete confirmation pass their result to the handlers and leave
// the sheet open. Unsaved changes are measured against m_openedWith, which the constructor sets
// last and forgetInput() renews.
CustomUnitEditorSheet::CustomUnitEditorSheet(const std::optional<CustomUnit>& unit, CustomUnitList list,
    Handlers handlers, QWidget* parent, StoredRecordWatch* storedUnit)
    : EditorSheet(parent)
    , m_unit(unit)
    , m_list(std::move(list))
    , m_handlers(std::move(handlers))
    , m_unitCode(EInvoiceUnitCode::entry(unit ? unit->unitCode : QStringLiteral("C62")))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title());
    setMinimumSize(460, 440);
    resize(520, 500);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_title = new StyledLabel(title(), { TextStyle::Headline }, DesignTokens::primary());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setContentsMargins(0, 14, 0, 10);
    outer->addWidget(m_title);

    auto* scroll = pageScrollArea();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    scroll->setWidget(page);
    // The band sits between the title and the scroll area, so it stays in view while the form
    // scrolls. Without a watch both pointers stay null, and the accessors return null.
    if (storedUnit) {
        m_storedUnit = storedUnit;
        m_noticeBand = new FormNoticeBand(*scroll, 24, QWIDGETSIZE_MAX, this);
        outer->addWidget(m_noticeBand);
    }
    outer->addWidget(scroll, 1);

    auto* card = new CardContainer(QStringLiteral("Einheit"), QStringLiteral("ruler"));
    QVBoxLayout* cardColumn = card->contentLayout();
    cardColumn->setSpacing(14);

    auto* nameGroup = new QVBoxLayout;
    nameGroup->setSpacing(6);
    m_nameField = new ModernTextField(QStringLiteral("Name"), QStringLiteral("z. B. AW"));
    m_nameField->setText(unit ? unit->name : QString());
    nameGroup->addWidget(m_nameField);
    m_message = WrappedLabel::make(QString(), { TextStyle::Caption }, DesignTokens::red());
    m_message->keepRoomFor(CustomUnitNameCheck::possibleMessages());
    nameGroup->addWidget(m_message);
    nameGroup->addWidget(WrappedLabel::make(localized("So steht die Einheit auf Belegen, in jeder Dokumentsprache gleich."),
        { TextStyle::Caption }, DesignTokens::secondary()));
    cardColumn->addLayout(nameGroup);

    auto* codeGroup = new QVBoxLayout;
    codeGroup->setSpacing(6);
    // The options are bare code strings, and the dropdown turns them into readable text through
    // the function given to it. codeChoices() guarantees that the current code is among them, so
    // the initial selection has an entry.
    QVariantList options;
    for (const EInvoiceUnitCode& choice : codeChoices())
        options.append(choice.code);
    m_codeDropdown = new ModernDropdown(QStringLiteral("E-Rechnungs-Einheit"), options, m_unitCode.code,
        [](const QVariant& option) { return EInvoiceUnitCode::displayText(option.toString()); });
    codeGroup->addWidget(m_codeDropdown);
    m_mapping = WrappedLabel::make(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    codeGroup->addWidget(m_mapping);
    cardColumn->addLayout(codeGroup);

    auto* hint = new RoundedBox(8);
    hint->setFill(DesignTokens::withOpacity(DesignTokens::blue(), 0.04));
    auto* hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(12, 12, 12, 12);
    hintRow->setSpacing(10);
    auto* hintIcon = new SymbolView(QStringLiteral("info.circle"), { TextStyle::Subheadline }, DesignTokens::blue());
    hintRow->addWidget(hintIcon, 0, Qt::AlignTop);
    hintRow->addWidget(
        WrappedLabel::make(localized("customUnit.codeHint"), { TextStyle::Subheadline }, DesignTokens::secondary()), 1);
    cardColumn->addWidget(hint);
    column->addWidget(card);

    m_cancel = new ModernActionButton(
        QStringLiteral("Abbrechen"), QStringLiteral("xmark"), ModernActionButton::ActionStyle::Secondary);
    m_save = new ModernActionButton(
        QStringLiteral("Speichern"), QStringLiteral("checkmark"), ModernActionButton::ActionStyle::Primary);
    column->addLayout(SheetFooter::trailing({ m_cancel, m_save }));
    // The handler decides whether the button exists, not m_unit. Without onDelete, m_delete stays
    // null and confirmDelete() is never connected.
    if (m_handlers.onDelete) {
        m_delete = new ModernActionButton(
            QStringLiteral("Einheit löschen"), QStringLiteral("trash"), ModernActionButton::ActionStyle::Destructive);
        column->addWidget(m_delete);
        connect(m_delete, &ModernActionButton::clicked, this, &CustomUnitEditorSheet::confirmDelete);
    }
    column->addStretch(1);

    // Connected only once all parts exist. refresh() writes to m_message, m_mapping and m_save, so
    // a signal sent while the name field was being filled above would have met null pointers.
    connect(m_cancel, &ModernActionButton::clicked, this, &CustomUnitEditorSheet::requestCancel);
    connect(m_save, &ModernActionButton::clicked, this, &CustomUnitEditorSheet::save);
    connect(m_nameField, &ModernTextField::textChanged, this, &CustomUnitEditorSheet::refresh);
    connect(m_nameField->lineEdit(), &QLineEdit::returnPressed, this, &CustomUnitEditorSheet::save);
    ButtonKeys::keepReturn(*m_nameField->lineEdit());
    connect(m_codeDropdown, &ModernDropdown::selectionChanged, this,
        [this](const QVariant& selection) { setUnitCode(EInvoiceUnitCode::entry(selection.toString())); });
    // The order matters: during this refresh() m_openedWith is still empty, so hasChanges()
    // answers false. The snapshot then reads the name back from the field, so it compares like
    // with like even if the field altered the text it was given.
    refresh();
    m_openedWith = std::pair(name(), m_unitCode.code);
}

QString CustomUnitEditorSheet::title() const
{
    return localized(m_unit ? "Einheit bearbeiten" : "Neue Einheit");
}

// The raw text, outer spaces included. Callers that show or hand on the name trim it themselves.
QString CustomUnitEditorSheet::name() const
{
    return m_nameField->text();
}

// Relies on the field's textChanged signal to reach refresh(); nothing else here updates the
// message or the save button.
void CustomUnitEditorSheet::setName(const QString& name)
{
    m_nameField->setText(name);
}

void CustomUnitEditorSheet::setUnitCode(const EInvoiceUnitCode& code)
{
    // Stored before the dropdown is touched, because setting the selection can lead back into this
    // method through selectionChanged. The comparison ends that loop: once the dropdown shows the
    // code, only refresh() runs again.
    m_unitCode = code;
    if (m_codeDropdown->selection().toString() != code.code)
        m_codeDropdown->setSelection(code.code);
    refresh();
}

CustomUnitNameCheck CustomUnitEditorSheet::nameCheck() const
{
    // The id tells the check which stored unit is being edited; a new unit has none. The list is
    // the one given at construction, and the sheet does not renew it.
    return m_list.checkName(name(), m_unit ? std::optional<QUuid>(m_unit->id) : std::nullopt);
}

std::optional<QString> CustomUnitEditorSheet::nameMessage() const
{
    return nameCheck().message(name().trimmed());
}

QList<EInvoiceUnitCode> CustomUnitEditorSheet::codeChoices() const
{
    // Depends on the current code, not on the one first stored. After a switch from an unlisted
    // code to a listed one, the unlisted code is gone from this result, while the dropdown keeps
    // the options it was built with.
    QList<EInvoiceUnitCode> choices = EInvoiceUnitCode::all();
    if (!choices.contains(m_unitCode))
        choices.prepend(m_unitCode);
    return choices;
}

QString CustomUnitEditorSheet::mappingText() const
{
    // A blank name falls back to the generic word: "  " gives "1 Einheit = 1 …", while " AW "
    // gives "1 AW = 1 …".
    const QString trimmed = name().trimmed();
    return LocalizedStrings::format(QStringLiteral("E-Rechnung: 1 %@ = 1 %@"),
        { trimmed.isEmpty() ? localized("Einheit") : trimmed, EInvoiceUnitCode::label(m_unitCode.code) });
}

void CustomUnitEditorSheet::save()
{
    // Checked again here because Return in the name field calls save() directly and so bypasses
    // the disabled button.
    if (!nameCheck().isAvailable())
        return;
    // m_openedWith is left alone, so hasChanges() can still be true after the handler returns.
    if (m_handlers.onSave)
        m_handlers.onSave(name().trimmed(), m_unitCode.code);
}

bool CustomUnitEditorSheet::hasChanges() const
{
    // Compares with the snapshot, so undoing an edit by hand counts as no change. Opened with "AW"
    // and "C62", the sheet reports a change for "AWX" and also for "AW " with a trailing space,
    // but not once the field reads "AW" again.
    return m_openedWith && std::pair(name(), m_unitCode.code) != *m_openedWith;
}

// With a handler set, QDialog::reject() is not reached and the dialog stays open. Calling reject()
// from inside onCancel would therefore land in onCancel again.
void CustomUnitEditorSheet::reject()
{
    // The presenter decides about closing; without a handler the sheet simply closes.
    if (m_handlers.onCancel)
        m_handlers.onCancel();
    else
        QDialog::reject();
}

void CustomUnitEditorSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events can come more than once, for example after the window was minimized, so the flag
    // keeps the focus from being pulled back to the name later. An existing unit gets no focus
    // from here.
    if (!m_unit && !m_focusedOnce) {
        m_focusedOnce = true;
        m_nameField->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}

void CustomUnitEditorSheet::refresh()
{
    // A missing message does not by itself permit saving, since an empty name has none either. The
    // button therefore asks the check directly.
    const std::optional<QString> message = nameMessage();
    m_message->setText(message.value_or(QString()));
    m_message->setVisible(message.has_value());
    m_mapping->setText(mappingText());
    m_save->setEnabled(nameCheck().isAvailable());
    reportChanges();
}

void CustomUnitEditorSheet::confirmDelete()
{
    // One confirmation at a time; the finished handler below clears the pointer and so allows the
    // next one.
    if (m_confirmation)
        return;
    m_confirmation = new HouseAlert(QMessageBox::Warning,
        LocalizedStrings::format(QStringLiteral("„%@“ löschen?"), { m_unit ? m_unit->name : QString() }),
        localized("customUnit.deleteMessage"), QMessageBox::NoButton, this);
    m_confirmation->setWindowModality(Qt::WindowModal);
    // The title must be visible in the dialog itself, not only in a window frame.
    m_confirmation->setText(m_confirmation->windowTitle());
    m_confirmation->setInformativeText(localized("customUnit.deleteMessage"));
    QPushButton* remove = m_confirmation->addButton(localized("Einheit löschen"), QMessageBox::DestructiveRole);
    m_confirmation->addButton(localized("Abbrechen"), QMessageBox::RejectRole);
    QMessageBox* box = m_confirmation;
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        // Only the box that is still the current confirmation may act.
        if (m_confirmation != box)
            return;
        // The clicked button is read first, and deletion is deferred because the box is still
        // emitting this signal. The pointer is cleared before onDelete runs, so
        // isConfirmingDelete() is already false there. The handler comes last because it may close
        // the sheet, and no member is used after it. Escape or "Abbrechen" leaves confirmed false.
        const bool confirmed = box->clickedButton() == remove;
        box->deleteLater();
        m_confirmation = nullptr;
        if (confirmed && m_handlers.onDelete)
            m_handlers.onDelete();
    });
    // open() returns at once, so the answer arrives only through the finished handler.
    m_confirmation->open();
}

void CustomUnitEditorSheet::saveInputAsNew()
{
    // Like save(), does nothing if the name is not available or the handler is missing.
    if (nameCheck().isAvailable() && m_handlers.onSaveAsNew)
        m_handlers.onSaveAsNew(name().trimmed(), m_unitCode.code);
}

void CustomUnitEditorSheet::forgetInput()
{
    // The input stays in the fields and merely becomes the new baseline, so hasChanges() turns
    // false. It has to be set before reportChanges(), which would otherwise still see the old
    // difference.
    m_openedWith = std::pair(name(), m_unitCode.code);
    reportChanges();
}
