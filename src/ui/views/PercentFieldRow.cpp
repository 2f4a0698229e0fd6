// A labelled percentage from 0 to 99.99.
#include "ui/views/PercentFieldRow.h"

#include "ui/views/FieldNotation.h"
#include "ui/views/AmountBox.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include "format/AmountInput.h"
#include "tax/CurrencyStore.h"
#include "store/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
double limited(double value)
{
    return std::clamp(value, 0.0, PercentFieldRow::maximumPercent);
}
} // namespace

PercentFieldRow::PercentFieldRow(const QString& labelKey, double value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    column->addLayout(row);
    m_label = new StyledLabel(LocalizedStrings::text(labelKey), { TextStyle::Subheadline }, DesignTokens::primary());
    row->addWidget(m_label);
    row->addStretch(1);
    m_box = new AmountBox(QStringLiteral("0"), [] { return QStringLiteral("%"); });
    m_box->setFixedWidth(boxWidth);
    row->addWidget(m_box);
    m_hint = new StyledLabel(TypedInputCheck::message(TypedInputCheck::Expected::percent), { TextStyle::Caption },
        DesignTokens::red());
    m_hint->setAlignment(Qt::AlignRight);
    TypedInputCheck::keepRoomFor(m_hint, { TypedInputCheck::Expected::percent });
    m_hint->hide();
    column->addWidget(m_hint);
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
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // An unreadable text stays as typed, so that nobody takes the last good rate for it.
        if (!isTextReadable())
            return;
        m_beforeTyping.reset();
        if (textValue() != displayText(m_value))
            commit();
        setTextValue(displayText(m_value));
    });
    setTextValue(displayText(m_value));
}

QLineEdit* PercentFieldRow::lineEdit() const
{
    return m_box->lineEdit();
}

QString PercentFieldRow::displayText(double value)
{
    return value == 0 ? QString() : AmountInput::percentText(value, fieldNotation());
}

QString PercentFieldRow::textValue() const
{
    return lineEdit()->text();
}

void PercentFieldRow::setTextValue(const QString& text)
{
    if (text != lineEdit()->text())
        lineEdit()->setText(text);
}

bool PercentFieldRow::isTextReadable() const
{
    return AmountInput::parse(textValue(), CurrencyStore::notation()).has_value();
}

void PercentFieldRow::showReadability()
{
    const AmountInput::Problem problem = AmountInput::read(textValue(), {}, CurrencyStore::notation()).problem;
    const bool readable = problem == AmountInput::Problem::none;
    m_box->setInvalid(!readable);
    if (!readable)
        m_hint->setText(TypedInputCheck::message(TypedInputCheck::Expected::percent, problem));
    m_hint->setVisible(!readable);
    TypedInputCheck::mark(lineEdit(), TypedInputCheck::Expected::percent, problem);
}

void PercentFieldRow::commit()
{
    const std::optional<double> parsed = AmountInput::parse(textValue(), CurrencyStore::notation());
    if (parsed)
        writeValue(limited(*parsed));
}

void PercentFieldRow::setValue(double value)
{
    writeValue(value);
}

void PercentFieldRow::writeValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    if (m_box->isFocused()) {
        const std::optional<double> typed = AmountInput::parse(textValue(), CurrencyStore::notation());
        // A text that is no number stays as the user typed it, to be mended in place.
        if (typed && limited(*typed) != m_value)
            setTextValue(displayText(m_value));
    } else {
        setTextValue(displayText(m_value));
    }
    Q_EMIT valueChanged(m_value);
}

void PercentFieldRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setTextValue(displayText(m_value));
}
