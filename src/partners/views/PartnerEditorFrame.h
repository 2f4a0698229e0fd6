// The frame the client and supplier editors share: the page with title, "Abbrechen" and Save, the
// missing-fields banner and the two columns of cards below it; loading the form when first shown,
// saving and leaving (through the host's own way when it gave one, otherwise closing the window),
// the report of unsaved input to the guard, and the text fields bound to the form's texts.
#pragma once

#include "company/views/IdentifierHints.h"
#include "model/IdentifierChecks.h"
#include "ui/views/GuardedEditor.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/StoredRecordEditor.h"
#include "ui/views/ModernTextField.h"

#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <initializer_list>

class FormNoticeBand;
template <typename Form, typename Model>
class PartnerTextFields;
class MissingFieldsBanner;
class QMessageBox;
class QPushButton;
class QVBoxLayout;
class SaveToolbarButton;

class PartnerEditorFrame : public QWidget, public GuardedEditor, public StoredRecordEditor
{
    Q_OBJECT

public:
    MissingFieldsBanner* banner() const { return m_banner; }
    SaveToolbarButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Cancel: leaves without saving and without asking (the guard asked before).
    void cancel() override { dismiss(); }
    // Save: stores the form when it may and leaves once it is stored; a failed save keeps the input.
    // Unusual identifiers the user has not yet agreed to keep are asked about once first.
    void save();
    // The question whether unusual identifiers are kept as typed, while it is open.
    QMessageBox* identifierConfirmation() const { return m_identifierAlert; }
    // The partner deleted or changed elsewhere: the banner goes into the band, its input is saved by Save.
    FormNoticeBand* storedRecordBand() const override { return m_noticeBand; }
    void saveInput() override { save(); }

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);

protected:
    struct Columns
    {
        QVBoxLayout* left = nullptr;
        QVBoxLayout* right = nullptr;
    };

    // `onDismiss` runs instead of closing the window, after a successful save and on cancel.
    PartnerEditorFrame(std::function<void()> onDismiss, QWidget* parent);

    // Builds the page under `title`: the widgets of `aboveBanner` that are given, the banner, and
    // returns the column the screen adds its cards to.
    QVBoxLayout* buildPage(const QString& title, std::initializer_list<QWidget*> aboveBanner = {});
    // Between the toolbar and the form, for the notice of a record changed elsewhere.
    FormNoticeBand* noticeBand() const { return m_noticeBand; }
    // Two equal columns of cards, the rest of the page below them empty.
    static Columns addColumns(QVBoxLayout* column);
    // The banner lists what is missing, and Save waits until nothing is.
    // Names what keeps the form from being saved and disables the save while anything does.
    void showRefusals(const FieldRefusals& refusals);
    // Tells the guard whenever the answer of hasChanges() changes.
    void reportChanges(bool hasChanges);
    void dismiss();

    // True while the form's values are put into the fields, when the fields' changes are no input.
    bool isFilling() const { return m_filling; }
    void setFilling(bool filling) { m_filling = filling; }

    virtual bool isFormLoaded() const = 0;
    // Loads the form and shows its values, the first time the editor is shown.
    virtual void loadForm() = 0;
    // Each later time the editor is shown again.
    virtual void shownAgain() {}
    virtual bool saveForm() = 0;
    // The form's identifiers for the checks every form shares.
    virtual QList<IdentifierChecks::Field> identifierFields() const = 0;
    // Right before the editor is left.
    virtual void leaving() {}

    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab in reading order, wherever the editor is hosted: the toolbar, the notice that
    // comes into the band above the form, then the cards.
    bool focusNextPrevChild(bool next) override;

private:
    template <typename Form, typename Model>
    friend class PartnerTextFields;

    std::function<void()> m_onDismiss;
    MissingFieldsBanner* m_banner = nullptr;
    FormNoticeBand* m_noticeBand = nullptr;
    SaveToolbarButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    // What lies below the toolbar: the banner and the cards.
    QWidget* m_form = nullptr;
    bool m_hadChanges = false;
    bool m_filling = false;
    QSet<QString> m_confirmedFindings;
    QPointer<QMessageBox> m_identifierAlert;
};

// The one-line text fields of a partner form, each bound to one text of the form: typing writes
// through the model's setText, except while the frame fills the fields.
template <typename Form, typename Model>
class PartnerTextFields
{
public:
    using Member = QString Form::*;

    PartnerTextFields(PartnerEditorFrame* frame, Model* model)
        : m_frame(frame)
        , m_model(model)
    {
    }

    ModernTextField* add(Member member, const QString& label, const QString& placeholder, const QString& icon)
    {
        auto* widget = new ModernTextField(label, placeholder, icon);
        // The form names a field by its label without the star or the note that it is optional.
        QString field = label;
        for (const QString& note : { QStringLiteral(" *"), QStringLiteral(" (optional)") }) {
            if (field.endsWith(note))
                field.chop(note.size());
        }
        MissingFieldsBanner::setFieldBox(widget, field);
        QObject::connect(widget, &ModernTextField::textChanged, m_frame, [this, member](const QString& text) {
            if (!m_frame->isFilling())
                m_model->setText(member, text);
        });
        m_fields.append({member, widget});
        return widget;
    }

    ModernTextField* field(Member member) const
    {
        for (const auto& [candidate, widget] : m_fields) {
            if (candidate == member)
                return widget;
        }
        return nullptr;
    }

    // Puts the form's texts into their fields.
    void fill(const Form& form) const
    {
        for (const auto& [member, widget] : m_fields)
            widget->setText(form.*member);
    }

    // Addresses, identifiers and numbers are typed as they are: no suggestions, no capitals.
    void typedAsTheyAre(std::initializer_list<Member> members) const
    {
        for (const Member member : members) {
            if (ModernTextField* widget = field(member))
                widget->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        }
    }

    // Fields checked as they are typed: their hints come and go without moving the fields below.
    void checkedAs(std::initializer_list<QPair<Member, IdentifierChecks::Kind>> checks) const
    {
        for (const auto& [member, kind] : checks) {
            if (ModernTextField* widget = field(member))
                IdentifierHints::prepare(widget, kind);
        }
    }

private:
    PartnerEditorFrame* m_frame;
    Model* m_model;
    QList<QPair<Member, ModernTextField*>> m_fields;
};
