// A caller's picker in the box of the text controls.
#include "ui/views/ModernMenuField.h"

#include "ui/AppFontScale.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SymbolView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>

ModernMenuField::ModernMenuField(const QString& labelKey, const QString& icon, QWidget* content, QWidget* parent)
    : CaptionedField(labelKey, { 5, { TextStyle::Subheadline }, QMargins(12, 6, 12, 6), 0.04 }, parent)
    , m_content(content)
{
    boxRow()->setSpacing(8);
    m_icon = new SymbolView(icon, { TextStyle::Body }, DesignTokens::secondary());
    m_icon->setColumnWidth(20);
    boxRow()->addWidget(m_icon);
    boxRow()->addWidget(m_content);
    // A picker that grows fills the box, its chevron at the box's end; any other keeps its size.
    if (!(content->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag))
        boxRow()->addStretch(1);
    matchTextFieldHeight();
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, &ModernMenuField::matchTextFieldHeight);
}

void ModernMenuField::matchTextFieldHeight()
{
    // Measured once per text size on a text field's own box, rather than on a new one for every picker.
    static QHash<QString, int> heights;
    const QString size = QString::number(AppFontScale::shared().factor()) + u'|' + QGuiApplication::font().toString();
    auto known = heights.constFind(size);
    if (known == heights.cend()) {
        const ModernTextField probe { QString(), QString() };
        known = heights.insert(size, probe.box()->sizeHint().height());
    }
    box()->setMinimumHeight(*known);
}
