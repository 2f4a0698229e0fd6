// The hint under an IBAN field.
#include "company/views/IBANInputHintView.h"

#include "company/BankAccountHints.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>

IBANInputHintView::IBANInputHintView(int topPadding, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    // The layout spacing already separates the hint from its field; a negative padding only takes
    // that spacing back, which a layout cannot do, so it counts as none.
    row->setContentsMargins(0, 0, 0, 0);
    setContentsMargins(0, qMax(0, topPadding), 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle"), { TextStyle::Caption },
                       DesignTokens::orange()),
        0, Qt::AlignTop);
    m_text = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    m_text->setWordWrap(true);
    // The height follows from the width; the narrowest text height must not hold the layout open.
    m_text->setMinimumSize(1, 1);
    row->addWidget(m_text, 1);
    setVisible(false);
}

void IBANInputHintView::setIBAN(const QString& iban, bool isEditing)
{
    const std::optional<QString> hint = BankAccountHints::validateIBAN(iban, isEditing);
    m_text->setText(hint.value_or(QString()));
    setVisible(hint.has_value());
}

QString IBANInputHintView::hintText() const
{
    return isHidden() ? QString() : m_text->text();
}
