// The layout check finds what a user cannot see whole or cannot reach: controls cut by a view that
// does not scroll, texts wider than their label or button, screens that scroll sideways, scroll
// bars shown while everything fits, and buttons and fields left in the platform's plain face; the
// same screens built right pass it.
#include "LayoutCheck.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/QuickPickChip.h"
#include "ui/views/ScrollPage.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

const QStringList presets { QStringLiteral("Letzter Monat"), QStringLiteral("Letztes Quartal"),
    QStringLiteral("Dieses Jahr"), QStringLiteral("Letztes Jahr") };

// A row of period chips that scrolls sideways without scroll bars, as a screen once built it.
void chipsInAViewThatDoesNotScroll(QVBoxLayout* column)
{
    auto* row = new QWidget;
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    for (const QString& title : presets)
        chips->addWidget(new QuickPickChip(title, false));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(row);
    scroll->setFixedHeight(row->sizeHint().height());
    column->addWidget(scroll);
}

void chipsThatWrap(QVBoxLayout* column)
{
    auto* row = new QWidget;
    auto* flow = new CustomLayout(ChipFlowLayout(6), row);
    for (const QString& title : presets)
        flow->addWidget(new QuickPickChip(title, false));
    column->addWidget(row);
}

// The same chips in a view with its scroll bar, which the screen shows at its narrow width.
void chipsThatScrollSideways(QVBoxLayout* column, bool onPurpose)
{
    auto* row = new QWidget;
    auto* chips = new QHBoxLayout(row);
    for (const QString& title : presets)
        chips->addWidget(new QuickPickChip(title, false));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(row);
    scroll->setMinimumHeight(80);
    if (onPurpose)
        scroll->setProperty("scrollsSideways", true);
    column->addWidget(scroll);
}

void labelNarrowerThanItsText(QVBoxLayout* column)
{
    auto* label = new QLabel(QStringLiteral("Steuerberater-Export"));
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text()) / 2);
    column->addWidget(label);
}

void labelThatTakesItsWidth(QVBoxLayout* column)
{
    column->addWidget(new QLabel(QStringLiteral("Steuerberater-Export")));
}

// A wrapping label in a column of a fixed width.
void wrappedLabel(QVBoxLayout* column, const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setFixedWidth(150);
    column->addWidget(label);
}

void buttonNarrowerThanItsText(QVBoxLayout* column)
{
    auto* button = new QPushButton(QStringLiteral("Journal exportieren"));
    button->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    button->setFixedWidth(60);
    column->addWidget(button, 0, Qt::AlignLeft);
}

// Push buttons, tool buttons and fields as the platform draws them, beside the same controls in
// the house styles or without a face of their own.
void platformButton(QVBoxLayout* column, bool housed)
{
    auto* button = new QPushButton(QStringLiteral("Abbrechen"));
    if (housed)
        button->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    else
        // A text colour alone leaves the platform's face.
        button->setStyleSheet(QStringLiteral("color: red;"));
    column->addWidget(button, 0, Qt::AlignLeft);
}

void toolbarTextAction(QVBoxLayout* column)
{
    auto* button = new QPushButton(QStringLiteral("Auswählen"));
    button->setFlat(true);
    column->addWidget(button, 0, Qt::AlignLeft);
}

void disclosure(QVBoxLayout* column, bool platformArrow)
{
    auto* toggle = new QToolButton;
    toggle->setText(QStringLiteral("Frühere Lieferscheine (2)"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setAutoRaise(true);
    toggle->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    if (platformArrow)
        toggle->setArrowType(Qt::RightArrow);
    column->addWidget(toggle, 0, Qt::AlignLeft);
}

void field(QVBoxLayout* column, bool housed)
{
    auto* edit = new QLineEdit;
    if (housed)
        edit->setStyleSheet(FieldFrame::lineEditStyleSheet());
    column->addWidget(edit);
}

// A card drawn as a button that shrinks its value and elides its title to the width it gets, and
// says so with a minimum below its hint.
class FittingCard : public QPushButton
{
public:
    using QPushButton::QPushButton;
    QSize minimumSizeHint() const override { return { 10, QPushButton::minimumSizeHint().height() }; }
};

void cardThatFitsItsText(QVBoxLayout* column)
{
    auto* card = new FittingCard(QStringLiteral("Einnahmen minus Ausgaben (Jahr)"));
    card->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    card->setFixedWidth(60);
    column->addWidget(card, 0, Qt::AlignLeft);
}

// A card that draws its own title, as the dashboard's figure cards do: cut with an ellipsis, or
// broken onto as many lines as the width needs.
class SelfDrawnCard : public QAbstractButton
{
public:
    SelfDrawnCard(const QString& title, bool wraps)
        : m_wraps(wraps)
    {
        setText(title);
        setFixedSize(90, 80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font = painter.font();
        font.setCapitalization(QFont::AllUppercase);
        painter.setFont(font);
        if (m_wraps)
            painter.drawText(rect(), Qt::TextWordWrap, text());
        else
            painter.drawText(QPointF(0, 20), painter.fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }

private:
    bool m_wraps;
};

void selfDrawnCard(QVBoxLayout* column, bool wraps, bool cutByDesign)
{
    auto* card = new SelfDrawnCard(QStringLiteral("Einnahmen minus Ausgaben (Jahr)"), wraps);
    if (cutByDesign)
        card->setProperty("cutsTextByDesign", true);
    column->addWidget(card, 0, Qt::AlignLeft);
}

// A list whose rows are wider than the list and whose sideways scroll bar is switched off.
void rowsPastTheEdgeOfAList(QVBoxLayout* column, bool rowsFollowTheWidth)
{
    auto* list = new QListWidget;
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setResizeMode(QListView::Adjust);
    const QString title = QStringLiteral("Bäckerei Hoffmann GmbH · Hauptstraße 12 · 80331 München");
    list->addItem(rowsFollowTheWidth ? QStringLiteral("Bäckerei Hoffmann GmbH") : title);
    list->setObjectName(QStringLiteral("rows"));
    column->addWidget(list);
}

// A badge placed by hand past the right edge of its card.
void badgeBeyondItsCard(QVBoxLayout* column)
{
    auto* card = new QWidget;
    card->setFixedHeight(40);
    auto* badge = new QLabel(QStringLiteral("2× gemahnt"), card);
    badge->adjustSize();
    badge->move(180, 8);
    column->addWidget(card);
}

// A form taller than its view, in a scroll area that keeps the range its bar had before the form
// grew, as a picture taken before the scroll bar caught up shows it; the right one follows the form.
class StaleScrollArea : public QScrollArea
{
public:
    bool eventFilter(QObject*, QEvent*) override { return false; }

protected:
    void resizeEvent(QResizeEvent*) override { }
};

void formTallerThanItsView(QVBoxLayout* column, bool barFollows)
{
    QScrollArea* scroll = barFollows ? new QScrollArea : new StaleScrollArea;
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("form"));
    form->resize(150, 40);
    scroll->setWidget(form);
    form->setFixedSize(150, 600);
    column->addWidget(scroll);
}

// A short form in a view whose bar is always on, or shown as needed.
void shortForm(QVBoxLayout* column, Qt::ScrollBarPolicy policy)
{
    auto* form = new QWidget;
    auto* rows = new QVBoxLayout(form);
    rows->addWidget(new QLabel(QStringLiteral("Nicht aktiviert.")));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(policy);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(form);
    column->addWidget(scroll, 1);
}

// A text that wraps: it needs 12000 / width high, and names as its least height what it needs at the
// narrowest width it allows, as a wrapping row with a fixed height does.
class WrappingText : public QWidget
{
public:
    WrappingText()
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return 12000 / std::max(width, 1); }
    QSize sizeHint() const override { return { 150, heightForWidth(150) }; }
    QSize minimumSizeHint() const override { return { 50, heightForWidth(50) }; }
};

// The text on a page of a scroll area: a plain page keeps the least height of its rows, the shared
// scroll page takes the height its width needs.
void wrappingPage(QVBoxLayout* column, bool scrollPage)
{
    QWidget* page = scrollPage ? new ScrollPage : new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto* rows = new QVBoxLayout(page);
    rows->addWidget(new WrappingText);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);
}

struct Case
{
    const char* name;
    std::function<void(QVBoxLayout*)> build;
    // A part of the one fault the check must report; empty when the screen holds.
    QString fault;
};

} // namespace

TEST(LayoutCheckTest, FindsWhatIsCutOrOutOfReachAndPassesTheSameScreensBuiltRight)
{
    const QString longWord = QStringLiteral("Steuerberater-Export_2025-01-01_2025-03-31.zip");
    const Case cases[] = {
        { "chips in a view that does not scroll", chipsInAViewThatDoesNotScroll, QStringLiteral("does not scroll sideways") },
        { "chips that wrap", chipsThatWrap, QString() },
        { "chips that scroll sideways", [](QVBoxLayout* c) { chipsThatScrollSideways(c, false); },
            QStringLiteral("scrolls sideways") },
        { "a table the user pans", [](QVBoxLayout* c) { chipsThatScrollSideways(c, true); }, QString() },
        { "a label narrower than its text", labelNarrowerThanItsText, QStringLiteral("\"Steuerberater-Export\" needs") },
        { "a label that takes its width", labelThatTakesItsWidth, QString() },
        { "a wrapped label with a word too long", [&](QVBoxLayout* c) { wrappedLabel(c, longWord); },
            QStringLiteral("needs") },
        { "a wrapped label of short words",
            [](QVBoxLayout* c) { wrappedLabel(c, QStringLiteral("Die Ausgaben werden nach dem Export festgeschrieben.")); },
            QString() },
        { "a button narrower than its text", buttonNarrowerThanItsText, QStringLiteral("\"Journal exportieren\" is 60") },
        { "a card that fits its text itself", cardThatFitsItsText, QString() },
        { "a card that cuts the title it draws", [](QVBoxLayout* c) { selfDrawnCard(c, false, false); },
            QStringLiteral("\"Einnahmen minus Ausgaben (Jahr)\" draws its text cut short") },
        { "a card that wraps the title it draws", [](QVBoxLayout* c) { selfDrawnCard(c, true, false); }, QString() },
        { "a row whose one-line title is cut on purpose", [](QVBoxLayout* c) { selfDrawnCard(c, false, true); },
            QString() },
        { "rows past the edge of a list", [](QVBoxLayout* c) { rowsPastTheEdgeOfAList(c, false); },
            QStringLiteral("QListWidget#rows draws rows") },
        { "rows within a list", [](QVBoxLayout* c) { rowsPastTheEdgeOfAList(c, true); }, QString() },
        { "a badge beyond its card", badgeBeyondItsCard, QStringLiteral("is cut off by") },
        { "a form whose scroll bar did not follow it", [](QVBoxLayout* c) { formTallerThanItsView(c, false); },
            QStringLiteral("QWidget#form is 600 high") },
        { "a form whose scroll bar follows it", [](QVBoxLayout* c) { formTallerThanItsView(c, true); }, QString() },
        { "a platform button", [](QVBoxLayout* c) { platformButton(c, false); },
            QStringLiteral("\"Abbrechen\" is a plain platform button") },
        { "a house button", [](QVBoxLayout* c) { platformButton(c, true); }, QString() },
        { "a toolbar's text action", toolbarTextAction, QString() },
        { "a disclosure with the platform's arrow", [](QVBoxLayout* c) { disclosure(c, true); },
            QStringLiteral("shows the platform's arrow") },
        { "a disclosure without a face", [](QVBoxLayout* c) { disclosure(c, false); }, QString() },
        { "a platform field", [](QVBoxLayout* c) { field(c, false); }, QStringLiteral("QLineEdit is a plain platform field") },
        { "a house field", [](QVBoxLayout* c) { field(c, true); }, QString() },
        { "a short form with its scroll bar always on", [](QVBoxLayout* c) { shortForm(c, Qt::ScrollBarAlwaysOn); },
            QStringLiteral("shows a vertical scroll bar with nothing to scroll") },
        { "a short form with its scroll bar as needed", [](QVBoxLayout* c) { shortForm(c, Qt::ScrollBarAsNeeded); },
            QString() },
        { "a wrapping page held at the height of its rows' narrowest width", [](QVBoxLayout* c) { wrappingPage(c, false); },
            QStringLiteral("QWidget#page needs") },
        { "a wrapping scroll page as high as its width needs", [](QVBoxLayout* c) { wrappingPage(c, true); }, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget screen;
        auto* column = new QVBoxLayout(&screen);
        c.build(column);
        column->addStretch(1);
        screen.resize(200, 300);
        screen.show();
        LayoutCheck::settle(&screen);
        const QStringList problems = LayoutCheck::problems(&screen);
        if (c.fault.isEmpty()) {
            EXPECT_THAT(problems, testing::IsEmpty());
        } else {
            ASSERT_EQ(problems.size(), 1) << problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_THAT(problems.first().toStdString(), testing::HasSubstr(c.fault.toStdString()));
        }
    }
}

namespace {

// A field, an error line under it that comes and goes, and a button below: built with the line's
// room kept or without it, as a screen once built it.
struct FieldWithError
{
    explicit FieldWithError(bool keepsRoom)
    {
        auto* column = new QVBoxLayout(&screen);
        field = new QLineEdit;
        FieldFrame::styleLineEdit(field);
        column->addWidget(field);
        error = new QLabel(QStringLiteral("Bitte eine gültige IBAN eingeben."));
        if (keepsRoom) {
            QSizePolicy policy = error->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            error->setSizePolicy(policy);
        }
        column->addWidget(error);
        button = new ModernActionButton(QStringLiteral("Speichern"), QStringLiteral("checkmark"),
            ModernActionButton::ActionStyle::Primary);
        column->addWidget(button);
        column->addStretch(1);
        screen.resize(420, 240);
        screen.show();
    }

    QWidget screen;
    QLineEdit* field;
    QLabel* error;
    ModernActionButton* button;
};

} // namespace

TEST(LayoutCheckTest, FindsAControlThatMovesWhenAHintComesOrGoesAndPassesOneThatKeepsItsRoom)
{
    for (const bool keepsRoom : { false, true }) {
        SCOPED_TRACE(keepsRoom ? "room kept" : "no room kept");
        FieldWithError form(keepsRoom);
        const LayoutCheck::Places shown = LayoutCheck::places(&form.screen);
        form.error->hide();
        const QStringList afterHiding = LayoutCheck::moved(shown, &form.screen);
        const LayoutCheck::Places hidden = LayoutCheck::places(&form.screen);
        form.error->show();
        const QStringList afterShowing = LayoutCheck::moved(hidden, &form.screen);
        if (keepsRoom) {
            EXPECT_THAT(afterHiding, testing::IsEmpty());
            EXPECT_THAT(afterShowing, testing::IsEmpty());
        } else {
            // The button below the line moves; the field above it stays and is not named.
            ASSERT_EQ(afterHiding.size(), 1) << afterHiding.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(afterHiding.first().contains(QStringLiteral("ModernActionButton"))) << afterHiding.first().toStdString();
            EXPECT_EQ(afterShowing.size(), 1);
        }
    }
}
