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
#include "tax/CurrencyStore.h"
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
#include <QVBoxLayout>

#include <algorithm>

namespace {
QString discountWord()
{
    return LocalizedStrings::text(QStringLiteral("Rabatt"));
}
} // namespace

DiscountFieldRow::DiscountFieldRow(
    double value, bool isPercentage, std::optional<QString> label, bool removable, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_isPercentage(isPercentage)
    , m_label(std::move(label))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    column->addLayout(row);

    m_labelView = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary());
    m_labelView->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_labelView, 1);
    if (m_label) {
        m_labelView->setWordWrap(true);
        m_labelView->setCursor(Qt::PointingHandCursor);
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

    m_picker = new SegmentedPicker({ QStringLiteral("%"), CurrencySymbol::current() });
    m_picker->setFixedWidth(pickerWidth);
    m_picker->setCurrentIndex(m_isPercentage ? 0 : 1);
    connect(m_picker, &SegmentedPicker::segmentChosen, this, [this](int index) { setPercentage(index == 0); });
    row->addWidget(m_picker);

    m_box = new AmountBox(
        QStringLiteral("0"), [this] { return m_isPercentage ? QStringLiteral("%") : CurrencySymbol::current(); });
    m_box->setFixedWidth(boxWidth);
    row->addWidget(m_box);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (m_box->isFocused()) {
            if (!m_beforeTyping)
                m_beforeTyping = m_value;
            if (isTextReadable())
                commit();
            else
                // "1" on the way to "1o0" wrote 1: no number read from part of a text stays.
                writeValue(*m_beforeTyping);
        }
        showReadability();
    });
    connect(lineEdit(), &QLineEdit::editingFinished, this, &DiscountFieldRow::editingFinished);

    if (removable) {
        m_removeButton = new SymbolButton(QStringLiteral("xmark.circle.fill"), { TextStyle::Body });
        m_removeButton->setColors(DesignTokens::tertiary(), DesignTokens::tertiary());
        m_removeButton->setAccessibleName(LocalizedStrings::text(QStringLiteral("Entfernen")));
        connect(m_removeButton, &SymbolButton::clicked, this, &DiscountFieldRow::removeRequested);
        row->addWidget(m_removeButton);
    }
    m_hint = new StyledLabel(TypedInputCheck::message(TypedInputCheck::Expected::amount), { TextStyle::Caption },
        DesignTokens::red());
    m_hint->setAlignment(Qt::AlignRight);
    // The row may switch between an amount and a percentage while a message shows.
    TypedInputCheck::keepRoomFor(m_hint, { TypedInputCheck::Expected::amount, TypedInputCheck::Expected::percent });
    m_hint->hide();
    column->addWidget(m_hint);
    showLabelState();
    setTextValue(displayText(m_value));
}

QLineEdit* DiscountFieldRow::lineEdit() const
{
    return m_box->lineEdit();
}

QString DiscountFieldRow::displayText(double value)
{
    return value == 0 ? QString() : AmountInput::amountText(value, fieldNotation());
}

QString DiscountFieldRow::textValue() const
{
    return lineEdit()->text();
}

void DiscountFieldRow::setTextValue(const QString& text)
{
    if (text != lineEdit()->text())
        lineEdit()->setText(text);
}

void DiscountFieldRow::setValue(double value)
{
    writeValue(value);
}

void DiscountFieldRow::writeValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    valueDidChange();
    Q_EMIT valueChanged(m_value);
}

void DiscountFieldRow::commit()
{
    // The raw text goes to the parser, so an emptied box writes 0. No upper bound, for
    // percentages neither.
    const std::optional<double> parsed = AmountInput::parse(textValue(), CurrencyStore::notation());
    if (!parsed)
        return;
    writeValue(std::max(*parsed, 0.0));
}

bool DiscountFieldRow::isTextReadable() const
{
    return AmountInput::parse(textValue(), CurrencyStore::notation()).has_value();
}

void DiscountFieldRow::showReadability()
{
    if (!m_hint)
        return;
    const AmountInput::Problem problem = AmountInput::read(textValue(), {}, CurrencyStore::notation()).problem;
    const bool readable = problem == AmountInput::Problem::none;
    const TypedInputCheck::Expected expected
        = m_isPercentage ? TypedInputCheck::Expected::percent : TypedInputCheck::Expected::amount;
    m_box->setInvalid(!readable);
    if (!readable)
        m_hint->setText(TypedInputCheck::message(expected, problem));
    m_hint->setVisible(!readable);
    TypedInputCheck::mark(lineEdit(), expected, problem);
}

void DiscountFieldRow::editingFinished()
{
    // An unreadable text stays as typed, so that nobody takes the last good discount for it.
    if (!isTextReadable())
        return;
    m_beforeTyping.reset();
    if (textValue() != displayText(m_value))
        commit();
    setTextValue(displayText(m_value));
}

void DiscountFieldRow::valueDidChange()
{
    if (m_box->isFocused()) {
        // A text that is no number stays as the user typed it, to be mended in place.
        if (!isTextReadable())
            return;
        const std::optional<double> typed = AmountInput::parse(textValue(), CurrencyStore::notation());
        if (typed && std::max(*typed, 0.0) == m_value)
            return;
    }
    setTextValue(displayText(m_value));
}

void DiscountFieldRow::setPercentage(bool isPercentage)
{
    m_picker->setCurrentIndex(isPercentage ? 0 : 1);
    if (isPercentage == m_isPercentage)
        return;
    // Only the unit changes; the number stays.
    m_isPercentage = isPercentage;
    setTextValue(displayText(m_value));
    showReadability();
    m_box->update();
    Q_EMIT percentageChanged(m_isPercentage);
}

void DiscountFieldRow::setLabel(const QString& label)
{
    if (!m_label || *m_label == label)
        return;
    m_label = label;
    if (m_labelEditor && m_labelEditor->toPlainText() != label)
        m_labelEditor->setPlainText(label);
    showLabelState();
    Q_EMIT labelChanged(label);
}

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
    if (m_label) {
        m_labelView->setMaximumHeight(3 * QFontMetrics(m_labelView->font()).lineSpacing());
        m_labelView->setVisible(!m_editingLabel);
        m_labelEditor->setVisible(m_editingLabel);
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
    QTimer::singleShot(0, m_labelEditor, [editor = m_labelEditor] {
        editor->setFocus(Qt::OtherFocusReason);
        editor->moveCursor(QTextCursor::End);
    });
}

void DiscountFieldRow::labelEdited()
{
    if (!m_editingLabel)
        return;
    bool hadLineBreak = false;
    QString text = TextLimits::removingLineBreaks(m_labelEditor->toPlainText(), &hadLineBreak);
    text = TextLimits::firstCharacters(text, maximumLabelLength);
    if (text != m_labelEditor->toPlainText()) {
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
    m_editingLabel = false;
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
    if (watched == m_labelEditor && event->type() == QEvent::FocusOut)
        finishLabelEditing();
    return QWidget::eventFilter(watched, event);
}

void DiscountFieldRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_picker->setSegmentText(1, CurrencySymbol::current());
    setTextValue(displayText(m_value));
}
