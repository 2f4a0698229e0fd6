// The wheel over a shared control that does not hold the focus scrolls the form and changes nothing.
#include "WidgetTestSupport.h"
#include "ui/views/AmountBox.h"
#include "ui/views/CountryPickerField.h"
#include "ui/views/DayCountPicker.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernStepper.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/PercentFieldRow.h"
#include "ui/views/QuantityField.h"
#include "ui/views/SegmentedPicker.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// Holds a function instead of a finished widget, because the parameters are made when the tests
// are registered, and a widget may only be created once the application object exists. `name` also
// becomes part of the test's name, so it must be unique and consist of letters, digits or
// underscores.
struct WheelCase
{
    const char* name;
    std::function<QWidget*()> make;
};

// One notch of the wheel at the centre of `widget`, delivered as the window system delivers it: to the
// deepest widget under the pointer, which takes the focus when its policy says so, then to each parent in
// turn while the event is ignored, up to the window.
void turnWheel(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, widget->rect().center());
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = widget;
    // The whole mask has to match, because the focus policies share bits. `StrongFocus` is 11 and
    // `WheelFocus` is 15: 11 & 15 is 11, which is not zero but not 15 either, so such a control
    // correctly gets no focus from the wheel.
    if ((target->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        target->setFocus(Qt::MouseFocusReason);
    // Each receiver gets a new event with the position in its own coordinates, so nothing an
    // earlier receiver did to the event carries over. The angle of -120 is one notch downwards.
    for (QWidget* receiver = target; receiver; receiver = receiver->parentWidget()) {
        const QPoint local = receiver->mapFrom(window, inWindow);
        QWheelEvent event(QPointF(local), QPointF(receiver->mapToGlobal(local)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event starts out accepted, so a widget passes it on only by ignoring it explicitly.
        event.setAccepted(true);
        if (QApplication::sendEvent(receiver, &event) && event.isAccepted())
            return;
        // Stops at the window even if it has a parent, as wheel events do not travel from one
        // window into another.
        if (receiver->isWindow())
            return;
    }
}

// GoogleTest finds this overload through the namespace of `WheelCase` and prints the name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const WheelCase& wheelCase, std::ostream* out)
{
    *out << wheelCase.name;
}

class WheelOverControl : public testing::TestWithParam<WheelCase>
{
};

} // namespace

TEST_P(WheelOverControl, ScrollsTheFormAndLeavesTheControlAsItWas)
{
    QWidget* control = GetParam().make();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // Something other than the control must hold the focus, and this field also reveals whether
    // the wheel took it away.
    auto* before = new QLineEdit;
    column->addWidget(before);
    column->addWidget(control);
    // Makes the content far taller than the window of 360, so the form has room to scroll for both
    // notches.
    column->addSpacing(3000);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->setMinimumHeight(300);
    ControlWindow window(area, 420);
    window.window.resize(420, 360);
    ASSERT_TRUE(ControlWindow::focus(before));
    QScrollBar* bar = area->verticalScrollBar();
    // The scroll range is only known once the layout has run. With a maximum of 0 the form could
    // not scroll and the check below would fail for the wrong reason.
    ASSERT_TRUE(TestSupport::waitUntil([bar] { return bar->maximum() > 0; }));
    ASSERT_EQ(bar->value(), 0);
    // Comparing pictures covers all kinds of control without asking each for its value. The
    // picture is taken after focus and layout have settled, so that only the wheel can make a
    // difference.
    const QImage shown = control->grab().toImage();

    turnWheel(control);
    // The position is worked out anew in each call, so the second notch hits the control where the
    // first one scrolled it.
    turnWheel(control);

    EXPECT_GT(bar->value(), 0) << "the form did not scroll";
    EXPECT_TRUE(before->hasFocus()) << "the wheel took the focus";
    EXPECT_FALSE(control->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(control->grab().toImage(), shown) << "the control changed under the wheel";
}

// A further shared control is covered by adding a case here. Its starting value should leave room
// for a change, or a wheel that wrongly acts on it would go unnoticed.
INSTANTIATE_TEST_SUITE_P(SharedControls, WheelOverControl,
    testing::Values(
        WheelCase { "menuPicker",
            [] {
                // With three entries and the first one current, a notch downwards could move the
                // choice, which would show in the picture.
                auto* box = new MenuPickerBox;
                box->addItems({ QStringLiteral("Keine Anrede"), QStringLiteral("Herr"), QStringLiteral("Frau") });
                return static_cast<QWidget*>(box);
            } },
        WheelCase { "countryPicker",
            [] {
                return static_cast<QWidget*>(
                    new CountryPickerField(QStringLiteral("Land"), QStringLiteral("DE"), QStringLiteral("DE")));
            } },
        WheelCase { "dropdown",
            [] {
                return static_cast<QWidget*>(new ModernDropdown(QStringLiteral("Zahlungsart"),
                    { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }, QStringLiteral("a"),
                    [](const QVariant& option) { return option.toString(); }));
            } },
        WheelCase { "stepper",
            [] { return static_cast<QWidget*>(new ModernStepper(QStringLiteral("Tage"), 5, 0, 30, QString())); } },
        WheelCase { "dayCount",
            [] {
                // 14 lies inside the range of 0 to 365 and between the offered 7 and 30, so a step
                // in either direction would be visible.
                return static_cast<QWidget*>(
                    new DayCountPicker(QStringLiteral("Zahlungsziel"), 14, 0, 365, { 7, 14, 30 }));
            } },
        WheelCase { "segments",
            [] {
                return static_cast<QWidget*>(
                    new SegmentedPicker({ QStringLiteral("Datum"), QStringLiteral("Zeitraum") }));
            } },
        WheelCase { "toggle",
            [] {
                return static_cast<QWidget*>(new ModernToggle(QStringLiteral("Bezahlt"), QString(), QString(), false));
            } },
        WheelCase { "percent", [] { return static_cast<QWidget*>(new PercentFieldRow(QStringLiteral("Skonto"), 2)); } },
        WheelCase {
            "discount", [] { return static_cast<QWidget*>(new DiscountFieldRow(10, true, std::nullopt, false)); } },
        WheelCase { "quantity", [] { return static_cast<QWidget*>(new QuantityField(2)); } },
        WheelCase { "amountBox",
            [] {
                auto* box = new AmountBox(QStringLiteral("0,00"), [] { return QStringLiteral("€"); });
                return static_cast<QWidget*>(box);
            } },
        WheelCase { "currency",
            [] { return static_cast<QWidget*>(new ModernCurrencyField(QStringLiteral("Betrag"), 119.0, {})); } }),
    [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

// The counterpart of the suite above: with the focus the wheel must still work. It also shows that
// `turnWheel()` really reaches a picker, so an unchanged control above is no accident of the
// helper.
TEST(WheelOverFocusedPicker, ChangesTheChoiceOfTheBoxTheUserTurnedTo)
{
    auto* box = new MenuPickerBox;
    box->addItems({ QStringLiteral("Keine Anrede"), QStringLiteral("Herr"), QStringLiteral("Frau") });
    ControlWindow window(box);
    ASSERT_TRUE(ControlWindow::focus(box));
    turnWheel(box);
    // One notch downwards moves from entry 0 to entry 1, "Herr". An event handled twice would end
    // at 2.
    EXPECT_EQ(box->currentIndex(), 1);
}
