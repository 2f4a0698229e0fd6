// The empty state of a document list.
#include "lists/views/DocumentListEmptyState.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QVBoxLayout>

// The stretches of 1 above and 2 below put the group a little over the middle. The items take the
// positions 0 to 4: stretch, symbol, title, message, stretch. The button's place in show counts on
// this, so an item added here moves it.
DocumentListEmptyState::DocumentListEmptyState(QWidget *parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(12);
    m_column->addStretch(1);
    m_symbol = new SymbolView(QStringLiteral("doc.text"), {TextStyle::LargeTitle}, DesignTokens::secondary());
    QFont symbolFont = m_symbol->font();
    symbolFont.setPointSizeF(ScaledFont::scaledMetric(44, TextStyle::Body));
    m_symbol->setFont(symbolFont);
    m_column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    m_title = new StyledLabel(QString(), {TextStyle::Title3, QFont::DemiBold}, DesignTokens::primary());
    m_column->addWidget(m_title, 0, Qt::AlignHCenter);
    m_message = new StyledLabel(QString(), {TextStyle::Body}, DesignTokens::secondary());
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_column->addWidget(m_message);
    m_column->addStretch(2);
}

// Hides QWidget::show() for calls through this class. It only fills in the texts; the stack that
// holds the widget makes it visible.
void DocumentListEmptyState::show(const QString &symbol, const QString &title, const QString &message,
                                  const QString &buttonTitle, const QString &buttonSymbol)
{
    m_symbol->setSymbol(symbol);
    m_title->setText(title);
    m_message->setText(message);
    // A state without an action shows no button at all, not an empty one that does nothing.
    if (buttonTitle.isEmpty()) {
        delete m_button;
        m_button = nullptr;
        return;
    }
    // The title is kept as a property to recognise the current button. While it stays the same the
    // button is left alone, so repeated updates do not replace it under the pointer.
    if (!m_button || m_button->property("titleKey").toString() != buttonTitle) {
        delete m_button;
        m_button = new ModernActionButton(buttonTitle, buttonSymbol, ModernActionButton::ActionStyle::Primary);
        m_button->setProperty("titleKey", buttonTitle);
        m_button->setObjectName(QStringLiteral("emptyStateButton"));
        connect(m_button, &ModernActionButton::clicked, this, &DocumentListEmptyState::buttonClicked);
        // Position 4 lies between the message and the lower stretch. It is right each time because
        // the previous button has been deleted and has left the layout.
        m_column->insertWidget(4, m_button, 0, Qt::AlignHCenter);
    }
}
