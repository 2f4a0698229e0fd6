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

#include <QLineEdit>
#include <QVBoxLayout>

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
    m_hint = new StyledLabel(LocalizedStrings::text(QStringLiteral("customNumber.editorHint")),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);
    m_field->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    connect(m_field, &ModernTextField::textChanged, this, [this](const QString& text) {
        m_model.setCustomInvoiceNumber(text);
        refresh();
    });
    refresh();
}

void CustomNumberField::setCompany(CompanyProfile* company)
{
    m_company = company;
    refresh();
}

void CustomNumberField::refresh()
{
    m_field->caption()->setText(DocumentKindWords::of(m_model.documentType()).numberLabel());
    if (m_field->text() != m_model.customInvoiceNumber())
        m_field->setText(m_model.customInvoiceNumber());
    const QString preview = m_model.previewInvoiceNumber();
    m_field->lineEdit()->setPlaceholderText(
        preview.isEmpty() ? LocalizedStrings::text(QStringLiteral("Automatisch")) : preview);
    const std::optional<CustomNumberCheck> issue = m_model.customNumberIssue(m_company);
    m_hint->setVisible(!issue);
    if (m_error) {
        m_error->hide();
        m_error->deleteLater();
        m_error = nullptr;
    }
    if (issue) {
        m_error = new SymbolCaption(QStringLiteral("xmark.circle.fill"), DesignTokens::red(),
            CustomNumberValidator::message(*issue), FontSpec(TextStyle::Caption), DesignTokens::primary(), this);
        static_cast<QVBoxLayout*>(layout())->addWidget(m_error);
    }
}

QString CustomNumberField::shownMessage() const
{
    return m_error ? m_error->text() : m_hint->text();
}

bool CustomNumberField::showsError() const
{
    return m_error != nullptr;
}
