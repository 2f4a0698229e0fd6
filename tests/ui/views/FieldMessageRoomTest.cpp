// The lines beneath the shared fields (a refused number, an unknown country, a range that ends before
// it begins) come and go while the user types or picks: the field below must stay where it was, or a
// click meant for it lands elsewhere.
#include "../DateTestSupport.h"
#include "LayoutCheck.h"
#include "WidgetTestSupport.h"

#include "ui/views/AmountBox.h"
#include "ui/views/CountryPickerField.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ModernDateRangeFields.h"
#include "ui/views/PercentFieldRow.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace {

using Steps = QList<LayoutCheck::Step>;

// Holds a recipe rather than a ready widget: the test loop calls build once per case, after that
// case's window and column exist, so no field carries state over from an earlier case.
struct FieldCase
{
    QString name;
    // Puts the field into the form's column and answers the changes of its state to take in turn.
    std::function<Steps(QVBoxLayout* column, QObject* owner)> build;
};

// The check compares the hint's visibility with what the text should cause: "-5" with shows true
// holds only while the message is on screen, "12,50" with shows false only once it is gone.
// isVisible() also needs every parent to be shown, so a step that expects a message can hold only
// after the window is up. The lambdas keep bare pointers and must run while that window lives.
LayoutCheck::Step typed(QLineEdit* edit, const QString& text, const QWidget* hint, bool shows)
{
    return { QStringLiteral("„%1“ typed").arg(text), [edit, text] { edit->setText(text); },
        [hint, shows] { return hint->isVisible() == shows; } };
}

// The widgets are made without a parent; adding them to the column hands them to the window the
// column lays out, which deletes them at the end of the case.
QList<FieldCase> fieldCases()
{
    return {
        { QStringLiteral("currency field"),
            [](QVBoxLayout* column, QObject*) {
                auto* field = new ModernCurrencyField(QStringLiteral("Betrag"), 10.0, {});
                column->addWidget(field);
                QLineEdit* edit = field->lineEdit();
                const StyledLabel* hint = field->hint();
                // Four refused texts in a row keep the message up, so between them only its
                // wording can change. An empty text counts as refused too. The last one, with a
                // decimal comma, takes the message away.
                return Steps { typed(edit, QStringLiteral("zehn"), hint, true),
                    typed(edit, QStringLiteral("-5"), hint, true),
                    typed(edit, QStringLiteral("999999999999999"), hint, true), typed(edit, QString(), hint, true),
                    typed(edit, QStringLiteral("12,50"), hint, false) };
            } },
        { QStringLiteral("percent row"),
            [](QVBoxLayout* column, QObject*) {
                auto* row = new PercentFieldRow(QStringLiteral("Skonto"), 2);
                column->addWidget(row);
                return Steps { typed(row->lineEdit(), QStringLiteral("zwei"), row->hint(), true),
                    typed(row->lineEdit(), QStringLiteral("7,5"), row->hint(), false) };
            } },
        { QStringLiteral("discount row"),
            [](QVBoxLayout* column, QObject*) {
                auto* row = new DiscountFieldRow(5, false, std::nullopt, true);
                column->addWidget(row);
                const StyledLabel* refusal = row->hint();
                // The middle step checks the mode alone and says nothing of the refusal left by
                // "fünf"; only the last step demands that the refusal is gone.
                return Steps { typed(row->lineEdit(), QStringLiteral("fünf"), refusal, true),
                    { QStringLiteral("switched to a percentage"), [row] { row->setPercentage(true); },
                        [row] { return row->isPercentage(); } },
                    typed(row->lineEdit(), QStringLiteral("5"), refusal, false) };
            } },
        { QStringLiteral("watched box"),
            [](QVBoxLayout* column, QObject*) {
                auto* box = new QLineEdit(QStringLiteral("2"));
                // This hint is a widget of its own, not part of a composed field, so it has to be
                // placed in the column directly beneath the box it speaks for.
                QWidget* hint = TypedInputCheck::hintLabel(TypedInputCheck::Expected::quantity);
                column->addWidget(box);
                column->addWidget(hint);
                // Both limits are off, which is why "-2" and the empty text below must bring the
                // message while "2,5" passes.
                TypedInputCheck::watch(box, TypedInputCheck::Expected::quantity,
                    AmountInput::Limits { .allowsNegative = false, .allowsEmpty = false }, hint);
                return Steps { typed(box, QStringLiteral("zwei"), hint, true),
                    typed(box, QStringLiteral("-2"), hint, true), typed(box, QString(), hint, true),
                    typed(box, QStringLiteral("2,5"), hint, false) };
            } },
        { QStringLiteral("country picker"),
            [](QVBoxLayout* column, QObject*) {
                auto* field = new CountryPickerField(
                    QStringLiteral("Land"), QStringLiteral("Insel Nirgendwo"), QStringLiteral("DE"));
                column->addWidget(field);
                // A combo box emits activated for a user's pick and not for an index set in code,
                // so the step emits it with the row that holds FR. The emission leaves the current
                // index as it was.
                return Steps { { QStringLiteral("a country picked"),
                    [field] { Q_EMIT field->menu()->activated(field->menu()->findData(QStringLiteral("FR"))); },
                    [field] { return field->hint()->isHidden(); } } };
            } },
        { QStringLiteral("date range"),
            [](QVBoxLayout* column, QObject* owner) {
                auto* start = new DateBinding(localDate(2024, 1, 1, 8), owner);
                auto* end = new DateBinding(localDate(2024, 1, 14, 20), owner);
                auto* range = new ModernDateRangeFields(
                    QStringLiteral("Leistungsbeginn"), QStringLiteral("Leistungsende"), start, end);
                column->addWidget(range);
                // Only the end moves, and through its binding rather than by typing: 31 December
                // 2023 lies before the start of 1 January 2024 and brings the warning, 29 February
                // 2024 lies after it and clears it.
                return Steps {
                    { QStringLiteral("end before start"), [end] { end->setValue(localDate(2023, 12, 31, 20)); },
                        [range] { return range->showsWarning(); } },
                    { QStringLiteral("end after start"), [end] { end->setValue(localDate(2024, 2, 29, 20)); },
                        [range] { return !range->showsWarning(); } },
                };
            } },
    };
}

// Each case gets a fresh window with one field and a line edit under it, then goes through its
// steps; the list that comes back from them must be empty.
TEST(FieldMessageRoomTest, NoControlMovesWhenAFieldsMessageComesGoesOrChanges)
{
    int number = 0;
    for (const FieldCase& field : fieldCases()) {
        SCOPED_TRACE(field.name.toStdString());
        ++number;
        // The bindings outlive the range that shows them.
        QObject owner;
        // Declared after the owner and therefore destroyed before it, together with the field
        // inside.
        QWidget screen;
        auto* column = new QVBoxLayout(&screen);
        const Steps steps = field.build(column, &owner);
        auto* below = new QLineEdit(QStringLiteral("Das Feld darunter"));
        column->addWidget(below);
        // Takes the spare height at the bottom, so the fields stay packed at the top instead of
        // being spread over the 320 pixels, and a field that grows pushes the one below it down.
        column->addStretch(1);
        screen.resize(480, 320);
        screen.show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.isVisible(); }));
        LayoutCheck::settle(&screen);
        const QString name = QStringLiteral("field-messages-%1").arg(number);
        // Picture 0 shows the field before any step. If it can't be written, the ASSERT ends the
        // whole test, not just this case.
        ASSERT_TRUE(screen.grab().save(QStringLiteral(TALLWICK_PNG_DIR "/") + name + QStringLiteral("-0.png")));
        // An EXPECT, so a field that fails here doesn't keep the remaining ones from being tried;
        // the trace above names the field in the report.
        EXPECT_THAT(
            LayoutCheck::movedThrough(&screen, steps, QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }
}

} // namespace
