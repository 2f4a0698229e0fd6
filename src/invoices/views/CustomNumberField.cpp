// The custom invoice number field of the document data card.
#include "invoices/views/CustomNumberField.h"

#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/SymbolCaption.h"
#include "numbering/CustomNumberValidator.h"
#include "numbering/vocabulary/DocumentKindWords.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/StyledLabel.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// Ties a text field to the model's custom invoice number and shows the explanation or the finding
// beneath it. Each edit is written to the model and followed by refresh, which reads caption,
// number, placeholder and check back from it. The constructor and setCompany end in the same
// refresh. Nothing here listens to the model, so a change made elsewhere needs a call to refresh.
CustomNumberField::CustomNumberField(InvoiceEditorViewModel& model, CompanyProfile* company, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_company(company)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_field = new ModernTextField(QStringLiteral("Rechnungsnr."), QString(), QString(), this);
    layout->addWidget(m_field);
    // The explanation and the finding take turns in one place that keeps the room of the tallest
    // of them, so that nothing below the field moves while the user types.
    auto* message = new QGridLayout;
    message->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(message);
    const QString hint = LocalizedStrings::text(QStringLiteral("customNumber.editorHint"));
    QStringList texts { hint };
    // A check added to the enum has to be added here too, or its message is not counted in the
    // reserved room.
    for (const CustomNumberCheck check : { CustomNumberCheck::invalidCharacters, CustomNumberCheck::tooLong,
             CustomNumberCheck::matchesAutomaticFormat, CustomNumberCheck::alreadyUsed })
        texts.append(CustomNumberValidator::message(check));
    m_hint = new StyledLabel(hint, FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    m_hint->setWordWrap(true);
    m_hint->keepRoomFor(texts);
    message->addWidget(m_hint, 0, 0);
    m_error = new SymbolCaption(QStringLiteral("xmark.circle.fill"), DesignTokens::red(), QString(),
        FontSpec(TextStyle::Caption), DesignTokens::primary(), this);
    m_error->textLabel()->keepRoomFor(texts);
    QSizePolicy kept = m_error->sizePolicy();
    // The hidden finding still holds its place in the grid cell it shares with the hint, so the
    // cell keeps its height whichever of the two is shown.
    kept.setRetainSizeWhenHidden(true);
    m_error->setSizePolicy(kept);
    m_error->hide();
    message->addWidget(m_error, 0, 0);
    // A number is not a word: on-screen keyboards should neither suggest completions nor
    // capitalise it.
    m_field->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    connect(m_field, &ModernTextField::textChanged, this, [this](const QString& text) {
        m_model.setCustomInvoiceNumber(text);
        refresh();
    });
    refresh();
}

void CustomNumberField::setCompany(CompanyProfile* company)
{
    // The check in refresh depends on the company, so the finding may change with it.
    m_company = company;
    refresh();
}

void CustomNumberField::refresh()
{
    // The caption follows the document type and replaces the one given in the constructor.
    m_field->caption()->setText(DocumentKindWords::of(m_model.documentType()).numberLabel());
    // Written only on a difference: setting the text anew on each keystroke would move the cursor
    // to the end.
    if (m_field->text() != m_model.customInvoiceNumber())
        m_field->setText(m_model.customInvoiceNumber());
    const QString preview = m_model.previewInvoiceNumber();
    m_field->lineEdit()->setPlaceholderText(
        preview.isEmpty() ? LocalizedStrings::text(QStringLiteral("Automatisch")) : preview);
    const std::optional<CustomNumberCheck> issue = m_model.customNumberIssue(m_company);
    // The last finding's text stays in the hidden label when the issue is gone; shownMessage
    // passes it over because showsError is then false.
    if (issue)
        m_error->textLabel()->setText(CustomNumberValidator::message(*issue));
    m_hint->setVisible(!issue);
    m_error->setVisible(issue.has_value());
}

QString CustomNumberField::shownMessage() const
{
    return showsError() ? m_error->text() : m_hint->text();
}

bool CustomNumberField::showsError() const
{
    // Asks for the hidden flag and not isVisible, which is also false while the window is not yet
    // shown.
    return !m_error->isHidden();
}
