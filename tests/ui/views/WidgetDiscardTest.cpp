// Rebuilt widgets taken out of their window: the window forgets a focus one of them held behind an alert, and a
// focus held in the active window moves on to what stays.
#include "ui/views/WidgetDiscard.h"
#include "WidgetTestSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

struct Form
{
    QWidget window;
    QWidget* block = nullptr;
    QPointer<QLineEdit> inBlock;
    QLineEdit* staying = nullptr;

    Form()
    {
        auto* column = new QVBoxLayout(&window);
        block = new QWidget;
        auto* blockColumn = new QVBoxLayout(block);
        inBlock = new QLineEdit;
        blockColumn->addWidget(inBlock);
        column->addWidget(block);
        staying = new QLineEdit;
        column->addWidget(staying);
        window.resize(400, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        TestSupport::waitUntil([this] { return window.isActiveWindow(); });
        inBlock->setFocus();
    }
};

} // namespace

TEST(WidgetDiscardTest, AWindowBehindAnAlertForgetsTheFocusOfAWidgetTakenOutOfIt)
{
    Form form;
    ASSERT_EQ(form.window.focusWidget(), form.inBlock.data());
    // An alert over the window, as a question before saving opens it.
    auto* alert = new QDialog(&form.window);
    auto* answer = new QPushButton(QStringLiteral("Trotzdem übernehmen"), alert);
    answer->setDefault(true);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
    QApplication::setActiveWindow(alert);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return alert->isActiveWindow(); }));
    answer->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), answer);
    ASSERT_EQ(form.window.focusWidget(), form.inBlock.data()) << "the window remembers the field behind the alert";
    const QWidget* gone = form.inBlock.data();

    WidgetDiscard::later(form.block);
    EXPECT_EQ(form.block->parentWidget(), nullptr) << "out of the window at once";
    EXPECT_NE(form.window.focusWidget(), gone) << "the window still remembers a field taken out of it";
    EXPECT_FALSE(form.block->isVisible());
    TestSupport::deliverQueued();
    ASSERT_TRUE(form.inBlock.isNull()) << "deleted once the event loop turned";
    EXPECT_NE(form.window.focusWidget(), gone);

    // A page shown in the window now settles its focus against what the window remembers.
    auto* pages = new QStackedWidget;
    pages->addWidget(new QLineEdit);
    pages->addWidget(new QLineEdit);
    form.window.layout()->addWidget(pages);
    pages->setCurrentIndex(1);
    alert->reject();
    QApplication::setActiveWindow(&form.window);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form.window.isActiveWindow(); }));
    EXPECT_NE(QApplication::focusWidget(), gone);
}

TEST(WidgetDiscardTest, TheFocusOfTheActiveWindowMovesOnToWhatStays)
{
    Form form;
    ASSERT_EQ(QApplication::focusWidget(), form.inBlock.data());
    WidgetDiscard::later(form.block);
    EXPECT_EQ(QApplication::focusWidget(), form.staying) << "typing goes on in the form, not nowhere";
    TestSupport::deliverQueued();
    EXPECT_TRUE(form.inBlock.isNull());
    EXPECT_EQ(form.window.focusWidget(), form.staying);
}
