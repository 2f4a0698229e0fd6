// The exemption picker of the positions.
#include "invoices/editor_views/VATExemptionPicker.h"

#include "store/LocalizedStrings.h"
#include "tax/VATExemptionReason.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/StyledLabel.h"

#include <QLineEdit>
#include <QVBoxLayout>

// Lets the user pick one tax exemption from a dropdown, with a text field that appears for a
// reason in their own words. Dropdown choices and typed text both end in write(), which stores the
// value and emits exemptionChanged only on a real change; refresh() then redraws the widgets from
// the stored state. The open custom choice and its text are kept apart from the exemption, because
// a custom reason that is still blank has no exemption to stand for it. setExemption() is the way
// in from outside and emits nothing.
VATExemptionPicker::VATExemptionPicker(const std::optional<VATExemption>& exemption, CompanyCountry country,
    const QString& noneLabelKey, QWidget* parent)
    : QWidget(parent)
    , m_exemption(exemption)
    , m_country(country)
    , m_noneLabelKey(noneLabelKey)
{
    // A stored own text opens with its field filled.
    if (m_exemption && !m_exemption->isPreset()) {
        m_customText = m_exemption->customText();
        m_showsCustom = true;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The dropdown starts without options; refresh() at the end of the constructor fills them in
    // and settles whether the text field shows.
    m_dropdown = new ModernDropdown(QStringLiteral("vatExemption.title"), {}, selectedOption(),
        [this](const QVariant& option) { return labelFor(option.toString()); }, {}, this);
    column->addWidget(m_dropdown);
    m_customField = new ModernTextField(QString(), QStringLiteral("vatExemption.custom.placeholder"), {}, this);
    m_customField->setText(m_customText);
    column->addWidget(m_customField);
    m_hint = new StyledLabel(LocalizedStrings::text(QStringLiteral("vatExemption.hint")),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);
    connect(m_dropdown, &ModernDropdown::selectionChanged, this, [this](const QVariant& option) {
        if (!m_refreshing)
            choose(option.toString());
    });
    // textEdited reports typing but not a setText() from code, so filling the field in refresh()
    // does not come back here as an edit.
    connect(m_customField->lineEdit(), &QLineEdit::textEdited, this, &VATExemptionPicker::editCustomText);
    refresh();
}

QString VATExemptionPicker::noneOption()
{
    return QStringLiteral("none");
}

QString VATExemptionPicker::customOption()
{
    return QStringLiteral("custom");
}

// Leaves m_showsCustom and m_customText alone, so an opened custom choice stays selected whatever
// value arrives.
void VATExemptionPicker::setExemption(const std::optional<VATExemption>& exemption)
{
    if (exemption == m_exemption)
        return;
    m_exemption = exemption;
    refresh();
}

QStringList VATExemptionPicker::options() const
{
    QStringList result { noneOption() };
    const QList<VATExemptionReason> reasons = VATExemptionReason::reasons(m_country);
    for (VATExemptionReason reason : reasons)
        result.append(reason.rawValue());
    // Without this extra entry a stored reason that the country's list lacks would be selected but
    // missing from the options.
    if (m_exemption && m_exemption->isPreset() && !reasons.contains(*m_exemption->reason()))
        result.append(m_exemption->reason()->rawValue());
    result.append(customOption());
    return result;
}

QString VATExemptionPicker::selectedOption() const
{
    // Asked before the exemption: with the custom choice open and the field blank, m_exemption is
    // empty and would read as "none".
    if (m_showsCustom)
        return customOption();
    if (!m_exemption)
        return noneOption();
    if (!m_exemption->isPreset())
        return customOption();
    return m_exemption->reason()->rawValue();
}

QString VATExemptionPicker::labelFor(const QString& option) const
{
    if (option == noneOption())
        return LocalizedStrings::text(m_noneLabelKey);
    if (option == customOption())
        return LocalizedStrings::text(QStringLiteral("vatExemption.custom"));
    if (const std::optional<VATExemptionReason> reason = VATExemptionReason::fromRawValue(option))
        return LocalizedStrings::text(reason->shortName());
    return option;
}

// Picking custom commits the text kept from earlier, so switching to a preset and back restores
// it. An unknown option writes nothing, and refresh() puts the old selection back.
void VATExemptionPicker::choose(const QString& option)
{
    if (option == customOption()) {
        m_showsCustom = true;
        commitCustomText();
    } else if (option == noneOption()) {
        m_showsCustom = false;
        write(std::nullopt);
    } else if (const std::optional<VATExemptionReason> reason = VATExemptionReason::fromRawValue(option)) {
        m_showsCustom = false;
        write(VATExemption::preset(*reason));
    }
    refresh();
}

void VATExemptionPicker::editCustomText(const QString& text)
{
    m_customText = text;
    commitCustomText();
    refresh();
}

// The trimmed text is stored while m_customText keeps what was typed: "abc " commits "abc", and
// the space stays in the field. Blank text commits no exemption.
void VATExemptionPicker::commitCustomText()
{
    const QString trimmed = m_customText.trimmed();
    write(trimmed.isEmpty() ? std::nullopt : std::optional(VATExemption::custom(trimmed)));
}

void VATExemptionPicker::write(const std::optional<VATExemption>& exemption)
{
    if (exemption == m_exemption)
        return;
    // Stored before the signal, so a handler that passes the same value to setExemption() ends at
    // its equality check.
    m_exemption = exemption;
    Q_EMIT exemptionChanged(m_exemption);
}

void VATExemptionPicker::refresh()
{
    // While this is set, a selectionChanged from the dropdown is not taken for a choice by the
    // user.
    m_refreshing = true;
    QVariantList options;
    for (const QString& option : this->options())
        options.append(option);
    m_dropdown->setOptions(options);
    m_dropdown->setSelection(selectedOption());
    m_refreshing = false;
    const bool custom = selectedOption() == customOption();
    m_customField->setVisible(custom);
    // A focused field is left as it is, since replacing its text would move the cursor under the
    // user's typing.
    if (m_customField->text() != m_customText && !m_customField->lineEdit()->hasFocus())
        m_customField->setText(m_customText);
}
