// The field in which an amount of an expense is typed.
#include "expenses/views/ExpenseAmountField.h"

#include "ui/views/AmountBox.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/UnitLabel.h"
#include "ui/views/TypedInputCheck.h"

#include "format/AmountInput.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <unicode/ucurr.h>

namespace {

// Shared by the live check in the constructor and by reading(), so that a text marked as wrong
// while typing is judged by the same limits as the one that is parsed.
constexpr AmountInput::Limits amountLimits = AmountInput::amountLimits(false);

} // namespace

// The amount given here is the one the field holds until setValue() replaces it. Typing does not
// change it: an edit is reported through onEdit, and the owner is expected to pass the accepted
// amount back.
ExpenseAmountField::ExpenseAmountField(
    double value, QString currencyCode, Options options, std::function<void(double)> onEdit, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_currencyCode(std::move(currencyCode))
    , m_options(std::move(options))
    , m_onEdit(std::move(onEdit))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!m_options.labelKey.isEmpty()) {
        m_caption = new StyledLabel(LocalizedStrings::text(m_options.labelKey), { TextStyle::Caption },
            m_options.isWarning ? DesignTokens::orange() : DesignTokens::secondary());
        column->addWidget(m_caption);
    }
    // The symbol is a callback, evaluated when the unit label needs it, so it follows a later
    // change of the currency code or of the company.
    m_box = new AmountBox(displayText(m_value, activeCompanyIsSwiss()),
        [this] { return currencySymbol(m_currencyCode, activeCompanyIsSwiss()); });
    AppScaledFontModifier::apply(m_box->lineEdit(),
        { TextStyle::Body, m_options.isEmphasized ? std::optional(QFont::DemiBold) : std::nullopt, true });
    m_box->setWarning(m_options.isWarning);
    column->addWidget(m_box);
    m_hint = static_cast<StyledLabel*>(TypedInputCheck::hintLabel(TypedInputCheck::Expected::amount, this));
    column->addWidget(m_hint);
    // Focus given to the field as a whole goes to the box inside it.
    setFocusProxy(m_box);
    connect(m_box, &AmountBox::focusChanged, this, &ExpenseAmountField::focusChanged);
    // textEdited is sent for the user's typing, not for setText() or clear(), so the amounts this
    // class writes itself are not reported back as edits.
    connect(lineEdit(), &QLineEdit::textEdited, this, &ExpenseAmountField::textEdited);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &ExpenseAmountField::showValue);
    TypedInputCheck::watch(lineEdit(), TypedInputCheck::Expected::amount, amountLimits, m_hint);
    // textChanged also covers text set by the program, so the mark goes away when a readable
    // amount is put in.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { m_box->setInvalid(!isReadable(text())); });
    TypedInputCheck::onMarksChanged(this, [this] { showWithheld(); });
    // Gives the input the caption as its name; a field built without a label key has none to give.
    if (m_caption)
        TypedInputCheck::setBoxName(lineEdit(), m_caption->text());
}

ExpenseAmountField::~ExpenseAmountField()
{
    // A field removed while it has the focus loses it only in the base destructor: the box must not
    // call back into the part already gone.
    m_box->disconnect(this);
    // The line edit sends its signals independently of the box and has to be disconnected as well.
    // Both still exist here, as child widgets are deleted in the destructor of QWidget.
    lineEdit()->disconnect(this);
}

QLineEdit* ExpenseAmountField::lineEdit() const
{
    return m_box->lineEdit();
}

QString ExpenseAmountField::text() const
{
    return lineEdit()->text();
}

QString ExpenseAmountField::placeholder() const
{
    return lineEdit()->placeholderText();
}

QString ExpenseAmountField::symbolText() const
{
    return m_box->unit()->text();
}

QString ExpenseAmountField::captionText() const
{
    return m_caption ? m_caption->text() : QString();
}

QColor ExpenseAmountField::captionColor() const
{
    // Without a caption this is an invalid QColor, not black.
    return m_caption ? m_caption->color() : QColor();
}

void ExpenseAmountField::setValue(double value)
{
    // An unchanged amount leaves text and placeholder alone, even when the owner passes the same
    // value after every refresh.
    if (value == m_value)
        return;
    m_value = value;
    const QString shown = displayText(m_value, activeCompanyIsSwiss());
    lineEdit()->setPlaceholderText(shown);
    // What the user is typing is left alone, and so is a box the user emptied; only the placeholder follows.
    if (!m_box->isFocused() && !m_withheld && !isEmptiedByUser())
        lineEdit()->setText(shown);
}

// The unit label is asked for its size again as well as repainted, since symbols differ in width:
// "CHF" needs more room than "€".
void ExpenseAmountField::setCurrencyCode(const QString& code)
{
    m_currencyCode = code;
    m_box->unit()->updateGeometry();
    m_box->unit()->update();
}

void ExpenseAmountField::setWarning(bool warning)
{
    m_options.isWarning = warning;
    m_box->setWarning(warning);
    if (m_caption)
        m_caption->setColor(warning ? DesignTokens::orange() : DesignTokens::secondary());
}

// The company's notation may have changed while the field was hidden, so the amount is written
// anew on showing. A focused box is left out, as its text belongs to the user.
void ExpenseAmountField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_box->isFocused())
        showValue();
}

void ExpenseAmountField::showValue()
{
    // Text that is no amount stays as typed and marked: the amount held was never typed. A box the
    // user emptied stays empty, marked, rather than taking back the amount it held.
    if (!isReadable(text()) || m_withheld || isEmptiedByUser())
        return;
    const QString shown = displayText(m_value, activeCompanyIsSwiss());
    lineEdit()->setPlaceholderText(shown);
    lineEdit()->setText(shown);
}

// The flag alone is not enough: it stays set when the program fills the box later, and the empty
// text confirms that it still applies.
bool ExpenseAmountField::isEmptiedByUser() const
{
    return m_emptiedByUser && text().isEmpty();
}

// Leaving the box restores or marks its content; entering it clears the box for a new amount. The
// clearing on entry is not an edit, so a box the user merely passes through does not count as
// emptied.
void ExpenseAmountField::focusChanged(bool focused)
{
    if (!focused) {
        if (isEmptiedByUser()) {
            TypedInputCheck::show(lineEdit(), TypedInputCheck::Expected::amount, AmountInput::Problem::missing, m_hint);
            m_box->setInvalid(true);
            return;
        }
        // Rewrites what was typed in the company's form: with 1234.5 held, "1234,5" becomes
        // "1.234,50". After that the amount may still be hidden because of the rest of the form.
        showValue();
        showWithheld();
        return;
    }
    // A text that is no amount stays as the user typed it, to be mended in place.
    if (!isReadable(text()))
        return;
    // Has to be reset on entry. Left set, the next change of marks would make showWithheld() see a
    // difference and write the old amount into the box while the user types.
    m_withheld = false;
    Q_EMIT editingBegan();
    // The user types a new amount over an empty field; the old one stays visible as placeholder.
    lineEdit()->setPlaceholderText(displayText(m_value, activeCompanyIsSwiss()));
    lineEdit()->clear();
}

// Hides a readable amount while the form holds a text that cannot be read, and brings it back
// afterwards. It acts on a change of state alone, so repeated notifications do not rewrite the
// box.
void ExpenseAmountField::showWithheld()
{
    const bool withheld = !m_box->isFocused() && isReadable(text()) && TypedInputCheck::formHoldsUnreadable(this);
    if (withheld == m_withheld)
        return;
    // Set before the branches, because showValue() returns early as long as the amount is
    // withheld.
    m_withheld = withheld;
    if (withheld) {
        lineEdit()->clear();
        lineEdit()->setPlaceholderText(TypedInputCheck::withheldFigure());
    } else {
        showValue();
    }
}

void ExpenseAmountField::textEdited(const QString& text)
{
    if (!m_box->isFocused())
        return;
    // Remembers a deletion by the user. An empty text gives no amount below, so onEdit is not
    // called and the held amount stays as it was.
    m_emptiedByUser = text.isEmpty();
    if (!isReadable(text)) {
        Q_EMIT typedTextUnreadable();
        return;
    }
    if (const std::optional<double> amount
        = typedAmount(text, m_value, m_options.reportsTypedZero, activeCompanyIsSwiss())) {
        if (m_onEdit)
            m_onEdit(*amount);
    }
}

// Uses the same choice of notation as displayText(), so that a text written by this class is read
// back with the separators it was written with.
AmountInput::Reading ExpenseAmountField::reading(const QString& text)
{
    return AmountInput::read(
        text, amountLimits, activeCompanyIsSwiss() ? AmountInput::Notation::swiss : AmountInput::Notation::german);
}

QString ExpenseAmountField::displayText(double value, bool swiss)
{
    // Grouped like every other amount field of the company ("1.234,50", "1’234.50").
    return AmountInput::amountText(value, swiss ? AmountInput::Notation::swiss : AmountInput::Notation::german);
}

// Turns a code into the sign beside the box. " usd " becomes "USD" and then "$" from ICU; an empty
// code or one that is not three characters long falls back to the company's own currency.
QString ExpenseAmountField::currencySymbol(const QString& code, bool swiss)
{
    const QString normalized = code.trimmed().toUpper();
    if (normalized == QLatin1String("EUR"))
        return QStringLiteral("€");
    if (normalized == QLatin1String("CHF"))
        return QStringLiteral("CHF");
    if (normalized.size() != 3)
        return swiss ? QStringLiteral("CHF") : QStringLiteral("€");
    const std::u16string iso = normalized.toStdU16String();
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar* name
        = ucurr_getName(iso.c_str(), swiss ? "de_CH" : "de_DE", UCURR_SYMBOL_NAME, &isChoiceFormat, &length, &status);
    // If ICU has no answer, the code itself is shown, so the amount is not left without a
    // currency.
    if (U_FAILURE(status) || !name)
        return normalized;
    // ICU owns the returned name, so it is copied with its length; both character types are 16
    // bits wide.
    return QString(reinterpret_cast<const QChar*>(name), length);
}

// Decides whether a typed text is worth reporting; no result means that nothing changed or nothing
// could be read. With 10 held, "12,50" gives 12.5; with 12.5 held, the same text gives nothing.
std::optional<double> ExpenseAmountField::typedAmount(
    const QString& text, double value, bool reportsTypedZero, bool swiss)
{
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<double> parsed = reading(text).number;
    if (!parsed)
        return std::nullopt;
    const double rounded = Money::roundedToCents(*parsed);
    if (rounded != value)
        return *parsed;
    // A typed zero equals a held zero and would go unnoticed, though it can be a deliberate entry.
    // With 0 held, "0" is reported if displayText() writes zero differently; a text identical to
    // the displayed one, or without a digit, is not.
    if (reportsTypedZero && rounded == 0) {
        const bool hasDigit = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isNumber(); });
        if (hasDigit && text != displayText(value, swiss))
            return *parsed;
    }
    return std::nullopt;
}

// The notation follows the company's currency, not the code of this field: an amount in USD is
// still written the Swiss way when the current currency is CHF. It is asked anew on every call, so
// a switch needs no notification here.
bool ExpenseAmountField::activeCompanyIsSwiss()
{
    return CurrencyStore::current() == Currency::chf;
}
