// Action buttons, the save button with Ctrl+S, and the views that follow a document's issuing.
#include "WidgetTestSupport.h"
#include "ui/IssuingStateSource.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DisabledWhileIssuing.h"
#include "ui/views/IssuingProgressOverlay.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/TitledActionButton.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// The issuing record as the controls see it. Documents are told apart by identity only, so the
// tests stand them in by addresses they never read.
class FakeIssuingState : public IssuingStateSource
{
public:
    bool isIssuing(const ManagedObject* document) const override { return m_documents.contains(document); }
    bool canCancelIssuing(const ManagedObject* document) const override { return cancellable && isIssuing(document); }
    void cancelIssuing(const ManagedObject* document) override { cancelled.append(document); }
    void begin(const ManagedObject* document)
    {
        m_documents.insert(document);
        Q_EMIT issuingChanged();
    }
    void end(const ManagedObject* document)
    {
        m_documents.remove(document);
        Q_EMIT issuingChanged();
    }

    // Whether the issuing waits for a server it can give up.
    bool cancellable = false;
    QList<const ManagedObject*> cancelled;

private:
    QSet<const ManagedObject*> m_documents;
};

const ManagedObject* document(int index)
{
    static char storage[4];
    return reinterpret_cast<const ManagedObject*>(&storage[index]);
}

// A row button with a title over a subtitle, as the settings and the document cards build theirs.
class TextRow : public TitledActionButton
{
public:
    TextRow()
        : TitledActionButton(Hover::ignored, nullptr)
    {
        addTexts(new QHBoxLayout(this), QStringLiteral("Unternehmensprofil"), QStringLiteral("Name, Adresse, Logo"),
            { .titleFont = { TextStyle::Body, QFont::Medium }, .chevronFont = { TextStyle::Subheadline } });
    }

protected:
    // No face of its own: the texts stand on the window's ground.
    void paintEvent(QPaintEvent*) override { }
};

// The darkest grey drawn inside the child's place in the picture.
int darkestGrey(const QImage& picture, const QWidget* child)
{
    int darkest = 255;
    const QRect area = QRect(child->mapTo(child->window(), QPoint()), child->size());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(QPoint(x, y) * picture.devicePixelRatio())));
    }
    return darkest;
}

} // namespace

TEST(ActionButtonTest, APrimaryButtonFillsTheWidthAndTheOthersFitTheirContent)
{
    auto* row = new QWidget;
    auto* layout = new QVBoxLayout(row);
    auto* primary = new ModernActionButton(
        QStringLiteral("Ausstellen"), QStringLiteral("checkmark"), ModernActionButton::ActionStyle::Primary);
    auto* secondary = new ModernActionButton(
        QStringLiteral("Kopieren"), QStringLiteral("doc.on.doc"), ModernActionButton::ActionStyle::Secondary);
    auto* destructive
        = new ModernActionButton(QStringLiteral("Löschen"), QString(), ModernActionButton::ActionStyle::Destructive);
    for (QWidget* button :
        { static_cast<QWidget*>(primary), static_cast<QWidget*>(secondary), static_cast<QWidget*>(destructive) })
        layout->addWidget(button);
    ControlWindow window(row, 600);
    EXPECT_EQ(primary->width(),
        row->contentsRect().width() - layout->contentsMargins().left() - layout->contentsMargins().right());
    EXPECT_EQ(secondary->width(), secondary->sizeHint().width());
    EXPECT_EQ(destructive->width(), destructive->sizeHint().width());
    EXPECT_EQ(primary->textColor(), QColor(Qt::white));
    EXPECT_EQ(secondary->outlineColor(), DesignTokens::border());
    EXPECT_EQ(destructive->outlineColor().alpha(), 0);
    int clicks = 0;
    QObject::connect(secondary, &ModernActionButton::clicked, secondary, [&] { ++clicks; });
    QTest::mouseClick(secondary, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // 16 by 9 points of padding around the label.
    const QFontMetricsF metrics(destructive->font());
    EXPECT_EQ(destructive->sizeHint().height(), int(std::ceil(metrics.height())) + 18);
}

// A label inside a button draws in the button's text role: the subtitle must still show its own
// lighter colour under the darker title, as it does outside a button.
TEST(TitledActionButtonTest, TheSubtitleKeepsItsLighterColourUnderTheTitle)
{
    auto* row = new TextRow;
    ControlWindow window(row);
    StyledLabel* title = nullptr;
    StyledLabel* subtitle = nullptr;
    for (StyledLabel* label : row->findChildren<StyledLabel*>()) {
        if (label->text() == row->titleText())
            title = label;
        else if (label->text() == row->subtitleText())
            subtitle = label;
    }
    ASSERT_NE(title, nullptr);
    ASSERT_NE(subtitle, nullptr);
    const QImage picture = row->window()->grab().toImage();
    const int titleGrey = darkestGrey(picture, title);
    const int subtitleGrey = darkestGrey(picture, subtitle);
    EXPECT_LT(titleGrey, 90) << "the title is dark";
    EXPECT_GT(subtitleGrey, titleGrey + 40) << "the subtitle is drawn as dark as the title";

    // Disabled, the button still fades its texts.
    row->setEnabled(false);
    const QImage faded = row->window()->grab().toImage();
    EXPECT_GT(darkestGrey(faded, title), titleGrey + 40);
}

TEST(SaveToolbarButtonTest, CtrlSSavesOnlyWhileTheButtonIsEnabled)
{
    auto* editor = new QWidget;
    auto* layout = new QHBoxLayout(editor);
    auto* save = new SaveToolbarButton(true);
    auto* input = new QLineEdit;
    layout->addWidget(save);
    layout->addWidget(input);
    ControlWindow window(editor);
    int saves = 0;
    QObject::connect(save, &SaveToolbarButton::saveRequested, save, [&] { ++saves; });
    ASSERT_TRUE(ControlWindow::focus(input));

    QTest::mouseClick(save, Qt::LeftButton);
    QTest::keyClick(input, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 0);
    // With no missing field to name, the key does nothing either.
    EXPECT_FALSE(save->acts());

    save->setDisabledState(false);
    QTest::keyClick(input, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(save->text(), QStringLiteral("Speichern"));

    // Disabled through its toolbar, the shortcut stops as well.
    editor->setEnabled(false);
    EXPECT_FALSE(save->shortcutAction()->isEnabled());
}

TEST(IssuingProgressOverlayTest, ShowsOnlyForAnIssuingThatLastsLongerThanAQuarterSecond)
{
    FakeIssuingState state;
    QWidget screen;
    screen.resize(400, 300);
    auto* overlay = new IssuingProgressOverlay(document(0), &screen, &state);
    screen.show();
    EXPECT_EQ(overlay->geometry(), screen.rect());
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));

    // An issuing that ends before its notice is due: once the overlay's own delay has passed since
    // it began, a wait the end had not cancelled would have shown the notice.
    state.begin(document(0));
    state.end(document(0));
    TestSupport::waitPastTimersOf(IssuingProgressOverlay::showDelayMs, Qt::PreciseTimer);
    EXPECT_FALSE(overlay->isNoticeVisible());

    QElapsedTimer clock;
    clock.start();
    state.begin(document(0));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return overlay->isNoticeVisible(); }, 2000));
    EXPECT_GE(clock.elapsed(), IssuingProgressOverlay::showDelayMs - 10);
    // Another document's issuing does not touch this overlay.
    state.begin(document(1));
    state.end(document(1));
    EXPECT_TRUE(overlay->isNoticeVisible());
    state.end(document(0));
    EXPECT_FALSE(overlay->isNoticeVisible());
}

TEST(IssuingProgressOverlayTest, OffersToCancelOnlyAWaitItCanGiveUpAndTakesClicksOnlyOnItsNotice)
{
    FakeIssuingState state;
    QWidget screen;
    screen.resize(480, 320);
    auto* overlay = new IssuingProgressOverlay(document(0), &screen, &state);
    screen.show();

    state.begin(document(0));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return overlay->isNoticeVisible(); }, 2000));
    EXPECT_TRUE(overlay->cancelButton()->isHidden()) << "a local issuing has nothing to give up";
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    state.end(document(0));

    state.cancellable = true;
    state.begin(document(0));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return overlay->isNoticeVisible(); }, 2000));
    // The notice has moved in to its place above the bottom edge (its holder's 8-point shadow margin
    // counting towards the padding).
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const QWidget* holder = overlay->notice()->parentWidget();
        return holder->geometry().bottom() + 1 == overlay->height() - (IssuingProgressOverlay::bottomPadding - 8);
    }));
    QPushButton* cancel = overlay->cancelButton();
    ASSERT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
    auto* notice = overlay->notice()->findChild<StyledLabel*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(cancel->font().pointSizeF(), notice->font().pointSizeF()) << "one line of one size";
    EXPECT_FALSE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QPoint onButton = cancel->mapTo(&screen, cancel->rect().center());
    EXPECT_EQ(screen.childAt(onButton), cancel);
    // Everywhere else the screen below gets the click.
    EXPECT_EQ(screen.childAt(QPoint(10, 10)), nullptr);
    EXPECT_FALSE(overlay->mask().contains(QPoint(10, 10)));
    // The screen's grab leaves out the notice's fading effect; the notice is drawn on its own.
    ASSERT_TRUE(overlay->notice()->grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("issuing-progress-cancel.png"))));

    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(state.cancelled, QList<const ManagedObject*> { document(0) });
    state.end(document(0));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return overlay->testAttribute(Qt::WA_TransparentForMouseEvents); }, 2000));
}

TEST(DisabledWhileIssuingTest, DisablesTheContentWhileItsDocumentIsIssuedAndKeepsOtherDisabling)
{
    FakeIssuingState state;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* action = new QPushButton(QStringLiteral("Stornieren"));
    auto* alreadyOff = new QPushButton(QStringLiteral("Mahnen"));
    alreadyOff->setEnabled(false);
    layout->addWidget(action);
    layout->addWidget(alreadyOff);
    std::unique_ptr<DisabledWhileIssuing> wrapper(disabledWhileIssuing(content, document(0), &state));
    EXPECT_TRUE(action->isEnabled());
    state.begin(document(1));
    EXPECT_TRUE(action->isEnabled());
    state.begin(document(0));
    EXPECT_FALSE(action->isEnabled());
    state.end(document(0));
    EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(alreadyOff->isEnabled());
}
