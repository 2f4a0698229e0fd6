// The typed number of a form row: written while the user types, kept as typed while it is no number.
#include "ui/views/TypedNumberRow.h"

#include "ui/views/AmountBox.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include "tax/CurrencyStore.h"
#include "ui/views/TypedInputCheck.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TypedNumberRow::TypedNumberRow(double value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_line = new QHBoxLayout;
    m_line->setContentsMargins(0, 0, 0, 0);
    m_line->setSpacing(10);
    column->addLayout(m_line);
}

TypedNumberRow::~TypedNumberRow()
{
    // The box gives up its focus when the widgets are deleted, after the row's own part is gone:
    // its editing end must no longer reach the row.
    if (m_box)
        lineEdit()->disconnect(this);
}

void TypedNumberRow::addBox(std::function<QString()> unit, std::initializer_list<TypedInputCheck::Expected> room)
{
    m_box = new AmountBox(QStringLiteral("0"), std::move(unit));
    m_box->setFixedWidth(boxWidth);
    m_line->addWidget(m_box);
    m_hint = new StyledLabel(TypedInputCheck::message(*room.begin()), { TextStyle::Caption }, DesignTokens::red());
    m_hint->setAlignment(Qt::AlignRight);
    TypedInputCheck::keepRoomFor(m_hint, room);
    m_hint->hide();
    static_cast<QVBoxLayout*>(layout())->addWidget(m_hint);
    TypedInputCheck::setMessageLine(lineEdit(), m_hint);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TypedNumberRow::textEdited);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &TypedNumberRow::editingFinished);
}

QLineEdit* TypedNumberRow::lineEdit() const
{
    return m_box->lineEdit();
}

QString TypedNumberRow::textValue() const
{
    return lineEdit()->text();
}

void TypedNumberRow::setTextValue(const QString& text)
{
    if (text != lineEdit()->text())
        lineEdit()->setText(text);
}

void TypedNumberRow::showValue()
{
    if (!isTextReadable())
        return;
    setTextValue(shownText(m_value));
}

AmountInput::Reading TypedNumberRow::reading() const
{
    return AmountInput::read(textValue(), limits(), CurrencyStore::notation());
}

bool TypedNumberRow::isTextReadable() const
{
    return reading().isReadable();
}

std::optional<QString> TypedNumberRow::refusedText() const
{
    if (isTextReadable())
        return std::nullopt;
    return textValue();
}

void TypedNumberRow::restoreText(const QString& text)
{
    setTextValue(text);
    showReadability();
}

void TypedNumberRow::replaceText(double value)
{
    m_beforeTyping.reset();
    setTextValue(shownText(value));
    showReadability();
    writeValue(value);
}

void TypedNumberRow::setBoxName(const QString& name)
{
    TypedInputCheck::setBoxName(lineEdit(), name);
}

void TypedNumberRow::showReadability()
{
    const AmountInput::Problem problem = reading().problem;
    const bool readable = problem == AmountInput::Problem::none;
    m_box->setInvalid(!readable);
    if (!readable)
        m_hint->setText(TypedInputCheck::message(expected(), problem));
    m_hint->setVisible(!readable);
    TypedInputCheck::mark(lineEdit(), expected(), problem);
}

void TypedNumberRow::commit()
{
    const AmountInput::Reading read = reading();
    if (!read.isReadable())
        return;
    // An emptied box writes 0.
    writeValue(read.number.value_or(0.0));
}

void TypedNumberRow::setValue(double value)
{
    writeValue(value);
}

void TypedNumberRow::writeValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    if (m_box->isFocused()) {
        const AmountInput::Reading read = reading();
        // While typing, the user's own way of writing the number survives.
        if (read.isReadable() && read.number.value_or(0.0) != m_value)
            showValue();
    } else {
        showValue();
    }
    Q_EMIT valueChanged(m_value);
}

void TypedNumberRow::textEdited()
{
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
}

void TypedNumberRow::editingFinished()
{
    // A refused text stays as typed, so that nobody takes the last good number for it.
    if (!isTextReadable())
        return;
    m_beforeTyping.reset();
    if (textValue() != shownText(m_value))
        commit();
    showValue();
}

void TypedNumberRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showValue();
}
