// The legal ground of a document's tax-exempt positions: none, a statutory reason of the company's
// country, or a text of the user's own.
#pragma once

#include "tax/CompanyCountry.h"
#include "tax/VATExemption.h"

#include <QWidget>

#include <optional>

class ModernDropdown;
class ModernTextField;
class StyledLabel;

class VATExemptionPicker : public QWidget
{
    Q_OBJECT

public:
    // `noneLabelKey`: "vatExemption.none" in the editors, "vatExemption.noneDefault" in the settings.
    VATExemptionPicker(const std::optional<VATExemption>& exemption, CompanyCountry country,
        const QString& noneLabelKey, QWidget* parent = nullptr);

    const std::optional<VATExemption>& exemption() const { return m_exemption; }
    // The document's value changed elsewhere; the own text typed here stays.
    void setExemption(const std::optional<VATExemption>& exemption);

    // Options as texts: "none", "custom", or the reason's stored key.
    static QString noneOption();
    static QString customOption();
    // None, the country's reasons in order, a stored reason of another country once more, own text.
    QStringList options() const;
    QString selectedOption() const;
    QString labelFor(const QString& option) const;
    // What the user does with the dropdown and the own-text field.
    void choose(const QString& option);
    void editCustomText(const QString& text);

    ModernDropdown* dropdown() const { return m_dropdown; }
    ModernTextField* customField() const { return m_customField; }
    bool showsCustom() const { return m_showsCustom; }

Q_SIGNALS:
    void exemptionChanged(const std::optional<VATExemption>& exemption);

private:
    void write(const std::optional<VATExemption>& exemption);
    void commitCustomText();
    void refresh();

    std::optional<VATExemption> m_exemption;
    CompanyCountry m_country;
    QString m_noneLabelKey;
    QString m_customText;
    bool m_showsCustom = false;
    bool m_refreshing = false;
    ModernDropdown* m_dropdown;
    ModernTextField* m_customField;
    StyledLabel* m_hint;
};
