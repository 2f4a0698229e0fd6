// A discount that is either a percentage or an amount.
#include "ui/views/DiscountFieldRow.h"

#include "ui/views/FieldNotation.h"
#include "ui/views/AmountBox.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"
#include "ui/views/SymbolButton.h"

#include "format/AmountInput.h"
#include "format/CurrencySymbol.h"
#include "store/LocalizedStrings.h"
#include "ui/TextLimits.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>

namespace {
// Edits a discount as a number in the base class's box, a unit chosen in a picker and, if the row
// was given one, a label. The limits, the expected input and the box's unit all follow
// m_isPercentage, which setPercentage switches without converting the number. The label alternates
// between a text view and an editor: beginLabelEditing opens it, labelEdited cleans and reports
// each change, finishLabelEditing trims and closes it, and showLabelState brings both views in
// line with m_editingLabel. Removal is only requested by signal.
QString discountWord()
{
    return LocalizedStrings::text(QStringLiteral("Rabatt"));
}
} // namespace

DiscountFieldRow::DiscountFieldRow(
    double value, bool isPercentage, std::optional<QString> label, bool removable, QWidget* parent)
    : TypedNumberRow(value, parent)
    , m_isPercentage(isPercentage)
    , m_label(std::move(label))
{
    QHBoxLayout* row = line();

    m_labelView = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary());
    m_labelView->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_labelView, 1);
    // The editor exists exactly when m_label has a value, which is settled here for good: setLabel
    // refuses to add one later. Code using the editor relies on that check.
    if (m_label) {
        m_labelView->setWordWrap(true);
        m_labelView->setCursor(Qt::PointingHandCursor);
        // Tab reaches the label, and Space then opens the editor through eventFilter.
        m_labelView->setFocusPolicy(Qt::TabFocus);
        m_labelView->setAccessibleDescription(LocalizedStrings::text(QStringLiteral("Bezeichnung des Rabatts ändern")));
        m_labelView->installEventFilter(this);
        m_labelEditor = new QPlainTextEdit;
        m_labelEditor->setFrameShape(QFrame::NoFrame);
        m_labelEditor->setPlaceholderText(discountWord());
        m_labelEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_labelEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_labelEditor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
        AppScaledFontModifier::apply(m_labelEditor, { TextStyle::Subheadline });
        m_labelEditor->installEventFilter(this);
        m_labelEditor->hide();
        row->addWidget(m_labelEditor, 1);
        connect(m_labelEditor, &QPlainTextEdit::textChanged, this, &DiscountFieldRow::labelEdited);
    }

    // Index 0 is the percentage and 1 the currency; setPercentage and showEvent count on this
    // order.
    m_picker = new SegmentedPicker({ QStringLiteral("%"), CurrencySymbol::current() });
    m_picker->setFixedWidth(pickerWidth);
    m_picker->setCurrentIndex(m_isPercentage ? 0 : 1);
    connect(m_picker, &SegmentedPicker::segmentChosen, this, [this](int index) { setPercentage(index == 0); });
    row->addWidget(m_picker);

    // The row may switch between an amount and a percentage while a message shows.
    addBox([this] { return m_isPercentage ? QStringLiteral("%") : CurrencySymbol::current(); },
        { TypedInputCheck::Expected::amount, TypedInputCheck::Expected::percent });
    // Sent on each change of the text, refused or not, so a receiver has to look up the state
    // itself.
    connect(lineEdit(), &QLineEdit::textChanged, this, &DiscountFieldRow::refusedTextChanged);

    if (removable) {
        m_removeButton = new SymbolButton(QStringLiteral("xmark.circle.fill"), { TextStyle::Body });
        m_removeButton->setColors(DesignTokens::tertiary(), DesignTokens::tertiary());
        // The one way the field goes: the discount goes with it, a text the box refuses too.
        m_removeButton->setAccessibleName(LocalizedStrings::text(QStringLiteral("Rabatt entfernen")));
        m_removeButton->setToolTip(LocalizedStrings::text(QStringLiteral("Rabatt entfernen")));
        connect(m_removeButton, &SymbolButton::clicked, this, &DiscountFieldRow::removeRequested);
        row->addWidget(m_removeButton);
    }
    m_cappedNote = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::orange());
    m_cappedNote->setObjectName(QStringLiteral("discountCapped"));
    m_cappedNote->setWordWrap(true);
    m_cappedNote->setAlignment(Qt::AlignRight);
    m_cappedNote->hide();
    layout()->addWidget(m_cappedNote);
    // Needs the label view and, with a label, the editor, so it runs once both exist.
    showLabelState();
    showValue();
}

void DiscountFieldRow::setCappedAmount(const std::optional<QString>& taken)
{
    // Without an amount the note is only hidden; its old text stays until the next amount replaces
    // it.
    if (taken)
        m_cappedNote->setText(LocalizedStrings::format(QStringLiteral("discount.capped %@"), { *taken }));
    m_cappedNote->setVisible(taken.has_value());
}

QString DiscountFieldRow::displayText(double value)
{
    // Zero gives an empty text, so a row without a discount shows no number.
    return value == 0 ? QString() : AmountInput::amountText(value, fieldNotation());
}

AmountInput::Limits DiscountFieldRow::limits() const
{
    return m_isPercentage ? AmountInput::percentLimits() : AmountInput::amountLimits(false);
}

TypedInputCheck::Expected DiscountFieldRow::expected() const
{
    return m_isPercentage ? TypedInputCheck::Expected::percent : TypedInputCheck::Expected::amount;
}

void DiscountFieldRow::setPercentage(bool isPercentage)
{
    m_picker->setCurrentIndex(isPercentage ? 0 : 1);
    if (isPercentage == m_isPercentage)
        return;
    // Only the unit changes; the number stays.
    m_isPercentage = isPercentage;
    // The unit is stored before the refresh, because displayText, limits and expected read it.
    showValue();
    showReadability();
    box()->update();
    Q_EMIT percentageChanged(m_isPercentage);
    // "150" is refused as a percentage and taken as an amount.
    Q_EMIT refusedTextChanged();
}

void DiscountFieldRow::setLabel(const QString& label)
{
    // Returning on an equal text keeps an owner that passes a reported label straight back from
    // causing another signal.
    if (!m_label || *m_label == label)
        return;
    m_label = label;
    // m_label is stored first, because during editing setPlainText runs labelEdited, which
    // compares the editor's text with it.
    if (m_labelEditor && m_labelEditor->toPlainText() != label)
        m_labelEditor->setPlainText(label);
    showLabelState();
    Q_EMIT labelChanged(label);
}

// A label that is empty or only spaces is shown as the general word, while m_label itself stays as
// it is.
QString DiscountFieldRow::shownLabel() const
{
    if (!m_label)
        return discountWord();
    const QString shown = TextLimits::firstCharacters(m_label->trimmed(), maximumLabelLength);
    return shown.isEmpty() ? discountWord() : shown;
}

void DiscountFieldRow::showLabelState()
{
    m_labelView->setText(shownLabel());
    setBoxName(shownLabel());
    if (m_label) {
        m_labelView->setMaximumHeight(3 * QFontMetrics(m_labelView->font()).lineSpacing());
        m_labelView->setVisible(!m_editingLabel);
        m_labelEditor->setVisible(m_editingLabel);
        // The document of a QPlainTextEdit gives its height in lines, not pixels. Two lines at a
        // spacing of 18 make 2 * 18 + 8 = 44, and from the third line on the height stays the
        // same.
        const int lines = std::clamp(int(m_labelEditor->document()->size().height()), 1, 3);
        m_labelEditor->setFixedHeight(lines * QFontMetrics(m_labelEditor->font()).lineSpacing() + 8);
    }
}

void DiscountFieldRow::beginLabelEditing()
{
    if (!m_label || m_editingLabel)
        return;
    m_editingLabel = true;
    m_labelEditor->setPlainText(*m_label);
    showLabelState();
    // Waits for the event loop, so that the click or key press that opened the editor is finished
    // before the focus moves. With the editor as context, the call is dropped if the editor is
    // destroyed first.
    QTimer::singleShot(0, m_labelEditor, [editor = m_labelEditor] {
        editor->setFocus(Qt::OtherFocusReason);
        editor->moveCursor(QTextCursor::End);
    });
}

void DiscountFieldRow::labelEdited()
{
    // Skips texts that setLabel puts into the editor while nobody is editing.
    if (!m_editingLabel)
        return;
    bool hadLineBreak = false;
    QString text = TextLimits::removingLineBreaks(m_labelEditor->toPlainText(), &hadLineBreak);
    text = TextLimits::firstCharacters(text, maximumLabelLength);
    if (text != m_labelEditor->toPlainText()) {
        // Without the blocker the corrected text would call this method again. Replacing the text
        // also resets the cursor, so it is moved back to the end.
        const QSignalBlocker blocker(m_labelEditor);
        m_labelEditor->setPlainText(text);
        m_labelEditor->moveCursor(QTextCursor::End);
    }
    if (m_label && *m_label != text) {
        m_label = text;
        Q_EMIT labelChanged(text);
    }
    // A line break typed or pasted ends the editing.
    if (hadLineBreak) {
        // Losing the focus already finishes the editing through eventFilter. The direct call below
        // covers an editor that had no focus, and otherwise returns at once.
        m_labelEditor->clearFocus();
        finishLabelEditing();
        return;
    }
    showLabelState();
}

void DiscountFieldRow::finishLabelEditing()
{
    if (!m_editingLabel || !m_label)
        return;
    // Cleared before the editor is hidden, so a focus loss caused by hiding it finds nothing left
    // to finish.
    m_editingLabel = false;
    // Outer spaces are trimmed only here; doing it in labelEdited would swallow the space typed
    // before the next word.
    const QString finished = TextLimits::firstCharacters(m_label->trimmed(), maximumLabelLength);
    if (finished != *m_label) {
        m_label = finished;
        Q_EMIT labelChanged(finished);
    }
    showLabelState();
}

bool DiscountFieldRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_labelView && m_label) {
        if ((event->type() == QEvent::MouseButtonRelease
                && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)) {
            beginLabelEditing();
            return true;
        }
    }
    // Does not return true, so the editor still receives the event and can end its own focus
    // state.
    if (watched == m_labelEditor && event->type() == QEvent::FocusOut)
        finishLabelEditing();
    return QWidget::eventFilter(watched, event);
}

void DiscountFieldRow::showEvent(QShowEvent* event)
{
    // The symbol is read again at each showing, as the currency may have changed since the picker
    // was built.
    m_picker->setSegmentText(1, CurrencySymbol::current());
    TypedNumberRow::showEvent(event);
}
