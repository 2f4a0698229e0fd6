// The operation nature picker.
#include "invoices/views/OperationNaturePicker.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/StyledLabel.h"

#include <QVBoxLayout>

// Offers the operation natures in a dropdown and shows a notice below it that depends on the
// choice. A user's choice updates m_nature, then the notice, and then goes out as natureChosen;
// setNature() makes the same change from code. The notice is worked out in refreshNotice() from
// m_nature and m_showsNotice, so each change to either is followed by a call to it.
OperationNaturePicker::OperationNaturePicker(OperationNature nature, bool showsVATOnDebitsNotice, QWidget* parent)
    : QWidget(parent)
    , m_nature(nature)
    , m_showsNotice(showsVATOnDebitsNotice)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QVariantList options;
    for (const OperationNature& option : OperationNature::allCases())
        options.append(option.rawValue());
    // The dropdown works with raw values, and the function turns each back into a nature for its
    // label. The fallback to services affects only the label of a value that cannot be read.
    m_dropdown = new ModernDropdown(QStringLiteral("Art der Umsätze"), options, nature.rawValue(),
        [](const QVariant& option) {
            return OperationNature::fromRawValue(option.toString()).value_or(OperationNature::services).localizedName();
        },
        {}, this);
    layout->addWidget(m_dropdown);
    m_notice = new StyledLabel(LocalizedStrings::text(QStringLiteral("operationNature.vatOnDebitsNotice")),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    m_notice->setWordWrap(true);
    layout->addWidget(m_notice);
    connect(m_dropdown, &ModernDropdown::selectionChanged, this, [this](const QVariant& selection) {
        const std::optional<OperationNature> chosen = OperationNature::fromRawValue(selection.toString());
        // An unreadable value or the nature already held ends here, so natureChosen stands for a
        // real change.
        if (!chosen || *chosen == m_nature)
            return;
        m_nature = *chosen;
        refreshNotice();
        Q_EMIT natureChosen(m_nature);
    });
    refreshNotice();
}

void OperationNaturePicker::setNature(OperationNature nature)
{
    // Stored before the dropdown is set: if that reports the selection back, the handler finds the
    // same nature and emits nothing.
    m_nature = nature;
    m_dropdown->setSelection(nature.rawValue());
    refreshNotice();
}

void OperationNaturePicker::setShowsVATOnDebitsNotice(bool shows)
{
    m_showsNotice = shows;
    refreshNotice();
}

void OperationNaturePicker::refreshNotice()
{
    // Where the notice may show, choosing goods or services moves nothing below the picker.
    m_notice->keepRoomFor(m_showsNotice ? QStringList { m_notice->text() } : QStringList());
    // Both conditions must hold: with the notice allowed, goods hides it and every other nature
    // shows it; with it not allowed, no nature does.
    m_notice->setVisible(m_showsNotice && m_nature != OperationNature::goods);
}
