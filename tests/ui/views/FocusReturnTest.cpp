// The focus comes back to the control a sheet was opened from, also when its screen rebuilt it
// meanwhile, and a control a screen chose itself keeps the focus.
#include "WidgetTestSupport.h"

#include "ui/views/FocusReturn.h"
#include "ui/views/FocusRing.h"
#include "ui/views/SheetDialog.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A screen of three buttons in a column that it can build anew.
class ThreeButtons : public QWidget
{
public:
    ThreeButtons()
    {
        m_column = new QVBoxLayout(this);
        build();
    }
    // Deletes the old buttons at once, not by deleteLater, so pointers to them dangle as soon as
    // this returns. The order of titles is fixed: index 1 is "Speichern" before and after, but a
    // different object.
    void build()
    {
        for (QPushButton* button : std::as_const(m_buttons))
            delete button;
        m_buttons.clear();
        for (const char* title : { "Vorschau", "Speichern", "Drucken" }) {
            auto* button = new QPushButton(QString::fromLatin1(title), this);
            // A push button's default policy depends on the style, so it is set here to let the
            // buttons take the focus on every platform.
            button->setFocusPolicy(Qt::StrongFocus);
            m_column->addWidget(button);
            m_buttons.append(button);
        }
    }
    QPushButton* button(int index) const { return m_buttons.at(index); }

private:
    QVBoxLayout* m_column;
    QList<QPushButton*> m_buttons;
};

// Every test starts with the middle button focused, so a focus that merely falls to the first
// control can't pass for a return to the opener.
class FocusReturnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FocusReturn::install(*qApp);
        m_window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(m_window.get());
        // The window owns the screen once it is in the column; m_screen is only valid as long as
        // m_window.
        m_screen = new ThreeButtons;
        column->addWidget(m_screen);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // Focus by tab, because a button gets the ring only when the keyboard brought the focus.
        m_screen->button(1)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_screen->button(1)->hasFocus());
    }

    // A sheet opened from the focused control and closed again, `meanwhile` run as it closes.
    void openAndClose(const std::function<void()>& meanwhile = {})
    {
        auto* sheet = new SheetDialog(m_window.get());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        auto* column = new QVBoxLayout(sheet);
        auto* field = new QPushButton(QStringLiteral("Abbrechen"), sheet);
        column->addWidget(field);
        // Captures the parameter by reference, so the sheet has to finish before this function
        // returns.
        QObject::connect(sheet, &QDialog::finished, sheet, [&meanwhile] {
            if (meanwhile)
                meanwhile();
        });
        sheet->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QPointer<SheetDialog> guard(sheet);
        sheet->activateWindow();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == sheet; }));
        // The focus has to leave the opener for real, or the tests would pass without anything
        // being given back.
        field->setFocus(Qt::TabFocusReason);
        sheet->reject();
        TestSupport::deliverQueued();
        // The window manager's part: the window under the sheet is active again.
        m_window->activateWindow();
        // A failed ASSERT here leaves only this helper; the calling test still runs its own
        // checks.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == m_window.get(); }));
        TestSupport::deliverQueued();
    }

    static bool ringedAround(QWidget* widget)
    {
        return FocusRing::current() && FocusRing::current()->isVisible() && FocusRing::current()->widget() == widget;
    }

    std::unique_ptr<QWidget> m_window;
    ThreeButtons* m_screen = nullptr;
};

TEST_F(FocusReturnTest, TheOpenerHasTheFocusAndItsRingAfterTheSheet)
{
    openAndClose();
    EXPECT_EQ(QApplication::focusWidget(), m_screen->button(1));
    EXPECT_TRUE(ringedAround(m_screen->button(1)));
}

TEST_F(FocusReturnTest, AnOpenerRebuiltMeanwhileIsFoundAgainInItsPlace)
{
    // A QPointer turns null when its button is deleted, which proves the rebuild took place.
    // Comparing addresses would not, as a new button may get the old one's memory.
    QPointer<QPushButton> old = m_screen->button(1);
    openAndClose([this] { m_screen->build(); });
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(QApplication::focusWidget(), m_screen->button(1)) << "not the first button, not the window";
    EXPECT_TRUE(ringedAround(m_screen->button(1)));
}

TEST_F(FocusReturnTest, AnOpenerGoneForGoodLeavesTheFocusInWhatIsLeftOfItsScreen)
{
    // The button still exists but, being hidden, can't take the focus. Either of the other two may
    // have it.
    openAndClose([this] { m_screen->button(1)->hide(); });
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(m_screen->isAncestorOf(focus));
}

TEST_F(FocusReturnTest, AControlTheScreenChoseKeepsTheFocus)
{
    // The opener is still there and could take the focus, so the screen's own choice has to win
    // over it.
    openAndClose([this] { m_screen->button(2)->setFocus(); });
    EXPECT_EQ(QApplication::focusWidget(), m_screen->button(2));
}

TEST_F(FocusReturnTest, ARebuildUnderKeepGivesTheFocusToTheSameControlAnew)
{
    {
        // The inner block ends keep right after the rebuild, before the queued events run. Qt
        // shows widgets added to a visible window by a queued call, so the new buttons need those
        // events first.
        const FocusReturn::Keep keep(m_screen);
        m_screen->build();
    }
    TestSupport::deliverQueued();
    EXPECT_EQ(QApplication::focusWidget(), m_screen->button(1));
    EXPECT_TRUE(ringedAround(m_screen->button(1)));
}

} // namespace
