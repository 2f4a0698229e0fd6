// Marks of unreadable typed numbers and the guard of the actions that would use them.
#include "ui/views/TypedInputCheck.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FieldNotation.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/StyledLabel.h"

#include "store/LocalizedStrings.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QVariant>

#include <utility>

namespace {

constexpr const char* markProperty = "typedInputProblem";
constexpr const char* paletteSavedProperty = "typedInputSavedTextColor";

// The key of the message and its example, written the way the company's fields write numbers.
std::pair<QString, QString> messageKeyAndExample(TypedInputCheck::Expected expected)
{
    const AmountInput::Notation notation = fieldNotation();
    switch (expected) {
    case TypedInputCheck::Expected::amount:
        break;
    case TypedInputCheck::Expected::percent:
        return { QStringLiteral("input.expects.percent %@"), AmountInput::percentText(7.5, notation) };
    case TypedInputCheck::Expected::quantity:
        return { QStringLiteral("input.expects.quantity %@"), AmountInput::quantityText(2.5, notation) };
    }
    return { QStringLiteral("input.expects.amount %@"), AmountInput::amountText(1234.56, notation) };
}

void paintMarked(QWidget* box, bool marked)
{
    QPalette palette = box->palette();
    if (marked) {
        if (!box->property(paletteSavedProperty).isValid())
            box->setProperty(paletteSavedProperty, palette.color(QPalette::Text));
        palette.setColor(QPalette::Text, DesignTokens::red());
    } else {
        const QVariant saved = box->property(paletteSavedProperty);
        if (!saved.isValid())
            return;
        palette.setColor(QPalette::Text, saved.value<QColor>());
        box->setProperty(paletteSavedProperty, QVariant());
    }
    box->setPalette(palette);
}

} // namespace

namespace TypedInputCheck {

QString message(Expected expected)
{
    const auto [key, example] = messageKeyAndExample(expected);
    return LocalizedStrings::format(key, { example });
}

void mark(QWidget* box, std::optional<Expected> problem)
{
    if (!box)
        return;
    const QString shown = problem ? message(*problem) : QString();
    if (box->property(markProperty).toString() == shown)
        return;
    box->setProperty(markProperty, shown.isEmpty() ? QVariant() : QVariant(shown));
    box->setToolTip(shown);
    box->setAccessibleDescription(shown);
    paintMarked(box, problem.has_value());
}

bool isMarked(const QWidget* box)
{
    return box && !markedMessage(box).isEmpty();
}

QString markedMessage(const QWidget* box)
{
    return box ? box->property(markProperty).toString() : QString();
}

void watch(QLineEdit* box, Expected expected, std::function<bool(const QString&)> readable, QWidget* hint)
{
    auto update = [box, expected, readable = std::move(readable), hint](const QString& text) {
        const bool bad = !readable(text);
        mark(box, bad ? std::optional<Expected>(expected) : std::nullopt);
        if (hint)
            hint->setVisible(bad);
    };
    if (hint)
        hint->setVisible(false);
    QObject::connect(box, &QLineEdit::textChanged, box, update);
    update(box->text());
}

QWidget* hintLabel(Expected expected, QWidget* parent)
{
    auto* hint = new StyledLabel(message(expected), { TextStyle::Caption }, DesignTokens::red(), parent);
    hint->setObjectName(QStringLiteral("typedInputHint"));
    hint->setWordWrap(true);
    hint->hide();
    return hint;
}

QWidget* firstMarked(const QWidget* root)
{
    if (!root)
        return nullptr;
    const QList<QWidget*> children = root->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (isMarked(child) && child->isVisibleTo(root->window()))
            return child;
    }
    return nullptr;
}

bool refuse(QWidget* root)
{
    QWidget* box = firstMarked(root);
    if (!box)
        return false;
    box->setFocus(Qt::OtherFocusReason);
    auto* alert = new HouseAlert(QMessageBox::Warning, LocalizedStrings::text(QStringLiteral("input.unreadable.title")),
        markedMessage(box), QMessageBox::Ok, root->window());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
    return true;
}

} // namespace TypedInputCheck
