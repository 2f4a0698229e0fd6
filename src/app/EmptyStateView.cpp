// The empty-state placeholder.
#include "app/EmptyStateView.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/AppSizedFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Stacks symbol, title, message and an optional button between two equal stretches, which keeps
// the column vertically centred. The size class affects only the symbol's point size and the outer
// margins; one method applies both, at the end of construction and after each real change of
// class.
EmptyStateView::EmptyStateView(const QString& icon, const QString& titleKey, const QString& messageKey,
    const std::optional<QString>& actionTitleKey, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_layout(new QVBoxLayout(this))
    , m_symbol(new SymbolView(icon, { TextStyle::Body }, DesignTokens::secondary(), this))
    , m_title(new StyledLabel(
          LocalizedStrings::text(titleKey), { TextStyle::Title3, QFont::DemiBold }, DesignTokens::primary(), this))
    , m_message(
          new StyledLabel(LocalizedStrings::text(messageKey), { TextStyle::Body }, DesignTokens::secondary(), this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout->setSpacing(spacing);
    m_layout->addStretch(1);

    m_symbol->setObjectName(QStringLiteral("emptyStateSymbol"));
    m_symbol->setAccessibleName(icon);
    m_layout->addWidget(m_symbol, 0, Qt::AlignHCenter);

    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_layout->addWidget(m_title, 0, Qt::AlignHCenter);

    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // Added without an alignment, unlike the title, so the message gets the full width of the
    // column to wrap in and centres its text itself.
    m_layout->addWidget(m_message);

    // An empty std::function tests false, so a title without an action, or an action without a
    // title, leaves m_button null.
    if (actionTitleKey && action) {
        m_button = new QPushButton(LocalizedStrings::text(*actionTitleKey), this);
        m_button->setObjectName(QStringLiteral("emptyStateAction"));
        // The prominent button of the view: the default button, drawn in the accent colour.
        m_button->setDefault(true);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
        AppScaledFontModifier::apply(m_button, { TextStyle::Body });
        connect(m_button, &QPushButton::clicked, this, std::move(action));
        m_layout->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    m_layout->addStretch(1);
    // Called directly because setSizeClass(Unknown) would return early: the field already starts
    // as Unknown, and the symbol size and margins would stay unset.
    applySizeClass();
}

void EmptyStateView::setSizeClass(SizeClass sizeClass)
{
    if (sizeClass == m_sizeClass)
        return;
    m_sizeClass = sizeClass;
    applySizeClass();
}

void EmptyStateView::applySizeClass()
{
    // Compact gives a 40 point symbol and margins of 24; Regular and Unknown both give 56 and 40.
    AppSizedFontModifier::apply(m_symbol, symbolPointSize(m_sizeClass), TextStyle::Body);
    const int edge = padding(m_sizeClass);
    m_layout->setContentsMargins(edge, edge, edge, edge);
}
