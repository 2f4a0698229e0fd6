// The country picker, the status badge, the text-size picker and the icons of the icon table.
#include "MenuPicture.h"
#include "UmlautDots.h"
#include "WidgetTestSupport.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "ui/views/CountryPickerField.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/StatusBadge.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/TextSizePicker.h"

#include <gmock/gmock.h>

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unicode/locid.h>

namespace {

// Drives the small shared controls through the signals, clicks and menus a user would cause, then
// checks both the stored value and the pixels drawn. Country tests run on a fixture that fixes the
// interface language and the ICU locale, since they compare German names and their order. Menu
// tests pop a menu up, wait until it is visible and only then grab its picture. Text size and
// interface language are process-wide, so the picker fixtures and the umlaut test set them back at
// their end. Pictures for viewing by eye are saved through this path helper.
QString sharedViewPngPath(const char* name)
{
    // The path is built from the executable's directory, so the pictures land in the same place
    // whatever the working directory is. applicationDirPath() needs the application object to
    // exist, so this may run only inside a test, not in a static initialiser.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

// Expected texts such as "Deutschland" and the order of the entries depend on the language, so
// each country test starts from the same German setup instead of the machine's own locale.
class CountryPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        // ICU functions do nothing when handed a status that already holds a failure, so it must
        // start as U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("de_DE"), status);
    }
    void TearDown() override { LocalizedStrings::setInterfaceLanguage(QString()); }

    // Looks an entry up by its tag, not by its visible text. findData() gives -1 for a missing
    // tag, which the tests use as proof that an entry is absent.
    static int indexOf(const QComboBox* menu, const QString& tag)
    {
        return menu->findData(tag);
    }
};

// With a recognised code the menu holds neither the "?" entry for unrecognised text nor an empty
// one, and the hint stays hidden.
TEST_F(CountryPickerTest, ACodeSelectsItsCountryWithoutExtraEntries)
{
    CountryPickerField field(QStringLiteral("Land"), QStringLiteral("DE"), QStringLiteral("DE"));
    EXPECT_EQ(field.menu()->currentData().toString(), QStringLiteral("DE"));
    EXPECT_EQ(field.menu()->currentText(), CountryPickerField::flag(QStringLiteral("DE")) + QStringLiteral(" Deutschland"));
    EXPECT_EQ(indexOf(field.menu(), QStringLiteral("?")), -1);
    EXPECT_EQ(indexOf(field.menu(), QString()), -1) << "no empty entry without a none label";
    EXPECT_TRUE(field.hint()->isHidden());
}

TEST_F(CountryPickerTest, AKnownNameSelectsItsCountryAndOnlyAPickRewritesIt)
{
    auto* field = new CountryPickerField(QStringLiteral("Land"), QStringLiteral("deutschland"), QStringLiteral("DE"));
    ControlWindow window(field);
    QSignalSpy changes(field, &CountryPickerField::countryChanged);
    EXPECT_EQ(field->menu()->currentData().toString(), QStringLiteral("DE"));
    // The lower-case name is matched to DE for display only. country() still returns the text as
    // it was stored, so merely opening a form does not change its data.
    EXPECT_EQ(field->country(), QStringLiteral("deutschland"));
    const int germany = indexOf(field->menu(), QStringLiteral("DE"));
    field->menu()->setCurrentIndex(germany);
    // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the test
    // emits it by hand. Germany was already the current entry, which shows that picking the shown
    // country again still replaces "deutschland" with "DE".
    Q_EMIT field->menu()->activated(germany);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(field->country(), QStringLiteral("DE"));
}

TEST_F(CountryPickerTest, AnUnknownTextStaysStoredIsOfferedAndExplained)
{
    CountryPickerField field(QStringLiteral("Land"), QStringLiteral("  Insel Nirgendwo "), QStringLiteral("DE"));
    QSignalSpy changes(&field, &CountryPickerField::countryChanged);
    EXPECT_EQ(field.menu()->itemData(0).toString(), QStringLiteral("?"));
    EXPECT_EQ(field.menu()->currentIndex(), 0);
    // The entry and the hint quote the text without its outer spaces, while country() further down
    // still returns it with them.
    EXPECT_EQ(field.menu()->itemText(0), QStringLiteral("„Insel Nirgendwo“ (nicht erkannt)"));
    EXPECT_FALSE(field.hint()->isHidden());
    EXPECT_TRUE(field.hint()->text().startsWith(QStringLiteral("„Insel Nirgendwo“ ist kein bekanntes Land.")));
    // Picking the "?" entry is no choice of a country: no signal goes out and the stored text
    // stays untouched, spaces included.
    Q_EMIT field.menu()->activated(0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(field.country(), QStringLiteral("  Insel Nirgendwo "));
    // The index is looked up while the "?" entry still occupies row 0. Once the pick is handled
    // that entry is gone, so an index taken before must not be used after it.
    const int france = indexOf(field.menu(), QStringLiteral("FR"));
    Q_EMIT field.menu()->activated(france);
    EXPECT_EQ(field.country(), QStringLiteral("FR"));
    EXPECT_TRUE(field.hint()->isHidden());
    EXPECT_EQ(indexOf(field.menu(), QStringLiteral("?")), -1);
}

TEST_F(CountryPickerTest, AFormShowingItsValuesAgainKeepsThePickAndANewCountryIsShown)
{
    CountryPickerField field(QStringLiteral("Land"), QStringLiteral("DE"), QStringLiteral("DE"));
    // The count is the yardstick for the two later checks: neither showing the same country again
    // nor passing through an unrecognised text may leave an extra row behind.
    const int entries = field.menu()->count();
    Q_EMIT field.menu()->activated(indexOf(field.menu(), QStringLiteral("FR")));
    field.menu()->setCurrentIndex(indexOf(field.menu(), QStringLiteral("FR")));
    // Stands for a form that writes its values back into its fields after the pick. The same code
    // arriving again must keep France selected and add nothing.
    field.setCountry(QStringLiteral("FR"));
    EXPECT_EQ(field.menu()->currentData().toString(), QStringLiteral("FR"));
    EXPECT_EQ(field.menu()->count(), entries);

    field.setCountry(QStringLiteral("Insel Nirgendwo"));
    EXPECT_EQ(field.menu()->currentData().toString(), QStringLiteral("?"));
    EXPECT_FALSE(field.hint()->isHidden());
    field.setCountry(QStringLiteral("DE"));
    EXPECT_EQ(field.menu()->currentData().toString(), QStringLiteral("DE"));
    EXPECT_EQ(field.menu()->count(), entries) << "the unrecognised entry goes with its text";
    EXPECT_TRUE(field.hint()->isHidden());
}

TEST_F(CountryPickerTest, AnEmptyFieldShowsThePlaceholderAndANoneLabelWritesEmpty)
{
    // Text made only of spaces counts as empty: it gives the placeholder in row 0 and no hint,
    // unlike "Insel Nirgendwo", which gives a "?" entry and an explanation.
    CountryPickerField empty(QStringLiteral("Land"), QStringLiteral("   "), QStringLiteral("DE"));
    EXPECT_EQ(empty.menu()->currentIndex(), 0);
    EXPECT_EQ(empty.menu()->currentText(), QStringLiteral("Land auswählen"));
    EXPECT_TRUE(empty.hint()->isHidden());
    Q_EMIT empty.menu()->activated(indexOf(empty.menu(), QStringLiteral("AT")));
    EXPECT_EQ(empty.country(), QStringLiteral("AT"));

    // The fourth argument is the none label. It takes row 0 although a country is set, and picking
    // it clears the stored country.
    CountryPickerField optional(QStringLiteral("Land"), QStringLiteral("NL"), QStringLiteral("DE"), QStringLiteral("Kein Land"));
    EXPECT_EQ(optional.menu()->itemText(0), QStringLiteral("Kein Land"));
    Q_EMIT optional.menu()->activated(0);
    EXPECT_EQ(optional.country(), QString());
}

TEST_F(CountryPickerTest, TheHomeCountryAndItsNeighboursComeFirstThenADividerAndTheRest)
{
    const auto entries = CountryPickerField::entries(QStringLiteral("AT"), QStringLiteral("AT"), std::nullopt);
    QStringList head;
    int divider = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].isDivider) {
            divider = i;
            break;
        }
        head.append(entries[i].tag);
    }
    // Twelve is Austria itself, its eight land neighbours, and FR, LU and NL, which do not border
    // on it. The assertion also protects the code below: without a divider, head would hold the
    // whole list and the test would stop here, before divider + 1 is used as an index.
    ASSERT_EQ(head.size(), 12);
    EXPECT_EQ(head.front(), QStringLiteral("AT"));
    QStringList neighbours = head.mid(1);
    QStringList expected { "DE", "CH", "FR", "LU", "NL", "IT", "LI", "SI", "HU", "SK", "CZ" };
    // Both lists are sorted so that this comparison is about membership alone. A country suggested
    // twice would make it fail too. The order by name is checked separately through head[1].
    std::sort(neighbours.begin(), neighbours.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(neighbours, expected);
    EXPECT_EQ(head[1], QStringLiteral("DE")) << "by German names: Deutschland first";
    EXPECT_EQ(entries[divider + 1].tag, QStringLiteral("AF")) << "then every other country by name";

    const auto far = CountryPickerField::entries(QStringLiteral("JP"), QStringLiteral("JP"), std::nullopt);
    // The index of the first divider equals the number of suggested entries, here 1 + 6 = 7.
    int suggested = 0;
    while (!far[suggested].isDivider)
        ++suggested;
    EXPECT_EQ(suggested, 7) << "a home without neighbours: itself and the six company countries";
}

// Walks the entries behind the divider once and checks the letter groups that become submenus:
// each entry has one, a group is never resumed, and each name fits its group's letters.
TEST_F(CountryPickerTest, TheOtherCountriesOpenFromSubmenusOfTheirInitialLetters)
{
    const auto entries = CountryPickerField::entries(QStringLiteral("DE"), QStringLiteral("DE"), std::nullopt);
    int divider = 0;
    while (!entries[divider].isDivider)
        ++divider;
    for (int i = 0; i < divider; ++i)
        EXPECT_TRUE(entries[i].group.isEmpty()) << "suggested countries stay in the menu itself";
    // The rest keeps its order by name; each letter group is one run of at most groupSize countries,
    // unless one letter alone has more, and holds only names of its letters.
    QStringList titles;
    QHash<QString, int> sizes;
    for (int i = divider + 1; i < entries.size(); ++i) {
        const CountryPickerField::Entry& entry = entries[i];
        ASSERT_FALSE(entry.group.isEmpty()) << entry.tag.toStdString();
        // A title that differs from the last one starts a new run. If it is already in the list,
        // its group was interrupted by another, and the menu would need two submenus of the same
        // name.
        if (titles.isEmpty() || titles.last() != entry.group) {
            ASSERT_FALSE(titles.contains(entry.group)) << entry.group.toStdString() << " comes back after another group";
            titles << entry.group;
        }
        ++sizes[entry.group];
        // The title is a flag, a space and the name, so section() from field 1 on keeps the whole
        // name, also one of several words. Form D splits an umlaut into base letter and mark:
        // "Ägypten" then starts with a plain A, whereas the composed Ä would sort behind Z and
        // fall outside every range.
        const QString name = entry.title.section(QLatin1Char(' '), 1).normalized(QString::NormalizationForm_D);
        const QChar initial = name.front().toUpper();
        // The first and last characters of a group's title are its range of letters. A title of
        // one letter has the same character at both ends, so the name must then start with exactly
        // that letter.
        EXPECT_GE(initial, entry.group.front()) << entry.title.toStdString() << " in " << entry.group.toStdString();
        EXPECT_LE(initial, entry.group.back()) << entry.title.toStdString() << " in " << entry.group.toStdString();
    }
    EXPECT_EQ(titles.front().front(), QLatin1Char('A'));
    EXPECT_EQ(titles.back().back(), QLatin1Char('Z'));
    EXPECT_GE(titles.size(), 6);
    EXPECT_LE(titles.size(), 16);
    // Only a title of a single letter may exceed groupSize, because such a group cannot be split
    // further by initial.
    for (auto size = sizes.cbegin(); size != sizes.cend(); ++size)
        EXPECT_TRUE(size.value() <= CountryPickerField::groupSize || size.key().size() == 1) << size.key().toStdString();
}

TEST_F(CountryPickerTest, ItsMenuIsShortAndAPickFromASubmenuWritesTheCode)
{
    auto* field = new CountryPickerField(QStringLiteral("Land"), QStringLiteral("DE"), QStringLiteral("DE"));
    ControlWindow window(field, 420);
    window.window.move(40, 40);
    QSignalSpy changes(field, &CountryPickerField::countryChanged);
    // menu() is handed out as a plain combo box. The cast reaches the popup menu of the picker's
    // own class and gives null if the field were built on another kind of box.
    auto* box = qobject_cast<MenuPickerBox*>(field->menu());
    ASSERT_NE(box, nullptr);
    box->showPopup();
    QMenu* menu = box->popupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([menu] { return menu->isVisible(); }));
    MenuPicture::placeAt(menu, box->mapToGlobal(QPoint(0, box->height())));
    QList<QMenu*> submenus;
    int rows = 0;
    // A separator is a QAction as well, so the divider counts as one of the rows.
    for (QAction* action : menu->actions()) {
        ++rows;
        if (action->menu())
            submenus << action->menu();
    }
    EXPECT_LE(rows, 30) << "the suggested countries, a divider and the letter groups";
    ASSERT_FALSE(submenus.isEmpty());
    EXPECT_TRUE(menu->actions().at(0)->isChecked()) << "Germany is the choice and comes first";
    EXPECT_THAT(MenuPicture::markFaults(menu), testing::IsEmpty());
    EXPECT_TRUE(MenuPicture::of(&window.window, { menu }).save(sharedViewPngPath("country-picker-menu.png")));

    // The submenu is found by the text of its row and not by its letters, so the test does not
    // depend on how the initials are grouped.
    const auto japan = std::find_if(submenus.cbegin(), submenus.cend(), [](QMenu* submenu) {
        const QList<QAction*> actions = submenu->actions();
        return std::any_of(actions.cbegin(), actions.cend(),
            [](QAction* a) { return a->text() == CountryPickerField::rowTitle(QStringLiteral("JP")); });
    });
    ASSERT_NE(japan, submenus.cend());
    ASSERT_TRUE(MenuPicture::openSubmenu(menu, *japan));
    EXPECT_TRUE(MenuPicture::of(&window.window, { menu, *japan }).save(sharedViewPngPath("country-picker-submenu.png")));
    // trigger() has the effect of a click on the row. Exactly one change must come of it, which
    // the count below checks.
    for (QAction* action : (*japan)->actions()) {
        if (action->text() == CountryPickerField::rowTitle(QStringLiteral("JP")))
            action->trigger();
    }
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(field->country(), QStringLiteral("JP"));
    menu->close();

    // Opened again, the group that holds the choice is marked and the choice ticked inside it.
    box->showPopup();
    // The popup is asked for anew after showPopup(), so the checks look at the menu now open and
    // not at the pointer kept from the first time.
    QMenu* again = box->popupMenu();
    ASSERT_NE(again, nullptr);
    QMenu* holding = nullptr;
    // A bold title is the mark of the group that holds the current choice. Without it a reader
    // would have to open the submenus one by one to find the tick.
    for (QAction* action : again->actions()) {
        if (action->menu() && action->font().bold())
            holding = action->menu();
    }
    ASSERT_NE(holding, nullptr);
    const QList<QAction*> inside = holding->actions();
    EXPECT_TRUE(std::any_of(inside.cbegin(), inside.cend(), [](QAction* a) {
        return a->isChecked() && a->text() == CountryPickerField::rowTitle(QStringLiteral("JP"));
    }));
    again->close();
}

TEST_F(CountryPickerTest, FlagsShiftEveryScalarAndRowTitlesUpperCaseFirst)
{
    // Each letter is moved up by the same distance: D is U+0044 and becomes U+1F1E9, a shift of
    // 0x1F1A5, and E becomes U+1F1EA. A small d is U+0064 and lands on U+1F209, which is no flag
    // letter, so rowTitle() has to upper-case the code first. U+10FFFF would become 0x12F1A4,
    // beyond the last code point.
    EXPECT_EQ(CountryPickerField::flag(QStringLiteral("DE")), QString::fromUtf8("\U0001F1E9\U0001F1EA"));
    EXPECT_NE(CountryPickerField::flag(QStringLiteral("de")), CountryPickerField::flag(QStringLiteral("DE")));
    EXPECT_EQ(CountryPickerField::rowTitle(QStringLiteral("de")), CountryPickerField::rowTitle(QStringLiteral("DE")));
    // Every shifted value above U+10FFFF is left out.
    EXPECT_EQ(CountryPickerField::flag(QString::fromUtf8("\U0010FFFF")), QString());
}

// Apart from saving, nothing is asserted here: the picture is for the eye. "Atlantis" is no known
// country, so the second field appears with its hint open.
TEST_F(CountryPickerTest, RendersWithTheGlobeAndTheHint)
{
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(new CountryPickerField(QStringLiteral("Land"), QStringLiteral("DE"), QStringLiteral("DE")));
    layout->addWidget(new CountryPickerField(QStringLiteral("Land"), QStringLiteral("Atlantis"), QStringLiteral("DE")));
    auto* badges = new QHBoxLayout;
    badges->addWidget(new StatusBadge(QStringLiteral("Bezahlt"), DesignTokens::blue()));
    badges->addWidget(new StatusBadge(QStringLiteral("Überfällig"), DesignTokens::orange()));
    badges->addWidget(new StatusBadge(QStringLiteral("Storniert"), DesignTokens::red()));
    // The stretch takes up the spare width of the row behind the badges.
    badges->addStretch(1);
    layout->addLayout(badges);
    ControlWindow window(form, 420);
    ASSERT_TRUE(window.window.grab().save(sharedViewPngPath("country-and-badges.png")));
}

TEST(StatusBadgeTest, TheTextGrowsWithTheTextSizeAndThePaddingsStay)
{
    // The badge exists before the factor changes, so the test shows that a badge already on screen
    // follows the text size, not just one created afterwards.
    StatusBadge badge(QStringLiteral("Entwurf"), DesignTokens::orange());
    const QSize standard = badge.sizeHint();
    const double standardText = QFontMetricsF(badge.font()).horizontalAdvance(badge.text());
    TextSizeFactor large(1.3);
    // QFont reports -1 here when its size was set in pixels, so a positive value shows the badge's
    // font is sized in points.
    EXPECT_GT(badge.font().pointSizeF(), 0);
    const double largeText = QFontMetricsF(badge.font()).horizontalAdvance(badge.text());
    EXPECT_GT(largeText, standardText);
    // The width is the text rounded up to whole pixels plus two fixed paddings: a text of 52.3
    // gives 53 + 2 * horizontalPadding. If the padding grew with the text, the difference would no
    // longer match.
    EXPECT_EQ(badge.sizeHint().width() - std::ceil(largeText), 2 * StatusBadge::horizontalPadding);
    EXPECT_GT(badge.sizeHint().width(), standard.width());
}

class TextSizePickerTest : public ::testing::Test
{
protected:
    // The factor belongs to the whole process, and a click on a segment can change it. Without the
    // reset, later tests would measure enlarged text.
    void TearDown() override { AppFontScale::shared().setFactor(1.0); }
    // The directory must be declared before the defaults, whose initialiser asks it for a path.
    // Members are destroyed in reverse order, so the defaults are gone before the directory is
    // removed.
    QTemporaryDir dir;
    UserDefaults defaults { dir.filePath(QStringLiteral("defaults.ini")) };
};

TEST_F(TextSizePickerTest, AnUnknownStoredValueShowsStandardAndATapStoresTheSegmentsValue)
{
    // 7 belongs to no segment. The picker shows Standard for it, and the click on the already
    // checked Standard segment must still write, turning the 7 into 0.
    defaults.setValue(QStringLiteral("appTextSize"), 7);
    auto* picker = new TextSizePicker(defaults);
    ControlWindow window(picker);
    EXPECT_EQ(picker->current(), AppTextSize(AppTextSize::Standard));
    EXPECT_TRUE(picker->segment(AppTextSize::Standard)->isChecked());
    QTest::mouseClick(picker->segment(AppTextSize::Standard), Qt::LeftButton);
    EXPECT_EQ(defaults.value(QStringLiteral("appTextSize")).toInt(), 0);
    EXPECT_EQ(TextSizePicker::sizeForStoredValue(-1), AppTextSize(AppTextSize::Standard));

    QTest::mouseClick(picker->segment(AppTextSize::Large), Qt::LeftButton);
    EXPECT_EQ(defaults.value(QStringLiteral("appTextSize")).toInt(), 2);
    EXPECT_TRUE(picker->segment(AppTextSize::Large)->isChecked());
    EXPECT_FALSE(picker->segment(AppTextSize::Standard)->isChecked());
    EXPECT_EQ(picker->segment(AppTextSize::Larger)->accessibleName(), QStringLiteral("Schriftgröße: Größer"));
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Schriftgröße"));
    // The pill slides: it starts at the old segment and ends at the new one.
    EXPECT_LT(picker->pillRect().center().x(), picker->segment(AppTextSize::Large)->geometry().center().x());
    // The check that the pill has not yet arrived has to come straight after the click, before
    // this wait lets the animation run. The geometry is turned into a QRectF because
    // QRect::center() rounds to whole pixels: from 100 with a width of 61 the true middle is
    // 130.5, not 130.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return std::abs(picker->pillRect().center().x() - QRectF(picker->segment(AppTextSize::Large)->geometry()).center().x()) < 0.5;
    }));
    ASSERT_TRUE(window.window.grab().save(sharedViewPngPath("text-size-picker.png")));
}

// A menu of choices in the platform's look marks every row (an empty box) or the choice with a dot;
// in the pickers' look only the choice is ticked, at its start, or at its end beside a symbol.
TEST(PickerMenuLookTest, OnlyTheChoiceIsTickedWhetherTheRowsAreGroupedOrCarrySymbols)
{
    // Grouped and symbols vary independently, because a style can draw an exclusive choice
    // differently from a loose one and a symbol takes the place where a tick would go.
    struct Case
    {
        const char* what;
        bool grouped;
        bool symbols;
    };
    const Case cases[] = {
        { "loose rows", false, false },
        { "a group of choices", true, false },
        { "loose rows with symbols", false, true },
        { "a group of choices with symbols", true, true },
    };
    QWidget window;
    window.resize(300, 200);
    window.show();
    for (const Case& c : cases) {
        // Each case runs in both looks. The platform's look is the counter-check: markFaults()
        // must find something there, or an empty result in the pickers' look would prove nothing.
        for (const bool pickerLook : { false, true }) {
            QMenu menu(&window);
            // A QActionGroup is exclusive by default, so its rows are choices of which one can be
            // checked. Without it each row is a check box of its own.
            auto* group = new QActionGroup(&menu);
            for (const QString& title : { QStringLiteral("Alle"), QStringLiteral("Offen"), QStringLiteral("Bezahlt") }) {
                QAction* action = c.symbols ? menu.addAction(SymbolIcon::icon(QStringLiteral("doc"), DesignTokens::primary()), title)
                                            : menu.addAction(title);
                action->setCheckable(true);
                action->setChecked(title == QStringLiteral("Offen"));
                if (c.grouped)
                    group->addAction(action);
            }
            if (pickerLook)
                MenuPickerBox::applyMenuStyle(&menu);
            else
                menu.setStyle(QApplication::style());
            // popup() returns at once, unlike exec(), so the test can go on while the menu is
            // open. It may not be on screen yet, hence the wait.
            menu.popup(window.mapToGlobal(QPoint(10, 10)));
            ASSERT_TRUE(TestSupport::waitUntil([&menu] { return menu.isVisible(); })) << c.what;
            if (pickerLook)
                EXPECT_THAT(MenuPicture::markFaults(&menu), testing::IsEmpty()) << c.what;
            else
                EXPECT_THAT(MenuPicture::markFaults(&menu), testing::Not(testing::IsEmpty())) << c.what;
            menu.close();
        }
    }
}

// Every menu, also one whose maker did nothing for its look, is the pickers' rounded panel: its
// corners let the window behind show, the row under the pointer takes a light tint of the accent and
// keeps its dark text, and rows that could be ticked but are not show no box.
TEST(PickerMenuLookTest, AMenuWithoutAChoiceIsARoundedPanelWithATintedRowAndNoBoxes)
{
    QWidget window;
    window.resize(300, 240);
    window.show();
    // No menu style is applied here on purpose: the look must reach a menu that did nothing for
    // it.
    QMenu menu(&window);
    QAction* plain = menu.addAction(QStringLiteral("Neue Rechnung"));
    menu.addSeparator();
    QAction* section = menu.addSection(QStringLiteral("Erfassen"));
    for (const QString& title : { QStringLiteral("Foto aufnehmen"), QStringLiteral("Datei wählen") })
        menu.addAction(title)->setCheckable(true);
    menu.addMenu(QStringLiteral("Weitere Exportformate"))->addAction(QStringLiteral("XRechnung"));
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(TestSupport::waitUntil([&menu] { return menu.isVisible(); }));
    EXPECT_TRUE(MenuPicture::hasPickerLook(&menu));
    EXPECT_THAT(MenuPicture::markFaults(&menu), testing::IsEmpty());

    const QImage resting = menu.grab().toImage();
    const auto cut = [&](const QPoint& corner) {
        return resting.pixelColor(corner).alpha() == 0 || !menu.mask().contains(corner);
    };
    EXPECT_TRUE(cut(QPoint(0, 0)) && cut(QPoint(resting.width() - 1, resting.height() - 1)));
    const QRect row = menu.actionGeometry(plain);
    // Two pixels in from the row's left edge and at mid-height there is no text, so this point
    // reads the row's background. The same point is compared before and after the row becomes
    // active.
    const QPoint besideText(row.left() + 2, row.center().y());
    EXPECT_EQ(resting.pixelColor(besideText).alpha(), 255);
    EXPECT_TRUE(menu.mask().isEmpty() || menu.mask().contains(besideText));
    // A section keeps its title.
    const QRect heading = menu.actionGeometry(section);
    EXPECT_GE(heading.height(), menu.fontMetrics().height());
    int headingInk = 0;
    for (int x = heading.left(); x <= heading.right(); ++x)
        headingInk += resting.pixelColor(x, heading.center().y()).lightness() < 200 ? 1 : 0;
    EXPECT_GT(headingInk, 3) << "the section's title is drawn";

    // Makes the row active without moving a real pointer. The resting picture has to be grabbed
    // before this line.
    menu.setActiveAction(plain);
    const QImage hovered = menu.grab().toImage();
    const QColor tint = hovered.pixelColor(besideText);
    EXPECT_NE(tint.rgb(), resting.pixelColor(besideText).rgb()) << "the row under the pointer is tinted";
    EXPECT_GT(tint.lightness(), 200) << "a light tint, not the selection's full colour";
    // The minimum along the row's middle finds the darkest stroke of the text. A style that turned
    // the text white on the tint would leave nothing below 110, as the tint itself is lighter than
    // 200.
    int darkest = 255;
    for (int x = row.left(); x <= row.right(); ++x)
        darkest = std::min(darkest, hovered.pixelColor(x, row.center().y()).lightness());
    EXPECT_LT(darkest, 110) << "the text stays dark on the tint";
    ASSERT_TRUE(MenuPicture::of(&window, { &menu }).save(sharedViewPngPath("plain-menu-hovered.png")));
    menu.close();
}

TEST(PickerMenuLookTest, TheOutlineRunsRoundTheRoundedCornersSoThePanelShowsRoundOverAWhiteCard)
{
    QWidget window;
    window.resize(300, 240);
    window.show();
    QMenu menu(&window);
    for (const QString& title : { QStringLiteral("Ohne Kategorie"), QStringLiteral("Bürobedarf"), QStringLiteral("Reisekosten") })
        menu.addAction(title)->setCheckable(true);
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(TestSupport::waitUntil([&menu] { return menu.isVisible(); }));
    // The menu as it stands over white, within its mask where the window system needs one.
    QImage onWhite(menu.size(), QImage::Format_ARGB32_Premultiplied);
    // A QImage created from a size has undefined pixels, so it needs the white fill before the
    // menu is painted over it.
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    if (!menu.mask().isEmpty())
        painter.setClipRegion(menu.mask());
    painter.drawPixmap(0, 0, menu.grab());
    painter.end();
    const int width = onWhite.width();
    const int height = onWhite.height();
    // The left edge at mid-height is far from any corner and serves as the measure for the corners
    // below. It must be clearly darker than white, or that comparison would be empty.
    const int edge = onWhite.pixelColor(0, height / 2).lightness();
    ASSERT_LT(edge, 250) << "the straight edge is outlined";
    EXPECT_EQ(onWhite.pixelColor(0, 0).lightness(), 255) << "the corner itself lies outside the panel";
    // Inside the frame's band at each corner the line bends round the rounded corner about as dark
    // as the straight edges, so the panel reads as round and closed.
    const QList<std::pair<QPoint, QPoint>> corners { { QPoint(0, 0), QPoint(1, 1) },
        { QPoint(width - 1, 0), QPoint(-1, 1) }, { QPoint(0, height - 1), QPoint(1, -1) },
        { QPoint(width - 1, height - 1), QPoint(-1, -1) } };
    // The second point of each pair gives the direction into the panel. With a width of 200, the
    // right corners start at x = 199 and step by -1, reading 198 down to 194. Starting one pixel
    // in leaves out the outermost row and column, so the straight edges cannot pass for the curve.
    for (const auto& [corner, inwards] : corners) {
        int darkest = 255;
        for (int y = 1; y <= 5; ++y) {
            for (int x = 1; x <= 5; ++x)
                darkest = std::min(darkest, onWhite.pixelColor(corner + QPoint(x * inwards.x(), y * inwards.y())).lightness());
        }
        // Smaller means darker: with an edge of 200, the darkest pixel near the corner may be at
        // most 212. A line that broke off before the corner would leave only lighter pixels there.
        EXPECT_LE(darkest, edge + 12) << "corner at " << corner.x() << "," << corner.y();
    }
    menu.close();
}

TEST(SymbolIconTest, EverySymbolComesFromTheIconThemeOrOurOwnIconsAndTakesTheWantedColour)
{
    // The theme has to be installed before any icon is looked up, since the names below are
    // resolved through it.
    SymbolIcon::installIconTheme();
    EXPECT_EQ(QIcon::fallbackThemeName(), QStringLiteral("Adwaita"));
    for (const QString& symbol : SymbolIcon::symbols()) {
        SCOPED_TRACE(symbol.toStdString());
        const QString name = SymbolIcon::themeName(symbol);
        // themeName() yields either a resource path of the application's own icons or a name in
        // the theme, and each kind has its own way of showing that it exists.
        EXPECT_TRUE(name.startsWith(QLatin1String(":/icons/")) ? QFile::exists(name) : QIcon::hasThemeIcon(name));
        const QImage image = SymbolIcon::pixmap(symbol, 24, QColor(0, 0x7a, 0xff)).toImage();
        ASSERT_FALSE(image.isNull());
        int inked = 0;
        bool onlyTint = true;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 0)
                    continue;
                // Counts all pixels that are not fully transparent, faint edges included. A
                // picture of 24 by 24 has 576 at one pixel per point, so more than 20 is a low bar
                // that only a blank or nearly blank symbol misses.
                ++inked;
                // Edge pixels lose a little precision to premultiplied alpha.
                if (pixel.alpha() > 128)
                    onlyTint = onlyTint && pixel.red() <= 3 && std::abs(pixel.green() - 0x7a) <= 3 && pixel.blue() >= 0xfc;
            }
        }
        EXPECT_GT(inked, 20) << "a drawn shape, not an empty square";
        EXPECT_TRUE(onlyTint);
    }
    // An unknown symbol gives a null icon instead of some replacement picture.
    EXPECT_TRUE(SymbolIcon::icon(QStringLiteral("no.such.symbol")).isNull());
}

TEST(SymbolIconTest, SymbolsThatMeanDifferentThingsDrawDifferentPictures)
{
    // Pairs that once shared one theme icon, so that a button showed what its neighbour does.
    struct Pair {
        const char* symbol;
        const char* other;
    };
    const Pair pairs[] = {
        { "signature", "pencil" }, // a receipt or mandate is signed, not edited
        { "flag", "mappin" }, // a country's standard, not an address
        { "xmark.circle", "xmark.circle.fill" }, // rejecting or cancelling, not clearing a field
        { "exclamationmark.bubble", "exclamationmark.triangle" }, // a reminder, not a warning
        { "exclamationmark.bubble.fill", "exclamationmark.triangle.fill" },
        { "building.columns", "doc.text.fill" }, // a bank or court, not a document
        { "megaphone", "paperplane" }, // advertising, not sending
        { "briefcase", "cart" }, // consulting and fixed assets
        { "info.circle", "lightbulb" }, // information, not a tip
        { "building.2", "house" }, // a company, not the overview
        { "plusminus.circle.fill", "plus" }, // a balance, not adding
        { "qrcode", "square.grid.2x2" }, // a QR code, not a grid of categories
        { "arrow.down.circle.fill", "chevron.down" }, // money drawn in, not a fold-out
        { "arrow.right.doc.on.clipboard", "paperplane" }, // making an invoice of a quote, not sending it
        { "person.text.rectangle", "person.badge.plus" }, // someone's details, not adding a contact
    };
    // Both pictures of a pair have the same size and colour, so any difference between them comes
    // from the shape.
    const auto drawn = [](const char* symbol) {
        return SymbolIcon::pixmap(QString::fromLatin1(symbol), 24, Qt::black).toImage();
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.symbol) + " against " + pair.other);
        const QImage image = drawn(pair.symbol);
        const QImage other = drawn(pair.other);
        // Both must exist before they are compared: a missing picture differs from a drawn one and
        // would pass the check below.
        ASSERT_FALSE(image.isNull());
        ASSERT_FALSE(other.isNull());
        EXPECT_NE(image, other);
    }
}

} // namespace

TEST(DesignTokensTest, ContrastFollowsTheWcagFormulaAndAReadableShadeKeepsItsHue)
{
    using DesignTokens::contrastRatio;
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so black and white
    // give 1.05 / 0.05 = 21, and a colour against itself gives 1.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9) << "the order of the colours does not matter";
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // #767676 is the lightest grey that reads on white at 4.5 : 1; #777777 just misses it.
    EXPECT_GE(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.5);
    // In numbers, #767676 comes to about 4.54 and #777777 to about 4.48, so the pair brackets the
    // limit within one step of grey.
    EXPECT_LT(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.5);
    // Half-transparent black on white is drawn as mid grey.
    EXPECT_NEAR(contrastRatio(QColor(0, 0, 0, 128), Qt::white), contrastRatio(QColor(127, 127, 127), Qt::white), 0.05);

    struct Case {
        const char* what;
        QColor color;
        QColor background;
        // Says which way the shade has to move: darker on a light background, lighter on a dark
        // one.
        bool darker;
    };
    const Case cases[] = {
        { "orange on white", DesignTokens::orange(), Qt::white, true },
        { "orange on a pale red card", DesignTokens::orange(), QColor(240, 232, 231), true },
        { "green on a light grey", DesignTokens::darkGreen(), QColor(0xef, 0xef, 0xef), true },
        { "dark blue on near black", QColor(0, 40, 120), QColor(0x1e, 0x1e, 0x1e), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A colour that already reads is returned unchanged, so a case above 4.5 would not
        // exercise the search for a shade.
        ASSERT_LT(contrastRatio(c.color, c.background), 4.5) << "a colour that needs a shade";
        const QColor readable = DesignTokens::readableOn(c.color, c.background);
        EXPECT_GE(contrastRatio(readable, c.background), 4.5);
        // The upper limit keeps the result close to the original. Plain black or white would pass
        // the 4.5 check but lose the colour.
        EXPECT_LT(contrastRatio(readable, c.background), 4.8) << "the nearest shade that reads, not black or white";
        // The hue runs from 0 to 1, so 0.01 allows a drift of 3.6 degrees, which leaves room for
        // rounding to whole colour channels.
        EXPECT_NEAR(readable.hslHueF(), c.color.hslHueF(), 0.01);
        EXPECT_EQ(readable.lightness() < c.color.lightness(), c.darker);
    }
    // A colour that reads already stays as it is.
    EXPECT_EQ(DesignTokens::readableOn(QColor(0x20, 0x20, 0x20), Qt::white), QColor(0x20, 0x20, 0x20));
    // The secondary grey, half-transparent black, becomes the nearest grey that reads, not black.
    const QColor grey = DesignTokens::readableOn(QColor(0, 0, 0, 128), Qt::white);
    // Alpha 128 of black over white is drawn as grey 127, at about 4.0 : 1. It therefore has to
    // get darker, but only by a little.
    EXPECT_GE(contrastRatio(grey, Qt::white), 4.5);
    EXPECT_LT(contrastRatio(grey, Qt::white), 4.8);
    // The result is opaque: the background is already mixed in, and drawing it half-transparent
    // would lighten it again.
    EXPECT_EQ(grey.alpha(), 255);
}

TEST(StyledLabelTest, AnElidedNameEndsInAnEllipsisAndKeepsItsWholeText)
{
    const QString name = QStringLiteral("Malerbetrieb Sommer & Söhne Gebäudeservice GmbH & Co. KG");
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* label = new StyledLabel(name, { TextStyle::Body }, DesignTokens::primary());
    // As plain text, the name is shown literally and never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setElided(true);
    layout->addWidget(label);
    // A label that demanded the full width of its text would keep the layout from shrinking to
    // 160, and nothing would ever be elided.
    EXPECT_LT(label->minimumSizeHint().width(), label->fontMetrics().horizontalAdvance(name) / 4)
        << "a narrow column may take it";
    for (const int width : { 160, 1200 }) {
        SCOPED_TRACE(width);
        window.resize(width, 40);
        window.show();
        // Delivers the pending layout requests now, so that the label has its new width before it
        // is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const bool fits = label->fontMetrics().horizontalAdvance(name) <= label->contentsRect().width();
        // Confirms with the font actually in use that 160 is too narrow and 1200 is wide enough,
        // so both outcomes are really tested.
        EXPECT_EQ(fits, width > 160);
        EXPECT_EQ(label->shownText().endsWith(QChar(0x2026)), !fits);
        EXPECT_EQ(label->shownText() == name, fits);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->shownText()), label->contentsRect().width());
        // Eliding changes only what is shown. Code that reads text() still gets the whole name.
        EXPECT_EQ(label->text(), name);
    }
}

TEST(StyledLabelTest, CapitalUmlautsKeepTheirDotsInEveryStyleAndAtEveryTextSize)
{
    // Two labels alike but for the dots of their capitals differ in as many rows as the dots are
    // high when the face draws them on a page of its own: none is cut at the label's top edge.
    struct Case
    {
        const char* name;
        FontSpec font;
        // Wrapping labels get their height from heightForWidth() and the others from sizeHint(),
        // so both ways of measuring need cases.
        bool wrapping;
    };
    const Case cases[] = {
        { "body", { TextStyle::Body }, false },
        { "wrapping body", { TextStyle::Body }, true },
        { "semibold subheadline", { TextStyle::Subheadline, QFont::DemiBold }, false },
        { "headline", { TextStyle::Headline }, false },
        { "bold title", { TextStyle::Title, QFont::Bold }, true },
        { "caption", { TextStyle::Caption }, false },
        { "wrapping footnote", { TextStyle::Footnote }, true },
    };
    for (const double factor : { 0.85, 1.0, 1.3 }) {
        // Set before the labels are created, and before the font is asked for below, so both are
        // measured at the same size.
        AppFontScale::shared().setFactor(factor);
        for (const Case& entry : cases) {
            SCOPED_TRACE(std::string(entry.name) + " at " + std::to_string(factor));
            const auto drawn = [&](const QString& text) {
                StyledLabel label(text, entry.font, Qt::black);
                label.setWordWrap(entry.wrapping);
                // No margin at the top or bottom is asked for, so room for the dots has to come
                // from the label itself. The 2 at the sides shows below whether it leaves its
                // owner's margins alone.
                label.setContentsMargins(2, 0, 2, 0);
                // Both pictures get the same opaque white ground, so only the glyphs can make rows
                // differ.
                label.setAutoFillBackground(true);
                QPalette palette = label.palette();
                palette.setColor(QPalette::Window, Qt::white);
                label.setPalette(palette);
                // The height is exactly what the label asks for, because any spare height would
                // hide a cut at the top. The extra 40 is in the width only.
                const QSize size(label.sizeHint().width() + 40,
                    entry.wrapping ? label.heightForWidth(label.sizeHint().width() + 40) : label.sizeHint().height());
                label.resize(size);
                EXPECT_EQ(label.contentsMargins().left(), 2) << "the owner's margins stay";
                return label.grab().toImage();
            };
            const QImage dotted = drawn(UmlautDots::dotted);
            const QImage plain = drawn(UmlautDots::plain);
            // Rows are compared one to one, which needs pictures of equal size. Dots must not
            // change the size of the label either.
            ASSERT_EQ(dotted.size(), plain.size());
            const int free = UmlautDots::freeDotRows(ScaledFont::font(entry.font), dotted.devicePixelRatio());
            // With no free dot rows the comparison below would hold for any picture, even one
            // whose dots are cut off.
            ASSERT_GT(free, 0);
            EXPECT_GE(UmlautDots::differingRows(dotted, plain), free) << "the capitals lost their dots";
        }
    }
    AppFontScale::shared().setFactor(1.0);
}
