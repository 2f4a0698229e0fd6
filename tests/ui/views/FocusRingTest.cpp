// The focus ring: it follows the keyboard focus from control to control, goes round a text field's
// frame rather than its inner line edit, and is drawn in the accent colour at every text size.
#include "WidgetTestSupport.h"

#include "ui/views/CancelToolbarButton.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/FocusRing.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/PrimaryActionButtonStyle.h"
#include "ui/views/SaveToolbarButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString pngPath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Whether a pixel is close to the accent colour the ring is drawn in.
bool isAccent(const QColor& pixel)
{
    const QColor accent = DesignTokens::accent();
    return std::abs(pixel.red() - accent.red()) < 70 && std::abs(pixel.green() - accent.green()) < 70
        && std::abs(pixel.blue() - accent.blue()) < 70;
}

// The pixel in the middle of the band just left of the widget, in the window's picture.
QColor leftOf(const QImage& picture, QWidget* window, QWidget* widget)
{
    const QPoint topLeft = widget->mapTo(window, QPoint(0, 0));
    const qreal ratio = picture.devicePixelRatio();
    const QPoint at(
        qRound((topLeft.x() - FocusRing::width / 2.0) * ratio), qRound((topLeft.y() + widget->height() / 2.0) * ratio));
    return picture.pixelColor(at);
}

} // namespace

TEST(FocusRingTest, FollowsTheFocusAndIsDrawnRoundEveryControlAtEveryTextSize)
{
    for (const double factor : { 1.0, 1.3 }) {
        SCOPED_TRACE(factor);
        TextSizeFactor size(factor);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        auto* field = new ModernTextField(QStringLiteral("Firma"), QStringLiteral("Name"));
        auto* check = new QCheckBox(QStringLiteral("Kleinunternehmer"));
        auto* button = new QPushButton(QStringLiteral("Speichern"));
        check->setFocusPolicy(Qt::StrongFocus);
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(field);
        layout->addWidget(check);
        layout->addWidget(button);
        window.resize(360, window.sizeHint().height());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        // The window gave its first field the focus on its own; a click into it chooses it.
        QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
        ASSERT_TRUE(field->lineEdit()->hasFocus());
        FocusRing* ring = FocusRing::current();
        ASSERT_NE(ring, nullptr);
        // The ring goes round the field's box, not round the line edit inside it.
        QWidget* box = field->lineEdit()->parentWidget();
        EXPECT_EQ(ring->widget(), box);
        EXPECT_TRUE(ring->isVisible());
        const QRect ringArea(ring->mapTo(&window, QPoint(0, 0)), ring->size());
        const QRect boxArea(box->mapTo(&window, QPoint(0, 0)), box->size());
        EXPECT_EQ(ringArea, boxArea.adjusted(-FocusRing::width, -FocusRing::width, FocusRing::width, FocusRing::width));
        QImage picture = window.grab().toImage();
        EXPECT_TRUE(isAccent(leftOf(picture, &window, box))) << leftOf(picture, &window, box).name().toStdString();
        picture.save(pngPath(QStringLiteral("focus-ring-field-%1.png").arg(factor)));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(check->hasFocus());
        EXPECT_EQ(FocusRing::current()->widget(), check);
        picture = window.grab().toImage();
        EXPECT_TRUE(isAccent(leftOf(picture, &window, check)));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(button->hasFocus());
        EXPECT_EQ(FocusRing::current()->widget(), button);
        picture = window.grab().toImage();
        EXPECT_TRUE(isAccent(leftOf(picture, &window, button)));
        picture.save(pngPath(QStringLiteral("focus-ring-button-%1.png").arg(factor)));
        // Without focus there is no ring in the picture.
        EXPECT_FALSE(isAccent(leftOf(picture, &window, check)));
    }
}

TEST(FocusRingTest, AButtonFocusedAsItsWindowOpensShowsNoRingUntilTheKeyboardMovesThere)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* remove = new QPushButton(QStringLiteral("Löschen"));
    auto* save = new QPushButton(QStringLiteral("Speichern"));
    remove->setFocusPolicy(Qt::StrongFocus);
    save->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(remove);
    layout->addWidget(save);
    window.resize(360, window.sizeHint().height());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The window hands the focus to its first button on its own: no ring round it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return remove->hasFocus(); }));
    EXPECT_TRUE(FocusRing::current() == nullptr || !FocusRing::current()->isVisible());
    QImage picture = window.grab().toImage();
    EXPECT_FALSE(isAccent(leftOf(picture, &window, remove)));
    picture.save(pngPath(QStringLiteral("focus-ring-none-on-open.png")));
    // A click on a button does not bring one either.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(save->hasFocus());
    EXPECT_TRUE(FocusRing::current() == nullptr || !FocusRing::current()->isVisible());

    // Moving with the keyboard does, and it stays when the window comes back to the front.
    QTest::keyClick(save, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(remove->hasFocus());
    ASSERT_NE(FocusRing::current(), nullptr);
    EXPECT_EQ(FocusRing::current()->widget(), remove);
    EXPECT_TRUE(FocusRing::current()->isVisible());
    EXPECT_TRUE(isAccent(leftOf(window.grab().toImage(), &window, remove)));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return remove->hasFocus(); }));
    EXPECT_EQ(FocusRing::current()->widget(), remove);
    EXPECT_TRUE(FocusRing::current()->isVisible());
}

TEST(FocusRingTest, AFieldFocusedAsItsWindowOpensShowsTheRingOnlyOnceUsed)
{
    for (const bool byClick : { false, true }) {
        SCOPED_TRACE(byClick ? "click" : "key");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        auto* search = new QLineEdit;
        layout->addWidget(search);
        layout->addWidget(new QPushButton(QStringLiteral("Neuer Beleg")));
        window.resize(360, window.sizeHint().height());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The window puts the caret into its first field on its own: a list opens without a ring.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return search->hasFocus(); }));
        TestSupport::deliverQueued();
        EXPECT_TRUE(FocusRing::current() == nullptr || !FocusRing::current()->isVisible());
        EXPECT_FALSE(isAccent(leftOf(window.grab().toImage(), &window, search)));
        // The first key or click into it brings the ring.
        if (byClick)
            QTest::mouseClick(search, Qt::LeftButton);
        else
            QTest::keyClick(search, Qt::Key_R);
        ASSERT_TRUE(search->hasFocus());
        ASSERT_NE(FocusRing::current(), nullptr);
        EXPECT_EQ(FocusRing::current()->widget(), search);
        EXPECT_TRUE(FocusRing::current()->isVisible());
        EXPECT_TRUE(isAccent(leftOf(window.grab().toImage(), &window, search)));
    }
}

TEST(FocusRingTest, AButtonThatTakesTheFocusFromAHiddenControlShowsNoRing)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* change = new QPushButton(QStringLiteral("Kunde ändern"));
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"));
    auto* save = new QPushButton(QStringLiteral("Speichern"));
    for (QPushButton* button : { change, cancel, save }) {
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
    }
    window.resize(360, window.sizeHint().height());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(change, Qt::LeftButton);
    ASSERT_TRUE(change->hasFocus());
    // A screen rebuilding a section hides the focused button; Qt hands the focus on as if by tab.
    change->hide();
    ASSERT_TRUE(cancel->hasFocus());
    EXPECT_TRUE(FocusRing::current() == nullptr || !FocusRing::current()->isVisible());
    EXPECT_FALSE(isAccent(leftOf(window.grab().toImage(), &window, cancel)));
    // The tab key still brings the ring.
    QTest::keyClick(cancel, Qt::Key_Tab);
    ASSERT_TRUE(save->hasFocus());
    ASSERT_NE(FocusRing::current(), nullptr);
    EXPECT_EQ(FocusRing::current()->widget(), save);
    EXPECT_TRUE(FocusRing::current()->isVisible());
}

TEST(FocusRingTest, ARoundedFieldShowsOneFrameWhoseRingFollowsItsCorners)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    auto* field = new ModernTextField(QStringLiteral("Bezeichnung"), QStringLiteral("Name"));
    auto* plain = new QLineEdit(QStringLiteral("Hosting-Paket M"));
    FieldFrame::styleLineEdit(plain);
    layout->addWidget(field);
    layout->addWidget(plain);
    window.resize(360, window.sizeHint().height());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (QLineEdit* edit : { field->lineEdit(), plain }) {
        SCOPED_TRACE(edit == plain ? "line edit in the field frame" : "house text field");
        // The field's own edge reads the same with and without the focus: the ring is the only sign.
        QWidget* frame = FocusRing::target(edit);
        const QPoint edge(0, frame->height() / 2);
        ASSERT_TRUE(ControlWindow::focus(edit == plain ? field->lineEdit() : plain));
        const QColor unfocused = frame->grab().toImage().pixelColor(edge);
        ASSERT_TRUE(ControlWindow::focus(edit));
        ASSERT_EQ(FocusRing::current()->widget(), frame);
        EXPECT_EQ(frame->grab().toImage().pixelColor(edge), unfocused);

        // The ring runs round the rounded corner at its width's distance, not round the square box.
        const double radius = FocusRing::cornerRadius(frame);
        EXPECT_EQ(radius, 8);
        const QImage picture = window.grab().toImage();
        const QPoint topLeft = frame->mapTo(&window, QPoint(0, 0));
        const double diagonal = radius - (radius + FocusRing::width / 2.0) / std::sqrt(2.0);
        const QPoint corner = topLeft + QPoint(int(diagonal), int(diagonal));
        EXPECT_TRUE(isAccent(picture.pixelColor(corner * picture.devicePixelRatio())))
            << picture.pixelColor(corner).name().toStdString();
        EXPECT_TRUE(isAccent(leftOf(picture, &window, frame)));
        picture.save(pngPath(edit == plain ? QStringLiteral("focus-ring-line-edit.png") : QStringLiteral("focus-ring-rounded-field.png")));
    }
}

TEST(FocusRingTest, AClosedPickerShowsARingOnlyWhenTheKeyboardBroughtTheFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* add = new QPushButton(QStringLiteral("Weiterer Steuersatz"));
    add->setFocusPolicy(Qt::StrongFocus);
    // Both sit in a field's frame, which the ring goes round.
    const auto framed = [&](QWidget* control) {
        auto* frame = new QWidget;
        frame->setProperty(FocusRing::hostProperty, true);
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(4, 4, 4, 4);
        row->addWidget(control);
        layout->addWidget(frame);
    };
    auto* picker = new QComboBox;
    picker->addItems({ QStringLiteral("Inländische Umsatzsteuer"), QStringLiteral("Reverse Charge") });
    auto* search = new QComboBox;
    search->setEditable(true);
    layout->addWidget(add);
    framed(picker);
    framed(search);
    window.resize(360, window.sizeHint().height());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(add->hasFocus());
    // The clicked button goes as its section rebuilds; the focus falls to the picker below it.
    add->hide();
    ASSERT_TRUE(picker->hasFocus());
    EXPECT_TRUE(FocusRing::current() == nullptr || !FocusRing::current()->isVisible());
    EXPECT_FALSE(isAccent(leftOf(window.grab().toImage(), &window, picker->parentWidget())));
    // A picker one types into shows where typing goes, however it got the focus.
    ASSERT_TRUE(ControlWindow::focus(search));
    ASSERT_NE(FocusRing::current(), nullptr);
    EXPECT_TRUE(FocusRing::current()->isVisible());
    // The keyboard brings the ring to the closed picker.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(picker->hasFocus());
    EXPECT_EQ(FocusRing::current()->widget(), picker->parentWidget());
    EXPECT_TRUE(FocusRing::current()->isVisible());
}

TEST(FocusRingTest, TheToolbarButtonsGetTheRingRoundTheirCapsuleAndNoOutlineOfTheirOwn)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* field = new QLineEdit;
    auto* cancel = new CancelToolbarButton;
    auto* save = new SaveToolbarButton(false);
    layout->addWidget(field);
    layout->addWidget(cancel);
    layout->addWidget(save);
    window.resize(window.sizeHint());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(ControlWindow::focus(field));

    for (QWidget* button : { static_cast<QWidget*>(cancel), static_cast<QWidget*>(save) }) {
        SCOPED_TRACE(button->metaObject()->className());
        // The filled save button keeps a gap between its capsule and the ring.
        const QMargins gap = button == save ? QMargins(2, 2, 2, 2) : QMargins();
        const QRect capsule = button->rect().marginsRemoved(PrimaryActionButtonStyle::capsuleMargins - gap);
        const QPoint edge(capsule.left(), capsule.center().y());
        const QImage before = button->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());
        ASSERT_NE(FocusRing::current(), nullptr);
        ASSERT_EQ(FocusRing::current()->widget(), button);
        EXPECT_TRUE(FocusRing::current()->isVisible());
        const QRect ringArea(FocusRing::current()->mapTo(&window, QPoint(0, 0)), FocusRing::current()->size());
        const QRect capsuleArea(button->mapTo(&window, capsule.topLeft()), capsule.size());
        EXPECT_EQ(ringArea, capsuleArea.adjusted(-FocusRing::width, -FocusRing::width, FocusRing::width, FocusRing::width));
        EXPECT_EQ(FocusRing::cornerRadius(button), capsule.height() / 2.0);
        EXPECT_EQ(button->grab().toImage().pixelColor(edge), before.pixelColor(edge)) << "the capsule's own edge";
        const QImage picture = window.grab().toImage();
        const QPoint ringLeft(capsuleArea.left() - FocusRing::width / 2, capsuleArea.center().y());
        EXPECT_TRUE(isAccent(picture.pixelColor(ringLeft * picture.devicePixelRatio())));
    }
    window.grab().save(pngPath(QStringLiteral("focus-ring-toolbar-save.png")));
}
