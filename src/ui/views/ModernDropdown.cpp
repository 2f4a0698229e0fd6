// A labelled box that picks one option out of a list through a pop-up menu.
#include "ui/views/ModernDropdown.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

// Shows the label of the current selection in a box and offers the options in a menu. A click or
// key on the box reaches eventFilter(), which calls openMenu(); a new menu is filled by
// populateMenu(), and its items call setSelection(), which rewrites the box and emits
// selectionChanged. The options serve the menu alone, so a selection missing from them is still
// shown.
ModernDropdown::ModernDropdown(const QString& titleKey, const QVariantList& options, const QVariant& selection,
    LabelForOption labelForOption, Identity identity, QWidget* parent)
    : CaptionedField(titleKey, { 4, { TextStyle::Caption }, QMargins(12, 8, 12, 8), 0.06 }, parent)
    , m_options(options)
    , m_selection(selection)
    , m_labelForOption(std::move(labelForOption))
    , m_identity(std::move(identity))
{
    m_text = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::primary());
    // Long choices (the agricultural flat rate with its paragraph) take a second line in a narrow
    // card instead of being cut.
    m_text->setWordWrap(true);
    m_chevron
        = new SymbolView(QStringLiteral("chevron.up.chevron.down"), { TextStyle::Caption }, DesignTokens::secondary());
    boxRow()->addWidget(m_text, 1);
    boxRow()->addWidget(m_chevron);
    box()->setCursor(Qt::PointingHandCursor);
    // Tab brings the focus here, which the box needs before key presses arrive at the event
    // filter.
    box()->setFocusPolicy(Qt::TabFocus);
    box()->installEventFilter(this);
    m_text->setText(shownText());
}

QVariant ModernDropdown::identityOf(const QVariant& option) const
{
    return m_identity ? m_identity(option) : option;
}

void ModernDropdown::setSelection(const QVariant& selection)
{
    // Ends the round when a receiver of selectionChanged sets the same value again, or when the
    // ticked option is picked.
    if (selection == m_selection)
        return;
    m_selection = selection;
    m_text->setText(shownText());
    Q_EMIT selectionChanged(m_selection);
}

void ModernDropdown::setOptions(const QVariantList& options)
{
    // The menu is built at each opening, so the new list counts from the next one; selection and
    // box text stay as they are.
    m_options = options;
}

QString ModernDropdown::shownText() const
{
    return m_labelForOption ? m_labelForOption(m_selection) : m_selection.toString();
}

void ModernDropdown::populateMenu(QMenu& menu)
{
    // A single choice ticks one option: the selection itself, else the first of its identity.
    const QVariant selected = identityOf(m_selection);
    // The whole value goes first because options may share an identity: if the options at 0 and 1
    // do and the second is selected, 1 is ticked, not 0. When neither search finds one, ticked
    // stays -1 and no item is checked.
    qsizetype ticked = m_options.indexOf(m_selection);
    if (ticked < 0) {
        for (qsizetype i = 0; i < m_options.size() && ticked < 0; ++i) {
            if (identityOf(m_options.at(i)) == selected)
                ticked = i;
        }
    }
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        const QVariant option = m_options.at(i);
        QAction* action = menu.addAction(m_labelForOption ? m_labelForOption(option) : option.toString());
        // Has to come before setChecked(), which has no effect on an action that is not checkable.
        action->setCheckable(true);
        action->setChecked(i == ticked);
        // Captures a copy of the option, since the loop variable is gone by the time an item is
        // triggered.
        connect(action, &QAction::triggered, this, [this, option] { setSelection(option); });
    }
}

void ModernDropdown::openMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuPickerBox::applyMenuStyle(menu);
    populateMenu(*menu);
    MenuPickerBox::popupAtChoice(*menu, box()->mapToGlobal(QPoint(0, box()->height())));
}

bool ModernDropdown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box()) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            openMenu();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                openMenu();
                return true;
            }
        }
    }
    return CaptionedField::eventFilter(watched, event);
}
