// Marks of unreadable typed numbers and the guard of the actions that would use them.
#include "ui/views/TypedInputCheck.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FieldNotation.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/StyledLabel.h"

#include "store/LocalizedStrings.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Marks input boxes whose text cannot be used and lets forms and actions ask about those marks.
// The watch functions check a box at each text change and pass the outcome to markWith(), which
// stores the message on the box, recolours its text and tells the listeners in the same window.
// The state lives in dynamic properties of the widgets themselves, so it disappears with them;
// only the list of listeners is shared. Before an action uses the figures, refuse() looks for a
// marked box, and formHoldsUnreadable() answers the same question for a whole form.
constexpr const char* markProperty = "typedInputProblem";
// Holds the box's text colour from before the mark; it is set only while the box is marked.
constexpr const char* paletteSavedProperty = "typedInputSavedTextColor";
// Set by setForm() and looked for by formHoldsUnreadable() on its way up the parents.
constexpr const char* formProperty = "typedInputForm";
constexpr const char* nameProperty = "typedInputName";
// The line beneath a box that shows its message.
constexpr const char* messageLineProperty = "typedInputMessageLine";

// The key of the message and its example, written the way the company's fields write numbers.
std::pair<QString, QString> messageKeyAndExample(TypedInputCheck::Expected expected)
{
    const AmountInput::Notation notation = fieldNotation();
    switch (expected) {
    case TypedInputCheck::Expected::amount:
    // message() does not ask for an example for days, so in practice the return at the end serves
    // amounts.
    case TypedInputCheck::Expected::days:
        break;
    case TypedInputCheck::Expected::percent:
        return { QStringLiteral("input.expects.percent %@"), AmountInput::percentText(7.5, notation) };
    case TypedInputCheck::Expected::quantity:
        return { QStringLiteral("input.expects.quantity %@"), AmountInput::quantityText(2.5, notation) };
    }
    return { QStringLiteral("input.expects.amount %@"), AmountInput::amountText(1234.56, notation) };
}

// Joins a prefix for the problem and a suffix for the kind: tooLarge with quantity gives
// "input.tooLarge.quantity". Every combination needs an entry in the string tables, some of them
// with a placeholder that message() appends.
QString messageKey(TypedInputCheck::Expected expected, AmountInput::Problem problem)
{
    QString kind;
    switch (problem) {
    case AmountInput::Problem::none:
    case AmountInput::Problem::notANumber:
        kind = QStringLiteral("input.expects.");
        break;
    case AmountInput::Problem::tooLarge:
        kind = QStringLiteral("input.tooLarge.");
        break;
    case AmountInput::Problem::negative:
        kind = QStringLiteral("input.negative.");
        break;
    case AmountInput::Problem::missing:
        kind = QStringLiteral("input.missing.");
        break;
    case AmountInput::Problem::tooManyDecimals:
        kind = QStringLiteral("input.decimals.");
        break;
    case AmountInput::Problem::aboveMaximum:
        // A value above a field's maximum shares the wording of one too large to read; message()
        // handles percentages before they get here.
        kind = QStringLiteral("input.tooLarge.");
        break;
    }
    switch (expected) {
    case TypedInputCheck::Expected::amount:
        return kind + QStringLiteral("amount");
    case TypedInputCheck::Expected::percent:
        return kind + QStringLiteral("percent");
    case TypedInputCheck::Expected::quantity:
        return kind + QStringLiteral("quantity");
    case TypedInputCheck::Expected::days:
        return kind + QStringLiteral("days");
    }
    return kind + QStringLiteral("amount");
}

// A callback and the widget it serves. The guarded pointer turns null when that widget is
// destroyed, which is how the entry is recognised as outdated.
struct MarkListener
{
    QPointer<QWidget> context;
    std::function<void()> changed;
};

std::vector<MarkListener>& listeners()
{
    static std::vector<MarkListener> all;
    return all;
}

void forgetGoneListeners()
{
    std::erase_if(listeners(), [](const MarkListener& listener) { return listener.context.isNull(); });
}

void tellListeners(const QWidget* box)
{
    forgetGoneListeners();
    std::vector<MarkListener>& all = listeners();
    // A listener may register another or delete a window; it runs over a copy.
    const std::vector<MarkListener> current = all;
    for (const MarkListener& listener : current) {
        // The context is tested again for each entry, because an earlier callback may have
        // destroyed it. Marks in other windows are of no interest to a listener.
        if (listener.context && listener.context->window() == box->window())
            listener.changed();
    }
}

void paintMarked(QWidget* box, bool marked)
{
    QPalette palette = box->palette();
    if (marked) {
        // The colour is saved only at the first mark. When one message follows another the text is
        // already red, and saving it again would lose the original colour.
        if (!box->property(paletteSavedProperty).isValid())
            box->setProperty(paletteSavedProperty, palette.color(QPalette::Text));
        palette.setColor(QPalette::Text, DesignTokens::red());
    } else {
        const QVariant saved = box->property(paletteSavedProperty);
        // A box without a saved colour was not marked, so its palette stays untouched.
        if (!saved.isValid())
            return;
        palette.setColor(QPalette::Text, saved.value<QColor>());
        box->setProperty(paletteSavedProperty, QVariant());
    }
    box->setPalette(palette);
}

} // namespace

namespace TypedInputCheck {

// Picks the text from the most specific case to the plainest: an example for unreadable text, the
// limit for a figure too large, and otherwise the fixed text of the key. Days skip the example and
// take the fixed text "input.expects.days".
QString message(Expected expected, AmountInput::Problem problem)
{
    // A text that is no number says what the field expects, with an example in the company's form.
    if ((problem == AmountInput::Problem::none || problem == AmountInput::Problem::notANumber)
        && expected != Expected::days) {
        const auto [key, example] = messageKeyAndExample(expected);
        return LocalizedStrings::format(key, { example });
    }
    // A percentage goes up to 100; amounts and quantities up to the largest the reader takes, each
    // written as the company writes numbers.
    if (problem == AmountInput::Problem::aboveMaximum && expected == Expected::percent)
        return LocalizedStrings::format(QStringLiteral("input.aboveMaximum.percent %@"),
            { AmountInput::percentText(AmountInput::percentLimits().maximum.value_or(100), fieldNotation()) });
    // From here on the two problems are one, so an amount above its field's maximum names the
    // largest readable amount.
    if (problem == AmountInput::Problem::aboveMaximum)
        problem = AmountInput::Problem::tooLarge;
    if (problem == AmountInput::Problem::tooLarge && expected == Expected::amount)
        return LocalizedStrings::format(messageKey(expected, problem) + QStringLiteral(" %@"),
            { AmountInput::amountText(AmountInput::largestAmount, fieldNotation()) });
    if (problem == AmountInput::Problem::tooLarge && expected == Expected::quantity)
        return LocalizedStrings::format(messageKey(expected, problem) + QStringLiteral(" %@"),
            { AmountInput::quantityText(AmountInput::largestWholeQuantity, fieldNotation()) });
    return LocalizedStrings::text(messageKey(expected, problem));
}

// Lists the different texts a hint of this kind may show. Duplicates drop out: for an amount,
// tooLarge and aboveMaximum give the same sentence.
QStringList messages(Expected expected)
{
    QStringList all;
    for (const AmountInput::Problem problem : { AmountInput::Problem::notANumber, AmountInput::Problem::tooLarge,
             AmountInput::Problem::negative, AmountInput::Problem::missing, AmountInput::Problem::tooManyDecimals,
             AmountInput::Problem::aboveMaximum }) {
        const QString text = message(expected, problem);
        if (!all.contains(text))
            all.append(text);
    }
    return all;
}

void keepRoomFor(StyledLabel* hint, std::initializer_list<Expected> kinds)
{
    QStringList texts;
    // A hint shared by several kinds gets the texts of all of them, so the label knows each one it
    // may have to hold.
    for (const Expected expected : kinds)
        texts.append(messages(expected));
    hint->keepRoomFor(texts);
}

namespace {

void markWith(QWidget* box, const QString& shown)
{
    if (!box)
        return;
    // Runs at every keystroke, so an unchanged message stops here and listeners are not told
    // again. An unmarked box reads as an empty string, so clearing it twice does nothing either.
    if (box->property(markProperty).toString() == shown)
        return;
    // An invalid variant removes the dynamic property instead of storing an empty text.
    box->setProperty(markProperty, shown.isEmpty() ? QVariant() : QVariant(shown));
    box->setToolTip(shown);
    box->setAccessibleDescription(shown);
    paintMarked(box, !shown.isEmpty());
    // Comes last, so a listener that asks isMarked() sees the new state.
    tellListeners(box);
}

} // namespace

void mark(QWidget* box, std::optional<Expected> problem)
{
    markWith(box, problem ? message(*problem) : QString());
}

void mark(QWidget* box, Expected expected, AmountInput::Problem problem)
{
    markWith(box, problem == AmountInput::Problem::none ? QString() : message(expected, problem));
}

bool isMarked(const QWidget* box)
{
    return box && !markedMessage(box).isEmpty();
}

void setMessageLine(QWidget* box, QWidget* line)
{
    // Kept as a guarded pointer, so messageLine() returns null once the line has been deleted.
    box->setProperty(messageLineProperty, QVariant::fromValue(QPointer<QWidget>(line)));
}

QWidget* messageLine(const QWidget* box)
{
    return box->property(messageLineProperty).value<QPointer<QWidget>>();
}

QString markedMessage(const QWidget* box)
{
    return box ? box->property(markProperty).toString() : QString();
}

void setBoxName(QWidget* box, const QString& name)
{
    if (box)
        box->setProperty(nameProperty, name.isEmpty() ? QVariant() : QVariant(name));
}

QString boxName(const QWidget* box)
{
    return box ? box->property(nameProperty).toString() : QString();
}

QString namedMessage(const QWidget* box)
{
    const QString said = markedMessage(box);
    const QString name = boxName(box);
    // Without a name the bare message is returned, and without a message an empty string, even if
    // the box has a name.
    if (said.isEmpty() || name.isEmpty())
        return said;
    return LocalizedStrings::format(QStringLiteral("input.unreadable.named %@ %@"), { name, said });
}

// Marks the box whenever `readable` rejects its text. The hint is only shown or hidden and keeps
// the text it was made with, unlike in show(), which rewrites it for each problem.
void watch(QLineEdit* box, Expected expected, std::function<bool(const QString&)> readable, QWidget* hint)
{
    auto update = [box, expected, readable = std::move(readable), hint](const QString& text) {
        const bool bad = !readable(text);
        mark(box, bad ? std::optional<Expected>(expected) : std::nullopt);
        if (hint)
            hint->setVisible(bad);
    };
    if (hint) {
        hint->setVisible(false);
        setMessageLine(box, hint);
    }
    // The box is also the connection's context, so the check ends with the box.
    QObject::connect(box, &QLineEdit::textChanged, box, update);
    // The signal reports later changes only; this call checks the text already in the box.
    update(box->text());
}

void show(QWidget* box, Expected expected, AmountInput::Problem problem, QWidget* hint)
{
    mark(box, expected, problem);
    if (hint)
        setMessageLine(box, hint);
    // The cast gives null for a missing hint or one that is no StyledLabel; such a hint is still
    // shown and hidden. When the problem is gone the old text stays, as the line is hidden next.
    if (auto* label = qobject_cast<StyledLabel*>(hint); label && problem != AmountInput::Problem::none)
        label->setText(message(expected, problem));
    if (hint)
        hint->setVisible(problem != AmountInput::Problem::none);
}

namespace {

// The common part of the two watchers below: `read` turns the text into a reading, and its
// problem, or none, goes to show() at once and at every change.
void watchReadings(
    QLineEdit* box, Expected expected, std::function<AmountInput::Reading(const QString&)> read, QWidget* hint)
{
    auto update = [box, expected, read = std::move(read), hint](const QString& text) {
        show(box, expected, read(text).problem, hint);
    };
    if (hint)
        hint->setVisible(false);
    QObject::connect(box, &QLineEdit::textChanged, box, update);
    update(box->text());
}

} // namespace

void watch(QLineEdit* box, Expected expected, AmountInput::Limits limits, QWidget* hint)
{
    // The notation is fetched inside the function, so each check uses the one in force at that
    // moment.
    watchReadings(
        box, expected, [limits](const QString& text) { return AmountInput::read(text, limits, fieldNotation()); }, hint);
}

void watchCount(QLineEdit* box, Expected expected, qint64 maximum, QWidget* hint)
{
    watchReadings(
        box, expected, [maximum](const QString& text) { return AmountInput::readCount(text, maximum); }, hint);
}

void onMarksChanged(QWidget* context, std::function<void()> changed)
{
    if (!context)
        return;
    // Summaries build their rows anew as the figures change; the rows gone leave the list here too.
    forgetGoneListeners();
    // A listener registered from within a callback is first called at the next change, since the
    // running round works on its copy.
    listeners().push_back({ context, std::move(changed) });
}

bool holdsUnreadable(const QWidget* root)
{
    if (!root)
        return false;
    // The root itself counts whether or not it is visible; the visibility test below applies to
    // its descendants.
    if (isMarked(root))
        return true;
    // As for the guard of the actions: a box the user cannot see (a closed position kept for reuse)
    // holds nothing the form computes with.
    const QWidget* window = root->window();
    const QList<QWidget*> children = root->findChildren<QWidget*>();
    // Visibility is asked relative to the window, so a form whose window is not yet shown gives
    // the same answer as one on screen.
    return std::any_of(children.cbegin(), children.cend(),
        [window](const QWidget* child) { return isMarked(child) && child->isVisibleTo(window); });
}

bool holdsTypedRefusal(const QWidget* root)
{
    if (!root)
        return false;
    const QList<QLineEdit*> boxes = root->findChildren<QLineEdit*>();
    // isModified() is true after the user's typing and reset by setText(), so a box filled by the
    // program does not count even if it is marked. Hidden boxes do count here.
    return std::any_of(
        boxes.cbegin(), boxes.cend(), [](const QLineEdit* box) { return isMarked(box) && box->isModified(); });
}

QString withheldFigure()
{
    return QStringLiteral("–");
}

void setForm(QWidget* root)
{
    if (root)
        root->setProperty(formProperty, true);
}

bool formHoldsUnreadable(const QWidget* inside)
{
    const QWidget* form = inside;
    // Climbs to the nearest widget marked by setForm() and stops at the window if there is none,
    // so the search does not leave the window. A null start ends in false.
    while (form && !form->isWindow() && !form->property(formProperty).toBool())
        form = form->parentWidget();
    return holdsUnreadable(form);
}

QWidget* hintLabel(Expected expected, QWidget* parent)
{
    auto* hint = new StyledLabel(message(expected), { TextStyle::Caption }, DesignTokens::red(), parent);
    hint->setObjectName(QStringLiteral("typedInputHint"));
    hint->setWordWrap(true);
    // Room is kept for every message of the kind, because show() may change the text later.
    keepRoomFor(hint, { expected });
    hint->hide();
    return hint;
}

QWidget* firstMarked(const QWidget* root)
{
    if (!root)
        return nullptr;
    const QList<QWidget*> children = root->findChildren<QWidget*>();
    for (QWidget* child : children) {
        // Uses the same visibility rule as holdsUnreadable(), so the user is not sent to a box
        // that cannot be seen. The first match in the order of the child objects wins.
        if (isMarked(child) && child->isVisibleTo(root->window()))
            return child;
    }
    return nullptr;
}

// Returns true when the calling action must not go on, and false when no visible box beneath the
// root is marked.
bool refuse(QWidget* root)
{
    QWidget* box = firstMarked(root);
    if (!box)
        return false;
    // Read before the box takes the focus: a field may act on its focus, and the text the user typed
    // and its message stay as they are.
    const QString said = namedMessage(box);
    // Wherever the box stands in a tall form, it and what is wrong with it come into view.
    ReadingOrder::focusRevealing(box, messageLine(box), Qt::OtherFocusReason);
    auto* alert = new HouseAlert(QMessageBox::Warning, LocalizedStrings::text(QStringLiteral("input.unreadable.title")),
        said, QMessageBox::Ok, root->window());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    // open() does not wait for the answer: the caller gets true while the alert is still on
    // screen, and the alert deletes itself when closed.
    alert->open();
    return true;
}

} // namespace TypedInputCheck
