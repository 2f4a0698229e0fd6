// The expense list's empty state.
#include "expenses/views/ExpenseEmptyState.h"

#include "expenses/views/ExpenseLockNote.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

// Builds a centred column once, in the constructor, and afterwards only adjusts its measures: each
// resize compares the new width with the compact limit and reapplies margins, button width and
// symbol size when the answer changes. Clicks go straight to the callbacks given at construction,
// and the company's country is passed on to the lock note.
ExpenseEmptyState::ExpenseEmptyState(
    std::function<void(Source)> choose, std::function<void()> captureManually, QWidget* parent)
    : QWidget(parent)
{
    using LocalizedStrings::text;
    // Centred in all the space, at most 560 points wide.
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    content->setMaximumWidth(560);
    // The vertical policy keeps the content no taller than its size hint, so spare height goes to
    // the stretched rows above and below.
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    // Ten parts against one on either side give the content nearly the full width of a narrow
    // window.
    outer->setColumnStretch(1, 10);
    outer->setColumnStretch(2, 1);
    outer->addWidget(content, 1, 1);
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(18);
    m_symbol = new SymbolView(QStringLiteral("tray.and.arrow.down"), FontSpec(TextStyle::LargeTitle), DesignTokens::secondary(), content);
    m_column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    auto* title = new StyledLabel(text(QStringLiteral("Noch keine Ausgaben")), FontSpec(TextStyle::Title3, QFont::DemiBold),
        DesignTokens::primary(), content);
    m_column->addWidget(title, 0, Qt::AlignHCenter);
    auto* message = new StyledLabel(text(QStringLiteral("expense.empty.message")), FontSpec(TextStyle::Body),
        DesignTokens::secondary(), content);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    m_column->addWidget(message);

    auto* buttons = new QWidget(content);
    m_buttons = buttons;
    auto* buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->setSpacing(10);
    const auto addButton = [&](const QString& title, const QString& symbol, ModernActionButton::ActionStyle style,
                               const QString& name, std::function<void()> action) -> ModernActionButton* {
        // Returning before anything is created leaves the member null, which is how the accessors
        // report a button that is not offered.
        if (!action)
            return nullptr;
        auto* button = new ModernActionButton(title, symbol, style, buttons);
        button->setObjectName(name);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &ModernActionButton::clicked, this, std::move(action));
        buttonColumn->addWidget(button);
        return button;
    };
    // Tested here because the lambdas below are never empty themselves, so the test in addButton
    // would let them through.
    if (choose) {
        m_files = addButton(QStringLiteral("Datei wählen …"), QStringLiteral("doc"), ModernActionButton::ActionStyle::Primary,
            QStringLiteral("chooseFiles"), [choose] { choose(Source::files); });
        m_photos = addButton(QStringLiteral("Foto wählen …"), QStringLiteral("photo.on.rectangle"),
            ModernActionButton::ActionStyle::Secondary, QStringLiteral("choosePhotos"), [choose] { choose(Source::photos); });
    }
    m_manual = addButton(QStringLiteral("Ohne Datei erfassen"), QStringLiteral("square.and.pencil"),
        ModernActionButton::ActionStyle::Secondary, QStringLiteral("captureManually"), std::move(captureManually));
    // The photo button exists exactly when the file button does, so testing the file button covers
    // both.
    buttons->setVisible(m_files || m_manual);
    m_column->addWidget(buttons, 0, Qt::AlignHCenter);

    auto* dropHint = new StyledLabel(text(QStringLiteral("expense.empty.dropHint")), FontSpec(TextStyle::Caption),
        DesignTokens::secondary(), content);
    dropHint->setWordWrap(true);
    dropHint->setAlignment(Qt::AlignCenter);
    m_column->addWidget(dropHint);
    // Comes to 6 - 18 = -12 and reads the spacing set above, so it depends on setSpacing having
    // run first.
    m_column->addSpacing(6 - m_column->spacing());
    // Germany stands until setCountry names another country.
    m_lockNote = new ExpenseLockNote(CompanyCountry::germany, content);
    m_column->addWidget(m_lockNote);
    // Comes last because it uses the column, the buttons and the symbol; it also replaces the
    // symbol's initial font size.
    applyCompact(false);
}

void ExpenseEmptyState::setCountry(CompanyCountry country)
{
    m_lockNote->setCountry(country);
}

// Records the mode along with the measures, so resizeEvent can tell whether a change is due.
void ExpenseEmptyState::applyCompact(bool compact)
{
    m_compact = compact;
    const int margin = compact ? 24 : 40;
    m_column->setContentsMargins(margin, margin, margin, margin);
    // Every button as wide as the column of buttons.
    m_buttons->setFixedWidth(compact ? 280 : 320);
    // Changes a copy of the current font, so everything but the size is kept.
    QFont symbolFont = m_symbol->font();
    symbolFont.setPointSizeF(ScaledFont::scaledMetric(compact ? 40 : 56, TextStyle::Body));
    m_symbol->setFont(symbolFont);
    m_symbol->updateGeometry();
}

void ExpenseEmptyState::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width of 599 is compact, 600 is not.
    const bool compact = event->size().width() < compactWidth;
    // Acts only when the limit is crossed, which spares a new layout on every step of a drag.
    if (compact != m_compact)
        applyCompact(compact);
}
