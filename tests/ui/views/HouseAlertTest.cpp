// The application's alert: house buttons by role, the theme's symbol in the tint of the kind, and
// the answers a caller gets from the message box it is.
#include "AlertTitles.h"
#include "LayoutCheck.h"
#include "WidgetTestSupport.h"
#include "ui/AppFontScale.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"

#include <QGuiApplication>
#include <QTest>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace {

using Style = ModernActionButton::ActionStyle;

// Finds the label by the object name Qt gives the icon inside a message box. findChild returns
// null when no child has that name, and the callers use the result unchecked, so the box has to
// hold its icon label by then.
QLabel* iconLabel(const QMessageBox& box)
{
    return box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
}

// The colour drawn in the middle row of the icon that is furthest from transparent.
QColor drawnTint(const QLabel* label)
{
    // Works on straight ARGB32, so each pixel reads as its own colour and alpha. The loops below
    // go over the whole image, and the strict comparison keeps the first of several equally opaque
    // pixels: alphas 0, 120, 255, 255 give the third pixel's colour.
    const QImage image = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // An empty or fully transparent image leaves this start value, because no alpha there is
    // greater than 0.
    QColor strongest(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > strongest.alpha())
                strongest = image.pixelColor(x, y);
    return strongest;
}

// One kind of alert with what it should look like. `buttons` and `styles` run in parallel: entry i
// of one belongs to entry i of the other, so a button added to a case needs a style as well.
struct KindCase
{
    // Names the case in failure messages and also its picture, so it has to be unique among the
    // cases.
    const char* picture;
    QMessageBox::Icon icon;
    // Handed to the alert both as window title and as text.
    QString title;
    QString message;
    QList<std::pair<QString, QMessageBox::ButtonRole>> buttons;
    // The styles the buttons get, in the order they were added.
    QList<Style> styles;
    // The index of the default button; none: the box picks it (the filled one).
    int defaultButton = -1;
};

} // namespace

// Builds each case as a caller would, shows it, then compares the symbol, the style sheets and the
// button positions with the table. Styles are compared as whole style sheet strings, so a button
// counts as filled only when its sheet equals the one for Primary.
TEST(HouseAlertTest, EachKindShowsItsTintedSymbolAndTheHouseButtonsOfItsRoles)
{
    // The cases spell out how the fill is chosen. Without a default an accepting button is filled,
    // as "Umwandeln" over "Abbrechen"; with none to accept the rejecting one is, as "Schließen"
    // beside "Erneut versuchen". A default moves the fill: with index 1 of two accepting buttons
    // the first one drops to Secondary. A deleting button is red in each case that has one.
    const QList<KindCase> cases {
        { "alert-warning", QMessageBox::Warning, QStringLiteral("Kunde löschen?"),
            QStringLiteral("„Abo GmbH“ wird in den Papierkorb gelegt."),
            { { QStringLiteral("Löschen"), QMessageBox::DestructiveRole }, { QStringLiteral("Abbrechen"), QMessageBox::RejectRole } },
            { Style::Destructive, Style::Primary } },
        { "alert-question", QMessageBox::Question, QStringLiteral("Angebot in Rechnung umwandeln?"),
            QStringLiteral("Aus dem Angebot wird ein Rechnungsentwurf."),
            { { QStringLiteral("Umwandeln"), QMessageBox::AcceptRole }, { QStringLiteral("Abbrechen"), QMessageBox::RejectRole } },
            { Style::Primary, Style::Secondary } },
        { "alert-information", QMessageBox::Information, QStringLiteral("Papierkorb"),
            QStringLiteral("Der Papierkorb ist leer."), { { QStringLiteral("OK"), QMessageBox::RejectRole } },
            { Style::Primary } },
        { "alert-critical", QMessageBox::Critical, QStringLiteral("Sichern fehlgeschlagen"),
            QStringLiteral("Die Datei konnte nicht geschrieben werden."),
            { { QStringLiteral("Erneut versuchen"), QMessageBox::ActionRole }, { QStringLiteral("Schließen"), QMessageBox::RejectRole } },
            { Style::Secondary, Style::Primary } },
        { "alert-two-confirming", QMessageBox::Question, QStringLiteral("Rechnung ausstellen?"),
            QStringLiteral("Nach dem Ausstellen kann der Beleg nicht mehr bearbeitet werden."),
            { { QStringLiteral("Mit heutigem Datum ausstellen"), QMessageBox::AcceptRole },
                { QStringLiteral("Mit Datum 17.12.2026 ausstellen"), QMessageBox::AcceptRole },
                { QStringLiteral("Abbrechen"), QMessageBox::RejectRole } },
            { Style::Secondary, Style::Primary, Style::Secondary }, 1 },
        // A warning whose default is the way back fills that one: the filled button is Return's.
        { "alert-safe-default", QMessageBox::Warning, QStringLiteral("Steuerliche Kennung fehlt"),
            QStringLiteral("Für E-Rechnungen wird mindestens eine steuerliche Kennung benötigt."),
            { { QStringLiteral("Trotzdem fortfahren"), QMessageBox::AcceptRole },
                { QStringLiteral("Angaben ergänzen"), QMessageBox::RejectRole } },
            { Style::Secondary, Style::Primary }, 1 },
        { "alert-destructive-safe-default", QMessageBox::Warning, QStringLiteral("Ausgabe löschen?"),
            QStringLiteral("Die Ausgabe wird in den Papierkorb gelegt."),
            { { QStringLiteral("Löschen"), QMessageBox::DestructiveRole }, { QStringLiteral("Abbrechen"), QMessageBox::RejectRole } },
            { Style::Destructive, Style::Primary }, 1 },
        // A destructive default stands out in red; nothing else is filled.
        { "alert-destructive-default", QMessageBox::Warning, QStringLiteral("Papierkorb leeren?"),
            QStringLiteral("Alle Einträge werden endgültig gelöscht."),
            { { QStringLiteral("Endgültig löschen"), QMessageBox::DestructiveRole },
                { QStringLiteral("Abbrechen"), QMessageBox::RejectRole } },
            { Style::Destructive, Style::Secondary }, 0 },
    };
    for (const KindCase& c : cases) {
        // Puts the case's name into each failure below, since the same lines run for all the
        // cases.
        SCOPED_TRACE(c.picture);
        // With the title repeated as text the body already says it, so no headline has to be put
        // above the message.
        HouseAlert alert(c.icon, c.title, c.title);
        alert.setInformativeText(c.message);
        QList<QPushButton*> added;
        for (const auto& [title, role] : c.buttons)
            added << alert.addButton(title, role);
        // With -1 setDefaultButton is not called at all, which leaves the choice to the alert.
        if (c.defaultButton >= 0)
            alert.setDefaultButton(added[c.defaultButton]);
        // Positions mean something only once the window is laid out, so the checks wait until it
        // is visible.
        alert.show();
        // An ASSERT leaves the whole test function, so a case that fails here also ends the cases
        // after it.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return alert.isVisible(); }));
        // An empty result is the pass. TALLWICK_PNG_DIR has to expand to a string literal, because
        // QStringLiteral accepts nothing else.
        EXPECT_THAT(LayoutCheck::picture(&alert, QStringLiteral(TALLWICK_PNG_DIR), QString::fromLatin1(c.picture)),
            testing::IsEmpty());

        EXPECT_EQ(alert.icon(), c.icon);
        // rgb() leaves the alpha out, so the tint still matches when even the strongest pixel of a
        // thin symbol is not fully opaque.
        const QColor tint = drawnTint(iconLabel(alert));
        EXPECT_EQ(tint.rgb(), HouseAlert::tint(c.icon).rgb());
        // Compares in device independent units: at a pixel ratio of 2 a pixmap 80 pixels wide
        // counts as 40, so the check holds on any screen scaling.
        EXPECT_EQ(iconLabel(alert)->pixmap().deviceIndependentSize().toSize(),
            QSize(HouseAlert::symbolEdge, HouseAlert::symbolEdge));
        // buttons() also lists what the box added by itself, so this proves that no extra OK came
        // in. It has to stop the test, because the loop below indexes `styles` with the positions
        // of `added`.
        ASSERT_EQ(alert.buttons().size(), c.styles.size());
        for (qsizetype i = 0; i < added.size(); ++i)
            EXPECT_EQ(added[i]->styleSheet(), ModernActionButton::pushButtonStyleSheet(c.styles[i])) << added[i]->text().toStdString();
        // The cancelling button stands left of the filled confirming one, which stands rightmost,
        // whatever order the desktop prefers.
        for (QPushButton* filled : added) {
            // Only a filled accepting button has a fixed place. Where the fill lies on
            // "Abbrechen", as in the first case, no position is checked.
            if (alert.buttonRole(filled) != QMessageBox::AcceptRole
                || filled->styleSheet() != ModernActionButton::pushButtonStyleSheet(Style::Primary))
                continue;
            for (QPushButton* other : added) {
                // x() is relative to the parent, which the buttons of one box share, so the values
                // can be compared. With two accepting buttons the one that is not filled must
                // stand further left too.
                if (other != filled) {
                    EXPECT_LT(other->x(), filled->x()) << other->text().toStdString();
                }
            }
        }
    }
}

// The button an alert draws as its default: the filled one, else a default drawn red.
QAbstractButton* drawnDefault(const QMessageBox& alert)
{
    // The first filled button wins, even over a different defaultButton(), because the test is
    // about what the user sees.
    for (QAbstractButton* button : alert.buttons()) {
        if (button->styleSheet() == ModernActionButton::pushButtonStyleSheet(Style::Primary))
            return button;
    }
    // Reached only when nothing is filled. A red button counts only if it is also the default: a
    // red one beside it is just a deleting button. Anything else gives null, which the caller
    // treats as a failure.
    QAbstractButton* preset = alert.defaultButton();
    return preset && preset->styleSheet() == ModernActionButton::pushButtonStyleSheet(Style::Destructive) ? preset : nullptr;
}

// The alert with buttons of the given roles ("Knopf 1", ...), opened as the active window; `answered`
// learns the button that closed it.
bool openWithButtons(HouseAlert& alert, const QList<QMessageBox::ButtonRole>& roles, int preset,
    QList<QPushButton*>& added, QAbstractButton*& answered)
{
    // Buttons are appended to `added` in the order of `roles`, so `preset` indexes both lists. A
    // negative `preset` sets no default.
    for (qsizetype i = 0; i < roles.size(); ++i)
        added << alert.addButton(QStringLiteral("Knopf %1").arg(i + 1), roles[i]);
    if (preset >= 0)
        alert.setDefaultButton(added[preset]);
    // Connected before the alert opens, so no click is missed. The lambda holds a reference to the
    // caller's variable, which therefore has to stay in scope as long as a button may be clicked.
    QObject::connect(&alert, &QMessageBox::buttonClicked, [&answered](QAbstractButton* button) { answered = button; });
    // open() returns at once where exec() would block, so the test can go on to send its keys.
    alert.open();
    if (!QTest::qWaitForWindowExposed(&alert))
        return false;
    // QApplication::focusWidget() is null while no window is active, and the callers send their
    // keys to that widget. Hence the wait for activation after the one for exposure.
    alert.activateWindow();
    return QTest::qWaitForWindowActive(&alert);
}

// Every arrangement of button roles the alerts use, with each default a caller may choose: Return
// presses the button drawn as the default and nothing else, Escape the cancelling one.
TEST(HouseAlertTest, ReturnPressesTheButtonDrawnAsDefaultAndEscapeTheCancellingOne)
{
    using Role = QMessageBox::ButtonRole;
    // The seven roles that are combined below, singly and in ordered pairs.
    const QList<Role> roles { QMessageBox::AcceptRole, QMessageBox::RejectRole, QMessageBox::DestructiveRole,
        QMessageBox::ActionRole, QMessageBox::YesRole, QMessageBox::NoRole, QMessageBox::ApplyRole };
    // Seven single buttons, 7 × 7 ordered pairs and the four sets of three below make 60
    // arrangements. Pairs come in both orders and also with the same role twice, since the order
    // of adding may matter.
    QList<QList<Role>> arrangements;
    for (Role first : roles) {
        arrangements.append({ first });
        for (Role second : roles)
            arrangements.append({ first, second });
    }
    // Three buttons as the alerts have them: two ways forward and the way back, or a way aside.
    arrangements.append({ { QMessageBox::AcceptRole, QMessageBox::AcceptRole, QMessageBox::RejectRole },
        { QMessageBox::AcceptRole, QMessageBox::DestructiveRole, QMessageBox::RejectRole },
        { QMessageBox::ActionRole, QMessageBox::DestructiveRole, QMessageBox::RejectRole },
        { QMessageBox::YesRole, QMessageBox::NoRole, QMessageBox::RejectRole } });
    // Counts the runs that reached their end, so that a filter that skips too much cannot pass
    // unnoticed.
    int checked = 0;
    for (const QList<Role>& arrangement : arrangements) {
        // Every alert offers a way that deletes nothing.
        if (std::all_of(arrangement.begin(), arrangement.end(), [](Role role) { return role == QMessageBox::DestructiveRole; }))
            continue;
        // Starts at -1 for "no default set". Both sides of the comparison are signed, so -1 is
        // below the size and the loop runs.
        for (int preset = -1; preset < arrangement.size(); ++preset) {
            for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
                // Builds a trace such as "Return with default 1 over roles 0 1", where 0 is
                // AcceptRole and 1 is RejectRole in Qt's numbering.
                std::string name = key == Qt::Key_Return ? "Return" : "Escape";
                name += " with default " + std::to_string(preset) + " over roles";
                for (Role role : arrangement)
                    name += ' ' + std::to_string(int(role));
                SCOPED_TRACE(name);
                // A new alert for each key, because an answered alert is closed and cannot take
                // the second one.
                HouseAlert alert(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Frage"));
                QList<QPushButton*> added;
                QAbstractButton* answered = nullptr;
                ASSERT_TRUE(openWithButtons(alert, arrangement, preset, added, answered));
                // Read before the key is sent, so that it holds what stood out at the moment of
                // pressing.
                QAbstractButton* drawn = drawnDefault(alert);
                ASSERT_NE(drawn, nullptr) << "no button stands out as the default";
                // At most one rather than exactly one: a default drawn red leaves no button
                // filled.
                int filled = 0;
                for (QAbstractButton* button : alert.buttons())
                    filled += button->styleSheet() == ModernActionButton::pushButtonStyleSheet(Style::Primary) ? 1 : 0;
                EXPECT_LE(filled, 1);
                // Keys go to the focused widget as they would from a real keyboard, and to the
                // alert itself when nothing has the focus.
                QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &alert;
                QTest::keyClick(focus, key);
                TestSupport::deliverQueued();
                if (key == Qt::Key_Return) {
                    // Compares the button itself, not its text. A null `answered` means that
                    // Return pressed nothing, and the message then says so.
                    EXPECT_EQ(answered, drawn) << (answered ? answered->text().toStdString() : std::string("nothing"));
                } else {
                    // Escape has a fixed answer only if some button cancels, by RejectRole or
                    // NoRole. With Yes, No and Reject together either of the two is accepted.
                    const bool canCancel = std::any_of(arrangement.begin(), arrangement.end(),
                        [](Role role) { return role == QMessageBox::RejectRole || role == QMessageBox::NoRole; });
                    if (canCancel) {
                        ASSERT_NE(answered, nullptr);
                        const Role pressed = alert.buttonRole(answered);
                        EXPECT_TRUE(pressed == QMessageBox::RejectRole || pressed == QMessageBox::NoRole) << int(pressed);
                    } else if (answered) {
                        // Without a cancelling button Escape may do nothing or pick some other
                        // button, but it must not delete.
                        EXPECT_NE(alert.buttonRole(answered), QMessageBox::DestructiveRole);
                    }
                }
                // Escape may have left the alert open when no button cancels.
                alert.close();
                ++checked;
            }
        }
    }
    // Two of the 60 arrangements hold only deleting buttons and are skipped. The rest give 6 × 2 ×
    // 2 runs for one button, 48 × 3 × 2 for two and 4 × 4 × 2 for three: 24 + 288 + 32 = 344. The
    // bound lies a little below that.
    EXPECT_GT(checked, 300);
}

// Tab to another button of an alert makes it the one Return presses: it is then the one drawn so
// (filled, or red where it deletes), and no other button stays filled.
TEST(HouseAlertTest, TheFillFollowsTheButtonTabReachesAndReturnPressesIt)
{
    using Role = QMessageBox::ButtonRole;
    // Each arrangement ends with its RejectRole button, which the code below relies on: it takes
    // the last one as the default.
    const QList<QList<Role>> arrangements { { QMessageBox::AcceptRole, QMessageBox::RejectRole },
        { QMessageBox::DestructiveRole, QMessageBox::RejectRole },
        { QMessageBox::AcceptRole, QMessageBox::AcceptRole, QMessageBox::RejectRole },
        { QMessageBox::AcceptRole, QMessageBox::DestructiveRole, QMessageBox::RejectRole } };
    // Two buttons allow one Tab and three allow one or two, so there are 1 + 1 + 2 + 2 = 6 runs.
    // Those that land on the default again are not counted, hence the lower bound at the end.
    int checked = 0;
    for (const QList<Role>& arrangement : arrangements) {
        for (int tabs = 1; tabs < arrangement.size(); ++tabs) {
            SCOPED_TRACE(std::to_string(arrangement.size()) + " buttons, " + std::to_string(tabs) + " Tab");
            HouseAlert alert(QMessageBox::Warning, QStringLiteral("Frage"), QStringLiteral("Frage"));
            QList<QPushButton*> added;
            QAbstractButton* answered = nullptr;
            // The way back is the default, as the warnings have it.
            ASSERT_TRUE(openWithButtons(alert, arrangement, int(arrangement.size()) - 1, added, answered));
            // The focus widget is looked up anew for each Tab, since the previous one moved it.
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Null if the focus is nowhere or on something other than a button, such as a label;
            // the assertion then stops the test before the pointer is used.
            auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            ASSERT_NE(focused, nullptr);
            // On the default button there is nothing to tell apart: it was filled before the first
            // Tab.
            if (focused == added.last())
                continue; // round the buttons once more
            ++checked;
            // Taken from the role and not from the style sheet, so the expected look does not
            // depend on the one being checked.
            const bool red = alert.buttonRole(focused) == QMessageBox::DestructiveRole;
            // Checks both directions at once: the focused button must be filled and the others
            // must not. With DestructiveRole focused the expected value is false for each button,
            // and the red style is checked after the loop.
            for (QAbstractButton* button : alert.buttons()) {
                const bool filled = button->styleSheet() == ModernActionButton::pushButtonStyleSheet(Style::Primary);
                EXPECT_EQ(filled, button == focused && !red) << button->text().toStdString();
            }
            if (red)
                EXPECT_EQ(focused->styleSheet(), ModernActionButton::pushButtonStyleSheet(Style::Destructive));
            QTest::keyClick(focused, Qt::Key_Return);
            TestSupport::deliverQueued();
            // The default set at opening was the last button, so a Return that still went there
            // would show up here.
            EXPECT_EQ(answered, focused) << (answered ? answered->text().toStdString() : std::string("nothing"));
            alert.close();
        }
    }
    // Each other button of each arrangement.
    EXPECT_GE(checked, 4);
}

// First an alert nobody gave buttons, then one used through the plain QMessageBox interface, to
// show that the house styling leaves default, answer and closing as a caller knows them.
TEST(HouseAlertTest, AnAlertWithoutButtonsGetsOneStyledOKAndAnswersAsAMessageBox)
{
    HouseAlert bare(QMessageBox::Warning, QStringLiteral("Fehler"), QStringLiteral("Fehler"));
    bare.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bare.isVisible(); }));
    // No button was added by the test, so the one found comes from the box. The check stops the
    // test because first() must not be called on an empty list.
    ASSERT_EQ(bare.buttons().size(), 1);
    EXPECT_EQ(bare.standardButton(bare.buttons().first()), QMessageBox::Ok);
    EXPECT_EQ(bare.buttons().first()->styleSheet(), ModernActionButton::pushButtonStyleSheet(Style::Primary));
    bare.close();

    // The safe button stays the default and the answer to Escape; the caller learns which one closed it.
    HouseAlert alert;
    // Icon and text come through setters here, after the default constructor, so the tint has to
    // follow them and not just the constructor's arguments.
    alert.setIcon(QMessageBox::Warning);
    alert.setText(QStringLiteral("Ausgabe löschen?"));
    QPushButton* remove = alert.addButton(QStringLiteral("Löschen"), QMessageBox::DestructiveRole);
    QPushButton* keep = alert.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    // Both are set explicitly, so the deleting button, though added first, is neither the default
    // nor the answer to Escape.
    alert.setDefaultButton(keep);
    alert.setEscapeButton(keep);
    QAbstractButton* answered = nullptr;
    QObject::connect(&alert, &QMessageBox::buttonClicked, [&](QAbstractButton* button) { answered = button; });
    alert.open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return alert.isVisible(); }));
    // Showing the alert must not replace the default the caller chose.
    EXPECT_EQ(alert.defaultButton(), keep);
    // Compared with the design token itself, unlike the table test, which asks HouseAlert::tint
    // and would follow a change there.
    EXPECT_EQ(drawnTint(iconLabel(alert)).rgb(), DesignTokens::orange().rgb());
    // click() emits its signals before it returns, so the answer and the closed window can be
    // checked at once.
    remove->click();
    EXPECT_EQ(answered, remove);
    EXPECT_EQ(alert.clickedButton(), remove);
    EXPECT_FALSE(alert.isVisible());
}

TEST(HouseAlertTest, TheTitleBarNamesTheApplicationWhereTheBodySaysTheTitle)
{
    // The desktop cuts a title too wide for its window in the middle ("Ungesicherte Änder… erwerfen?").
    for (const QString& title : { QStringLiteral("Ungesicherte Änderungen verwerfen?"),
             QStringLiteral("Quorvel trotz ungesicherter Änderungen beenden?"), QStringLiteral("Fehler") }) {
        // headed() returns a pointer, and there is no parent here to own the alert.
        HouseAlert* alert = HouseAlert::headed(QMessageBox::Warning, title, QStringLiteral("Kurz."), nullptr);
        // close() then disposes of the alert, so the pointer must not be used after the end of the
        // loop body.
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        alert->show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return alert->isVisible(); }));
        EXPECT_EQ(alert->windowTitle(), QGuiApplication::applicationDisplayName());
        EXPECT_EQ(alert->text(), title) << "the body says the title in full";
        // A short body such as "Kurz." would allow a narrow window, so the width has to come from
        // the title bar's text.
        EXPECT_GE(alert->width(), HouseAlert::titleFitWidth(alert->windowTitle(), alert->font())) << title.toStdString();
        // A height below the minimum hint would cut the wrapped headline.
        EXPECT_GE(alert->height(), alert->minimumSizeHint().height()) << title.toStdString();
        // The length of the title keeps the names apart: 34, 47 and 6 characters here. Two titles
        // of equal length would share one name.
        EXPECT_THAT(LayoutCheck::picture(alert, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("alert-title-") + QString::number(title.size())),
            testing::IsEmpty());
        alert->close();
    }
}

namespace {

// What a caller passes in (title, text, informative text) and what the shown alert must say
// instead. Empty strings are valid on both sides.
struct TitleCase
{
    // Appears only in failure messages; the pictures are numbered instead.
    const char* name;
    QString title;
    QString text;
    // Set after construction, so the alert cannot yet know it when the constructor runs.
    QString informative;
    // The body once shown: the headline and the quieter text below it.
    QString headline;
    // The whole informative text once shown. When the title moves up, the old text and the old
    // informative text are joined here with an empty line between them.
    QString below;
};

} // namespace

// Shows each case at two font factors and reads the body back through QMessageBox's own getters.
TEST(HouseAlertTest, EveryTitleTheBodyDoesNotSayBecomesItsHeadline)
{
    const QString application = QGuiApplication::applicationDisplayName();
    // In the third case the title becomes the headline and "Quorvel ist aktuell." moves down in
    // front of the version. In the fourth the title already stands below, so the body stays as it
    // was. A title that is the application's name adds no headline, as the title bar says it
    // anyway.
    const TitleCase cases[] = {
        { "title over a lone message", QStringLiteral("Speichern nicht möglich"), QStringLiteral("• Kunde fehlt"), {},
            QStringLiteral("Speichern nicht möglich"), QStringLiteral("• Kunde fehlt") },
        { "short name over a message", QStringLiteral("Fehler"), QStringLiteral("Die Datei ist leer."), {},
            QStringLiteral("Fehler"), QStringLiteral("Die Datei ist leer.") },
        { "title over headline and explanation", QStringLiteral("Nach Updates suchen"),
            QStringLiteral("Quorvel ist aktuell."), QStringLiteral("Version 1.2 ist die neueste."),
            QStringLiteral("Nach Updates suchen"), QStringLiteral("Quorvel ist aktuell.\n\nVersion 1.2 ist die neueste.") },
        { "title said below the headline", QStringLiteral("Position löschen?"), QStringLiteral("Wirklich?"),
            QStringLiteral("Position löschen?"), QStringLiteral("Wirklich?"), QStringLiteral("Position löschen?") },
        { "title with an empty body", QStringLiteral("Ungesicherte Änderungen verwerfen?"), {}, {},
            QStringLiteral("Ungesicherte Änderungen verwerfen?"), {} },
        { "application's name as title", application, QStringLiteral("Quorvel 1.2"), {},
            QStringLiteral("Quorvel 1.2"), {} },
        { "no title", {}, QStringLiteral("Gespeichert."), {}, QStringLiteral("Gespeichert."), {} },
    };
    for (const double factor : { 1.0, 1.3 }) {
        // The factor is shared by the whole process, so it is set before the alert is built and
        // put back to 1.0 after the loops.
        AppFontScale::shared().setFactor(factor);
        int index = 0;
        for (const TitleCase& entry : cases) {
            SCOPED_TRACE(std::string(entry.name) + " at " + std::to_string(factor));
            HouseAlert alert(QMessageBox::Warning, entry.title, entry.text);
            alert.setInformativeText(entry.informative);
            alert.show();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return alert.isVisible(); }));
            // Holds for an empty title too: the title bar then still carries the application's
            // name.
            EXPECT_EQ(alert.windowTitle(), application);
            EXPECT_EQ(alert.text(), entry.headline);
            EXPECT_EQ(alert.informativeText(), entry.below);
            EXPECT_EQ(AlertTitles::fault(alert), QString());
            EXPECT_GE(alert.width(), HouseAlert::titleFitWidth(alert.windowTitle(), alert.font()));
            // The index starts again at 0 for each factor, and the suffix keeps the two rounds
            // apart: "alert-headline-2" and "alert-headline-2-largest".
            EXPECT_THAT(LayoutCheck::picture(&alert, QStringLiteral(TALLWICK_PNG_DIR),
                            QStringLiteral("alert-headline-%1%2").arg(index++).arg(factor > 1 ? QStringLiteral("-largest") : QString())),
                testing::IsEmpty());
            alert.close();
        }
    }
    AppFontScale::shared().setFactor(1.0);
}

TEST(HouseAlertTest, TheWatchOfTheTestsFindsALongTitleBarAndATitleTheBodyDoesNotSay)
{
    // Every widget test fails on such an alert once it shows; here they are asked without showing.
    QMessageBox longTitle(QMessageBox::Warning, QStringLiteral("Speichern nicht möglich"), QStringLiteral("Speichern nicht möglich"));
    // The title has 23 characters, and " — Quorvel" brings the title bar to 33, which is over the
    // limit. The limit is thus on the whole bar: the title alone would pass.
    EXPECT_THAT(AlertTitles::fault(longTitle).toStdString(), testing::HasSubstr("more than 24"));
    // "Fehler — Quorvel" has only 16 characters, so the length is fine and the complaint is about
    // the body.
    QMessageBox unsaid(QMessageBox::Warning, QStringLiteral("Fehler"), QStringLiteral("Die Datei ist leer."));
    EXPECT_THAT(AlertTitles::fault(unsaid).toStdString(), testing::HasSubstr("does not say the title"));
    QMessageBox said(QMessageBox::Warning, QStringLiteral("Fehler"), QStringLiteral("Fehler"));
    EXPECT_EQ(AlertTitles::fault(said), QString());
    // The application's name is appended to a title, stands alone for an empty one, and is not
    // doubled when it is the title itself.
    EXPECT_EQ(AlertTitles::titleBar(QStringLiteral("Fehler")), QStringLiteral("Fehler \u2014 Quorvel"));
    EXPECT_EQ(AlertTitles::titleBar(QString()), QStringLiteral("Quorvel"));
    EXPECT_EQ(AlertTitles::titleBar(QGuiApplication::applicationDisplayName()), QStringLiteral("Quorvel"));

    // A question that asks for a text: its headline in bold over its message, as an alert's.
    QInputDialog raw;
    raw.setWindowTitle(QStringLiteral("Anhang umbenennen"));
    raw.setLabelText(QStringLiteral("Der neue Name des Anhangs."));
    // The same limit for an input dialog: 17 characters and the 10 of " — Quorvel" make 27.
    EXPECT_THAT(AlertTitles::fault(raw).toStdString(), testing::HasSubstr("more than 24"));
    QInputDialog headed;
    HouseAlert::headPrompt(headed, QStringLiteral("Anhang umbenennen"), QStringLiteral("Der neue Name des „Anhangs“."));
    EXPECT_EQ(AlertTitles::fault(headed), QString());
    EXPECT_EQ(headed.windowTitle(), QGuiApplication::applicationDisplayName());
    // The label becomes rich text, the headline in bold with a line break after it. The curly
    // quotes of the message come through unchanged.
    EXPECT_EQ(headed.labelText(), QStringLiteral("<b>Anhang umbenennen</b><br>Der neue Name des „Anhangs“."));
}
