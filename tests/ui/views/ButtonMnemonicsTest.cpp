// The letters of a dialog's buttons: while Alt is held each button shows one of its own, a word's
// first letter where one is free, the letters the string tables mark and those of the window's
// other controls stay, and Alt with the letter presses the button.
#include "LayoutCheck.h"
#include "WidgetTestSupport.h"

#include "ui/views/ButtonMnemonics.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SheetDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

struct ChoiceCase
{
    const char* name;
    QStringList texts;
    QStringList taken;
    QStringList expected;
};

QStringList markedAt(const QStringList& texts, const QList<qsizetype>& at)
{
    QStringList marked;
    for (qsizetype i = 0; i < texts.size(); ++i)
        marked << (at[i] < 0 ? texts[i] : QString(texts[i]).insert(at[i], QLatin1Char('&')));
    return marked;
}

TEST(ButtonMnemonicsTest, EachTextTakesAFreeLetterWordStartsFirst)
{
    const QList<ChoiceCase> cases = {
        { "word starts", { u"Abbrechen"_qs, u"Änderungen verwerfen"_qs, u"Weiter bearbeiten"_qs }, {},
            { u"&Abbrechen"_qs, u"&Änderungen verwerfen"_qs, u"&Weiter bearbeiten"_qs } },
        { "a later word's start", { u"Sichern"_qs, u"Sichern unter"_qs }, {}, { u"&Sichern"_qs, u"Sichern &unter"_qs } },
        { "taken letters are passed over", { u"Sichern"_qs }, { u"s"_qs }, { u"S&ichern"_qs } },
        // "Art" has no letter left but the "a" of "Abbrechen": that one takes another of its own.
        { "an earlier text moves aside",
            { u"Abbrechen"_qs, u"Bereits bezahlt"_qs, u"Rabatt"_qs, u"Tarif"_qs, u"Art"_qs }, {},
            { u"A&bbrechen"_qs, u"B&ereits bezahlt"_qs, u"&Rabatt"_qs, u"&Tarif"_qs, u"&Art"_qs } },
        { "no letter left", { u"Ab"_qs, u"Ba"_qs, u"Ab"_qs }, {}, { u"&Ab"_qs, u"&Ba"_qs, u"Ab"_qs } },
        { "a literal ampersand", { u"AGB && Datenschutz"_qs }, { u"a"_qs }, { u"AGB && &Datenschutz"_qs } },
    };
    for (const ChoiceCase& c : cases) {
        QSet<QChar> taken;
        for (const QString& letter : c.taken)
            taken.insert(letter.at(0));
        EXPECT_EQ(markedAt(c.texts, ButtonMnemonics::LetterChoice::choose(c.texts, taken)), c.expected) << c.name;
    }
}

TEST(ButtonMnemonicsTest, AltHeldInADialogMarksItsButtonsAndTheLetterPressesThem)
{
    ButtonMnemonics::install(*qApp);
    QWidget host;
    host.show();
    SheetDialog sheet(&host);
    auto* column = new QVBoxLayout(&sheet);
    // The field's label marks "n", the check box "b", the string table "&Verwerfen".
    auto* label = new QLabel(u"&Name"_qs);
    auto* field = new QLineEdit;
    label->setBuddy(field);
    auto* check = new QCheckBox(u"&Bestätigen"_qs);
    auto* discard = new QPushButton(u"&Verwerfen"_qs);
    // A clash the texts brought along: the later button takes another letter.
    auto* again = new QPushButton(u"&Verwerfen und schließen"_qs);
    auto* keep = new QPushButton(u"Bearbeiten"_qs);
    auto* choose = new ModernActionButton(u"Kunde auswählen"_qs, u"person"_qs, ModernActionButton::ActionStyle::Secondary);
    // A painted title with an "&" of its own draws it as written.
    auto* export_ = new ModernActionButton(u"Erstellen & exportieren"_qs, u"doc"_qs, ModernActionButton::ActionStyle::Primary);
    auto* save = new QPushButton(u"Sichern"_qs);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    for (QWidget* widget : QList<QWidget*> { label, field, check, discard, again, keep, choose, export_, save })
        column->addWidget(widget);
    sheet.present();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    field->setFocus();
    EXPECT_EQ(keep->text(), u"Bearbeiten"_qs) << "no letters before Alt";
    EXPECT_THAT(LayoutCheck::drawnTexts(export_), testing::ElementsAre(u"Erstellen & exportieren"_qs));
    // The "&" is no letter: Alt+Space (Qt's mnemonic of "& e") presses nothing.
    QSignalSpy exported(export_, &QAbstractButton::clicked);
    QTest::keyClick(field, Qt::Key_Space, Qt::AltModifier);
    TestSupport::deliverQueued();
    EXPECT_EQ(exported.count(), 0);
    QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(discard->text(), u"&Verwerfen"_qs);
    EXPECT_EQ(again->text(), u"Verwerfen &und schließen"_qs);
    EXPECT_EQ(keep->text(), u"B&earbeiten"_qs);
    // A painted button keeps its title; its letter is set beside it and drawn underlined.
    EXPECT_EQ(choose->text(), u"Kunde auswählen"_qs);
    EXPECT_EQ(ButtonMnemonics::letter(*choose), QChar(u'k'));
    EXPECT_EQ(ButtonMnemonics::drawnTitle(*choose), u"&Kunde auswählen"_qs);
    EXPECT_EQ(export_->text(), u"Erstellen & exportieren"_qs);
    // The underlined letter is drawn as a piece of its own; together the pieces read as written.
    EXPECT_EQ(LayoutCheck::drawnTexts(export_).join(QString()), u"Erstellen & exportieren"_qs);
    ASSERT_TRUE(ButtonMnemonics::letter(*export_).has_value());
    EXPECT_TRUE(ButtonMnemonics::letter(*export_)->isLetter());
    // A button with a shortcut of its own keeps it and its text.
    EXPECT_EQ(save->text(), u"Sichern"_qs);
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The marked letter takes no room of its own: the button is as wide as its text.
    EXPECT_EQ(choose->sizeHint(), ModernActionButton::faceSize(u"Kunde auswählen"_qs, u"person"_qs, choose->font()));

    QSignalSpy pressed(choose, &QAbstractButton::clicked);
    QTest::keyClick(field, Qt::Key_K, Qt::AltModifier);
    EXPECT_TRUE(pressed.count() == 1 || pressed.wait());
    // Let go, the texts read as before; those the string tables mark keep their letter.
    QTest::keyRelease(field, Qt::Key_Alt);
    TestSupport::deliverQueued();
    EXPECT_EQ(keep->text(), u"Bearbeiten"_qs);
    EXPECT_EQ(choose->text(), u"Kunde auswählen"_qs);
    EXPECT_EQ(ButtonMnemonics::letter(*choose), std::nullopt);
    EXPECT_EQ(again->text(), u"&Verwerfen und schließen"_qs);
    EXPECT_EQ(discard->text(), u"&Verwerfen"_qs);
}

} // namespace
