// The content the option card and the toggle row share.
#include "ui/views/ChoiceRowContent.h"

#include "ui/TextJoins.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include "store/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ChoiceRowContent::ChoiceRowContent(
    QHBoxLayout* row, const Look& look, const QString& titleKey, const QString& subtitleKey, const QString& iconName)
{
    if (!iconName.isEmpty()) {
        icon = new SymbolView(iconName, look.iconFont, DesignTokens::secondary());
        icon->setColumnWidth(look.iconColumnWidth);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(look.textSpacing);
    title = new StyledLabel(LocalizedStrings::text(titleKey), look.titleFont, DesignTokens::primary());
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    if (!subtitleKey.isEmpty()) {
        subtitle
            = new StyledLabel(TextJoins::keepingTogether(LocalizedStrings::text(subtitleKey)), { TextStyle::Caption },
                DesignTokens::secondary());
        subtitle->setWordWrap(true);
        subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(subtitle);
    }
    // The texts take the room beside the mark: a wrapped subtitle breaks at the card's width, not at
    // the narrow width of its own size hint.
    row->addLayout(texts, 1);
    markSpace = new QWidget;
    markSpace->setFixedSize(look.markSize);
    markSpace->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(markSpace, 0, Qt::AlignVCenter);
}

QString ChoiceRowContent::accessibleText() const
{
    return title->text() + (subtitle ? QStringLiteral(", ") + subtitle->text() : QString());
}
