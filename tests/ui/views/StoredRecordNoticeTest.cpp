// The banner of a record gone elsewhere is installed by whatever guards the editor, once, in the
// editor's band; its buttons do what the editor declared, discarding first forgets the input and
// then leaves; a record that exists only once offers no "Als neu speichern".
#include "GuardedTestEditor.h"
#include "TestSupport.h"

#include "store/StoredRecordWatch.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/StoredRecordEditor.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The guarded test editor with a form below a notice band, as the application's editors have.
class RecordTestEditor : public GuardedTestEditor, public StoredRecordEditor
{
public:
    // Passing false for `watched` leaves `m_watch` null, so `storedRecordWatch()` returns null and
    // the editor stands for a record not yet stored. The second test relies on
    // `StoredRecordNotice::attach()` returning null in that case.
    explicit RecordTestEditor(bool savesAsNew = true, bool watched = true)
        : m_savesAsNew(savesAsNew)
        , m_watch(watched ? new StoredRecordWatch(this) : nullptr)
    {
        auto* column = new QVBoxLayout(this);
        auto* form = new QScrollArea;
        // The band takes the scroll area by reference, so the form has to exist first. It is then
        // laid out above the form, which gets all the stretch.
        m_band = new FormNoticeBand(*form, 24, QWIDGETSIZE_MAX, this);
        column->addWidget(m_band);
        column->addWidget(form, 1);
    }

    StoredRecordWatch* storedRecordWatch() const override { return m_watch; }
    QString storedRecordKind() const override { return QStringLiteral("client"); }
    FormNoticeBand* storedRecordBand() const override { return m_band; }
    void saveInput() override { steps.append(QStringLiteral("save")); }
    void saveInputAsNew() override { steps.append(QStringLiteral("saveAsNew")); }
    bool savesInputAsNew() const override { return m_savesAsNew; }
    void forgetInput() override { steps.append(QStringLiteral("forget")); }

    // The overrides only write their names here, so a test can compare which calls were made and
    // also in which order.
    QStringList steps;

private:
    bool m_savesAsNew;
    StoredRecordWatch* m_watch;
    FormNoticeBand* m_band;
};

} // namespace

TEST(StoredRecordNoticeTest, TheHostsGuardInstallsOneBannerInTheBandWhoseButtonsDoWhatTheEditorDeclared)
{
    QWidget window;
    SheetDialog sheet(&window);
    auto* layout = new QVBoxLayout(&sheet);
    auto* editor = new RecordTestEditor;
    // Leaving is logged in the same list as the editor's own steps, which makes its place relative
    // to "forget" testable.
    editor->onCancel = [editor] { editor->steps.append(QStringLiteral("leave")); };
    layout->addWidget(editor);
    EXPECT_EQ(StoredRecordNotice::of(editor), nullptr) << "nothing before a host guards it";
    sheet.show();
    // The guard is awaited rather than expected right after `show()`. The assertion stops the test
    // here, because the lines below use what the guard installed.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return UnsavedChangesGuard::of(editor) != nullptr; }));

    StoredRecordNotice* notice = StoredRecordNotice::of(editor);
    ASSERT_NE(notice, nullptr) << "the guard brings the banner";
    EXPECT_EQ(StoredRecordNotice::attach(editor), notice) << "one banner, however often asked";
    EXPECT_EQ(editor->findChildren<StoredRecordNotice*>().size(), 1);
    EXPECT_TRUE(editor->storedRecordBand()->isAncestorOf(notice));
    EXPECT_FALSE(notice->isVisible()) << "nothing happened elsewhere";

    // `click()` works on a hidden button as long as it is enabled, so the banner need not be
    // shown. Three clicks give four steps, since discarding adds both "forget" and "leave".
    notice->saveAsNewButton()->click();
    notice->keepInputButton()->click();
    notice->discardButton()->click();
    EXPECT_EQ(editor->steps,
        (QStringList { QStringLiteral("saveAsNew"), QStringLiteral("save"), QStringLiteral("forget"), QStringLiteral("leave") }))
        << "discarding forgets the input before the editor is left, so that no guard asks";
}

TEST(StoredRecordNoticeTest, ARecordThatExistsOnceOffersNoNewOneAndANewRecordHasNoBanner)
{
    RecordTestEditor once(false);
    StoredRecordNotice* notice = StoredRecordNotice::attach(&once);
    ASSERT_NE(notice, nullptr);
    notice->show();
    // The editor itself is never shown, so `isVisible()` would be false for both buttons.
    // `isHidden()` tells whether the button itself was hidden.
    EXPECT_TRUE(notice->saveAsNewButton()->isHidden());
    EXPECT_FALSE(notice->discardButton()->isHidden());

    RecordTestEditor unsaved(true, false);
    EXPECT_EQ(StoredRecordNotice::attach(&unsaved), nullptr) << "no stored record, nothing to watch";
    QWidget plain;
    EXPECT_EQ(StoredRecordNotice::attach(&plain), nullptr);
}
