// A field for one money amount.
#include "ui/views/ModernCurrencyField.h"

#include "ui/views/FieldNotation.h"
#include "ui/views/AmountBox.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include "format/AmountInput.h"
#include "tax/CurrencyStore.h"
#include "format/CurrencySymbol.h"
#include "store/LocalizedStrings.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

// Couples a typed text with an optional amount and keeps a text it cannot read instead of
// correcting it. Typing goes through textEdited and writeValue, which stores the amount, lets
// valueDidChange adjust the text and then emits valueChanged; a value set from outside takes the
// same way. Leaving the box or pressing Return runs commit, which rewrites a readable text in the
// display form. Each path ends in showReadability, which sets the red hint and the mark that
// MissingFieldsBanner looks for. The box is named after the label, as the banner leaves out a
// marked box that has neither a name nor a named field around it.
ModernCurrencyField::ModernCurrencyField(
    const QString& labelKey, std::optional<double> value, Options options, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_options(options)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(options.captionLikeTextFields ? 5 : 4);
    if (!labelKey.isEmpty()) {
        m_label = new StyledLabel(LocalizedStrings::text(labelKey),
            { options.captionLikeTextFields ? TextStyle::Subheadline : TextStyle::Caption }, DesignTokens::secondary());
        column->addWidget(m_label);
    }
    m_box = new AmountBox(
        m_options.isOptional ? QString() : QStringLiteral("0,00"), [] { return CurrencySymbol::current(); });
    column->addWidget(m_box);
    m_hint = new StyledLabel(TypedInputCheck::message(TypedInputCheck::Expected::amount), { TextStyle::Caption },
        DesignTokens::red());
    m_hint->setWordWrap(true);
    TypedInputCheck::keepRoomFor(m_hint, { TypedInputCheck::Expected::amount });
    m_hint->hide();
    column->addWidget(m_hint);
    TypedInputCheck::setMessageLine(lineEdit(), m_hint);
    setFocusProxy(m_box);
    if (m_label)
        TypedInputCheck::setBoxName(lineEdit(), m_label->text());
    connect(lineEdit(), &QLineEdit::textChanged, this, &ModernCurrencyField::textEdited);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &ModernCurrencyField::commit);
    setTextValue(displayText(m_value));
}

QLineEdit* ModernCurrencyField::lineEdit() const
{
    return m_box->lineEdit();
}

QString ModernCurrencyField::labelText() const
{
    return m_label ? m_label->text() : QString();
}

QString ModernCurrencyField::displayText(std::optional<double> value)
{
    return value ? AmountInput::amountText(*value, fieldNotation()) : QString();
}

QString ModernCurrencyField::textValue() const
{
    return lineEdit()->text();
}

void ModernCurrencyField::setTextValue(const QString& text)
{
    // Setting an equal text would still move the cursor to the end. The readability is judged even
    // then, as it depends on m_value too.
    if (text != lineEdit()->text())
        lineEdit()->setText(text);
    showReadability();
}

bool ModernCurrencyField::isTextReadable() const
{
    return reading(textValue()).isReadable();
}

// Gives the text only while it is refused; restoreText puts such a text back, and in an unfocused
// box that leaves the value alone.
std::optional<QString> ModernCurrencyField::refusedText() const
{
    if (isTextReadable())
        return std::nullopt;
    return textValue();
}

void ModernCurrencyField::restoreText(const QString& text)
{
    setTextValue(text);
}

void ModernCurrencyField::showReadability()
{
    const AmountInput::Problem problem = reading(textValue()).problem;
    const bool readable = problem == AmountInput::Problem::none;
    m_box->setInvalid(!readable);
    if (!readable)
        m_hint->setText(TypedInputCheck::message(TypedInputCheck::Expected::amount, problem));
    m_hint->setVisible(!readable);
    TypedInputCheck::mark(lineEdit(), TypedInputCheck::Expected::amount, problem);
    // The hint and the mark above follow every change of the problem, the signal only a turn
    // between readable and unreadable.
    if (readable == m_readable)
        return;
    // Stored before the signal, so that a slot that leads back here does not emit it again.
    m_readable = readable;
    Q_EMIT readabilityChanged(readable);
}

AmountInput::Reading ModernCurrencyField::reading(const QString& text) const
{
    // A required field that holds an amount may not be emptied; one that never held any may stay
    // empty until the form asks for it.
    return AmountInput::read(text,
        AmountInput::amountLimits(m_options.allowsNegative, m_options.isOptional || !m_value), CurrencyStore::notation());
}

std::optional<double> ModernCurrencyField::readAmount(const QString& text) const
{
    return reading(text).number;
}

void ModernCurrencyField::setValue(std::optional<double> value)
{
    writeValue(value);
}

void ModernCurrencyField::writeValue(std::optional<double> value)
{
    // This also ends the circle of writing a value, setting its text and reading that text back.
    if (value == m_value)
        return;
    // Stored before the text is adjusted, because reading() looks at it: once a required field
    // holds an amount, its empty text counts as unreadable.
    m_value = value;
    valueDidChange();
    Q_EMIT valueChanged(m_value);
}

void ModernCurrencyField::textEdited(const QString& text)
{
    // Without the focus the text was set by code, so it is judged but not read back into the
    // value.
    if (!m_box->isFocused()) {
        showReadability();
        return;
    }
    // Kept from the first change only. With 10 in the field, typing 12,5 writes 12.5, and going on
    // to 12,5,3 returns to 10; a copy taken at each key would return to 12.5.
    if (!m_beforeTyping)
        m_beforeTyping = m_value;
    const AmountInput::Reading read = reading(text);
    if (read.number) {
        writeValue(read.number);
    } else if (read.isEmpty && m_options.isOptional) {
        writeValue(std::nullopt);
    } else if (!read.isReadable()) {
        // "12,5" on the way to "12,5,3" wrote 12.5: no amount read from part of a text stays.
        writeValue(*m_beforeTyping);
    }
    // Judged afresh, as writeValue may have changed m_value and with it whether an empty text is
    // allowed.
    showReadability();
}

void ModernCurrencyField::commit()
{
    const QString text = textValue();
    // Replacing it by the last good amount would show, and let the form use, an amount the user
    // never typed.
    if (!isTextReadable()) {
        // The amount from before typing is kept here, so that mending the text later can still
        // fall back to it.
        showReadability();
        return;
    }
    if (!text.isEmpty()) {
        // An untouched text is not read back, so a value that holds more than its text shows is
        // not cut down to it.
        if (text != displayText(m_value)) {
            if (const std::optional<double> amount = readAmount(text))
                writeValue(amount);
        }
    } else if (m_options.isOptional) {
        writeValue(std::nullopt);
    }
    m_beforeTyping.reset();
    setTextValue(displayText(m_value));
}

void ModernCurrencyField::valueDidChange()
{
    const QString text = textValue();
    // A text that is no amount stays as the user typed it, to be mended in place, focused or not;
    // an empty box the user did not empty takes one given from outside.
    if (!isTextReadable() && !(text.isEmpty() && !m_beforeTyping)) {
        showReadability();
        return;
    }
    if (!m_box->isFocused()) {
        setTextValue(displayText(m_value));
        return;
    }
    if (!text.isEmpty() || !m_options.isOptional) {
        // While typing, the user's own way of writing the amount survives.
        const std::optional<double> typed = AmountInput::parse(text, CurrencyStore::notation());
        if (typed && m_value && *typed == *m_value)
            return;
        // Reached when the value no longer matches the typed text, as after setValue from outside
        // while the user is in the box.
        setTextValue(displayText(m_value));
        return;
    }
    // An optional box just emptied by the user has no value and stays empty; only an amount set
    // from outside fills it.
    if (m_value)
        setTextValue(displayText(m_value));
}

void ModernCurrencyField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show writes the text and takes the focus; coming back to a page leaves both
    // alone.
    if (m_appeared)
        return;
    m_appeared = true;
    // A refused text restored before the first show stays as it is.
    if (isTextReadable())
        setTextValue(displayText(m_value));
    // Runs once the show has been handled; with the line edit as context, the call is dropped if
    // the edit is deleted first.
    if (m_options.focusesOnAppear)
        QTimer::singleShot(0, lineEdit(), [edit = lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
}
