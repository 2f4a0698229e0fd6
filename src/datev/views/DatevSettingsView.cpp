// The DATEV settings page.
#include "datev/views/DatevSettingsView.h"

#include "ui/views/ButtonKeys.h"
#include "ui/views/SheetDialog.h"

#include "datev/views/DatevViewParts.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "company/views/CompanyContextLine.h"
#include "company/views/IdentifierAlerts.h"
#include "company/views/IdentifierHints.h"
#include "datev/DatevAccountMapping.h"
#include "datev/DatevDebtorNumbers.h"
#include "model/CompanyProfile.h"
#include "model/IdentifierChecks.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/VATRate.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCheckBox.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

namespace {

using LocalizedStrings::text;

// How long "Gespeichert" stays visible after a save. A second save 1500 ms after the first finds
// the label still shown and starts no new timer, so the label goes 500 ms later.
constexpr int savedLabelMilliseconds = 2000;
// Compared with the page's own width in resizeEvent: at 759 the two columns stack, at 760 they
// stand side by side.
constexpr int twoColumnWidth = 760;

// A plain button in the accent colour with its symbol.
QPushButton* accentButton(const QString& titleKey, const QString& symbol)
{
    auto* button = new QPushButton(SymbolIcon::icon(symbol, DesignTokens::accent()), text(titleKey));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The colours are written as #AARRGGBB, which Qt style sheets read, so a translucent design
    // colour keeps its alpha. The disabled rule is needed because a plain QPushButton colour
    // applies to every state; without it a disabled "Steuersatz hinzufügen" would look clickable.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; padding: 2px 0; }"
                                         "QPushButton:disabled { color: %2; }")
                              .arg(DesignTokens::accent().name(QColor::HexArgb),
                                  DesignTokens::tertiary().name(QColor::HexArgb)));
    AppScaledFontModifier::apply(button, FontSpec(TextStyle::Subheadline));
    return button;
}

// A text field in the rounded, lightly filled box of the other forms instead of the style's
// plain white one.
QLineEdit* boxedField(QLineEdit* edit)
{
    FieldFrame::styleLineEdit(edit);
    return edit;
}

// Nests an empty vertical layout in the parent, which takes ownership of it. Callers fill the
// returned pointer and never delete it.
QVBoxLayout* fieldStack(QVBoxLayout* parent, int spacing)
{
    auto* stack = new QVBoxLayout;
    stack->setSpacing(spacing);
    parent->addLayout(stack);
    return stack;
}

// Also takes a difference between two rates, not only a rate: the beverage footnote passes
// beverages minus general.
QString flatRatePercent(double rate)
{
    return VATRate::screenLabel(rate);
}

} // namespace

// The order is fixed: the form is loaded first because build() reads its values and the loaded
// profile, and showForm() comes last because it dereferences the widgets that build() creates. No
// change is reported on the way, since showForm() mutes formChanged().
DatevSettingsView::DatevSettingsView(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("datevSettings"));
    m_form.load(m_services.activeCompany->profile(), *m_services.context);
    build();
    showForm();
    // The shortcut answers only while the focus is inside this page, so other parts of the same
    // window keep their own Save key. It asks the button first: a shortcut does not pass through
    // the button, so without the test it would save even where the button is disabled for lack of
    // a profile.
    auto* shortcut = new QShortcut(QKeySequence::Save, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (m_save->isEnabled())
            save();
    });
}

DatevSettingsView::~DatevSettingsView() = default;

// Wraps the page in a dialog that becomes its parent, and returns that dialog to the caller. The
// page knows nothing of the dialog; it only emits dismissRequested, which is connected here.
QDialog* DatevSettingsView::presentSheet(Services services, QWidget* window, std::function<void()> closed)
{
    SheetDialog* sheet = SheetDialog::forScreen(window, QStringLiteral("datevSettingsSheet"), QSize(640, 560), QSize(820, 760));
    sheet->setWindowTitle(LocalizedStrings::text(QStringLiteral("DATEV-Export")));
    auto* view = new DatevSettingsView(std::move(services), sheet);
    sheet->layout()->addWidget(view);
    connect(view, &DatevSettingsView::dismissRequested, sheet, &QDialog::reject);
    // Calling an empty std::function throws, so the callback is connected only when one was given.
    // It hangs on finished, which QDialog emits for accepting and rejecting alike, so it does not
    // tell how the sheet ended.
    if (closed)
        connect(sheet, &QDialog::finished, sheet, [closed = std::move(closed)] { closed(); });
    sheet->present();
    return sheet;
}

// Only asks the host to close. The edits in m_form are neither stored nor reset here, so a host
// that keeps the page open still shows them.
void DatevSettingsView::cancel()
{
    Q_EMIT dismissRequested();
}

void DatevSettingsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Two columns where they fit side by side; one above the other in a narrow window.
    m_columns->setDirection(width() < twoColumnWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

CompanyProfile* DatevSettingsView::loadedProfile() const
{
    // Looked up through the context on each call instead of keeping a pointer. The result can be
    // null; build() then gives the context line no scope and buildSaveBar() leaves "Speichern"
    // disabled.
    return m_form.loadedProfile(*m_services.context);
}

// Finds a card by the object name that addCard() gave it, or gives null. updateArrangement() uses
// the result for "checklist" directly, so renaming that card means changing both places.
CardContainer* DatevSettingsView::card(const QString& name) const
{
    for (CardContainer* each : m_cards) {
        if (each->objectName() == name)
            return each;
    }
    return nullptr;
}

// ---- Layout ---------------------------------------------------------------------------------------

void DatevSettingsView::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* column = nullptr;
    // scrollingColumn() hands the inner layout back through its first argument, so this call has
    // to come before anything is added to column.
    outer->addWidget(DatevViewParts::scrollingColumn(column, 900, 20));

    // The company the form was loaded from, whichever company the window shows later.
    const CompanyProfile* profile = loadedProfile();
    column->addWidget(new CompanyContextLine(*m_services.activeCompany,
        profile ? std::optional<CompanyScope>(CompanyDirectory::scope(*profile)) : std::nullopt));

    // Kept as a member because resizeEvent() only flips this layout's direction; the column
    // widgets and their contents stay as they are. Both columns get stretch 1 and so share the
    // width equally.
    m_columns = new QHBoxLayout;
    m_columns->setSpacing(20);
    auto* leftColumn = new QWidget;
    m_left = new QVBoxLayout(leftColumn);
    m_left->setContentsMargins(0, 0, 0, 0);
    m_left->setSpacing(20);
    m_rightColumn = new QWidget;
    m_right = new QVBoxLayout(m_rightColumn);
    m_right->setContentsMargins(0, 0, 0, 0);
    m_right->setSpacing(20);
    m_columns->addWidget(leftColumn, 1);
    m_columns->addWidget(m_rightColumn, 1);
    column->addLayout(m_columns);

    // Each card is registered in m_cards first and then filled. The order of these calls is also
    // the order from top to bottom within each column, because the loop below hands the cards out
    // in list order.
    buildActivationCard(addCard(QStringLiteral("activation"), QStringLiteral("DATEV-Export aktivieren"),
        QStringLiteral("tablecells"), 14));
    buildAdviserCard(addCard(QStringLiteral("adviser"), QStringLiteral("Berater und Mandant"),
        QStringLiteral("person.text.rectangle"), 14));
    buildFiscalYearCard(addCard(QStringLiteral("fiscalYear"), QStringLiteral("Wirtschaftsjahr und Festschreibung"),
        QStringLiteral("calendar"), 14));
    buildAccountsCard(addCard(QStringLiteral("accounts"), QStringLiteral("Konten"), QStringLiteral("list.number"), 14));
    buildRevenueCard(addCard(QStringLiteral("revenueRows"), QStringLiteral("Erlöskonten je Steuersatz"),
        QStringLiteral("percent"), 12));
    buildDepositCard(addCard(QStringLiteral("depositRows"), QStringLiteral("Anzahlungskonten (Abschlagsrechnungen)"),
        QStringLiteral("banknote"), 12));
    buildDebtorCard(addCard(QStringLiteral("debtorAccounts"), QStringLiteral("Debitorenkonten je Kunde"),
        QStringLiteral("person.text.rectangle"), 12));
    buildChecklistCard(addCard(QStringLiteral("checklist"), QStringLiteral("Vorab mit dem Steuerberater klären"),
        QStringLiteral("lightbulb"), 12));
    // These three names go to the left column and every other card to the right. A new card
    // therefore lands on the right unless its name is added here.
    const QStringList left = { QStringLiteral("activation"), QStringLiteral("adviser"), QStringLiteral("fiscalYear") };
    for (CardContainer* each : m_cards)
        (left.contains(each->objectName()) ? m_left : m_right)->addWidget(each);
    // The stretch takes up spare height so the cards stay at the top. It must remain the last item
    // of both columns: updateArrangement() inserts the checklist at count() - 1, which means
    // directly before it.
    m_left->addStretch(1);
    m_right->addStretch(1);

    column->addWidget(buildSaveBar());
    column->addStretch(1);
}

// Creates the card without a parent; it gets one when build() puts it into a column. The name is
// more than a label: build(), card() and updateArrangement() all pick cards by it.
CardContainer* DatevSettingsView::addCard(const QString& name, const QString& titleKey, const QString& icon, int spacing)
{
    auto* card = new CardContainer(titleKey, icon);
    card->setObjectName(name);
    card->contentLayout()->setSpacing(spacing);
    m_cards.append(card);
    return card;
}

void DatevSettingsView::buildActivationCard(CardContainer* card)
{
    // The start value is passed in before the signal is connected, so building the card triggers
    // nothing. The switch has its own slot because it rearranges the whole page, where the other
    // fields merely store their value.
    m_enabled = new ModernToggle(QStringLiteral("DATEV-Export aktivieren"),
        QStringLiteral("Buchungsstapel (EXTF-CSV) für den Steuerberater"), QStringLiteral("tablecells"), m_form.enabled);
    connect(m_enabled, &ModernToggle::isOnChanged, this, &DatevSettingsView::setEnabledSwitch);
    card->contentLayout()->addWidget(m_enabled);
    card->contentLayout()->addWidget(DatevViewParts::tintedBox(
        DatevViewParts::symbolRow(QStringLiteral("info.circle"), DesignTokens::blue(), FontSpec(TextStyle::Body),
            text(QStringLiteral("Exportiert ausgestellte Rechnungen eines Zeitraums als DATEV-Buchungsstapel. Die Export-Aktion erscheint nach der Aktivierung bei den Rechnungen und in der Seitenleiste.")),
            DesignTokens::secondary(), FontSpec(TextStyle::Subheadline), 10),
        DesignTokens::blue(), 0.04, 12));
}

// Builds caption, field, hint and problem line, and ties the field to one string of the form. The
// accessor returns a reference into the form it is given, so the same function serves showForm()
// for reading and the typing handler for writing. The name is the key in three hashes and is
// matched against identifierFields() and updatePlaceholders(); it must be unique and spelled the
// same everywhere.
QLineEdit* DatevSettingsView::accountField(QVBoxLayout* layout, const QString& name, const QString& titleKey,
    const QString& placeholder, const QString& hint, std::function<QString&(DatevSettingsForm&)> value)
{
    QVBoxLayout* stack = fieldStack(layout, 6);
    stack->addWidget(new StyledLabel(text(titleKey), FontSpec(TextStyle::Subheadline, QFont::Medium), DesignTokens::primary()));
    auto* edit = boxedField(new QLineEdit);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    stack->addWidget(edit);
    auto* caption = DatevViewParts::wrappedLabel(hint, FontSpec(TextStyle::Caption), DesignTokens::secondary());
    caption->setObjectName(name + QStringLiteral("Hint"));
    stack->addWidget(caption);
    // The line that says why the shared identifier check refuses the value (adviser and client number).
    auto* problem = DatevViewParts::wrappedLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::red());
    problem->setObjectName(name + QStringLiteral("Problem"));
    problem->hide();
    // Only fields that the form lists as identifiers get prepared for the check. The others keep
    // an empty problem line that stays hidden.
    for (const IdentifierChecks::Field& checked : m_form.identifierFields()) {
        if (checked.name == name)
            IdentifierHints::prepare(edit, problem, checked.kind);
    }
    stack->addWidget(problem);
    m_identifierProblems.insert(name, problem);
    m_fields.insert(name, edit);
    m_fieldValues.insert(name, value);
    // textEdited fires for the user's typing but not for setText(), so filling the field from
    // showForm() does not write back into the form.
    connect(edit, &QLineEdit::textEdited, this, [this, value](const QString& typed) {
        value(m_form) = typed;
        formChanged();
    });
    return edit;
}

void DatevSettingsView::buildAdviserCard(CardContainer* card)
{
    QVBoxLayout* content = card->contentLayout();
    accountField(content, QStringLiteral("beraterNumber"), QStringLiteral("Beraternummer"), QStringLiteral("z. B. 29098"),
        text(QStringLiteral("4–7 Ziffern – vom Steuerberater.")),
        [](DatevSettingsForm& form) -> QString& { return form.beraterNumber; });
    content->addWidget(DatevViewParts::divider());
    accountField(content, QStringLiteral("mandantNumber"), QStringLiteral("Mandantennummer"),
        text(QStringLiteral("z. B. 10001")), text(QStringLiteral("1–5 Ziffern – vom Steuerberater.")),
        [](DatevSettingsForm& form) -> QString& { return form.mandantNumber; });
}

void DatevSettingsView::showIdentifierProblems()
{
    // Goes through all identifier fields on every call, not just the one being typed in. It runs
    // after each form change, after the form is shown, and when save() is refused. A field the
    // form checks but this page does not display has no label and is skipped.
    for (const IdentifierChecks::Field& field : m_form.identifierFields()) {
        StyledLabel* problem = m_identifierProblems.value(field.name);
        if (!problem)
            continue;
        IdentifierHints::show(problem, field.kind, IdentifierChecks::hint(field));
    }
}

void DatevSettingsView::buildFiscalYearCard(CardContainer* card)
{
    QVBoxLayout* content = card->contentLayout();
    // Caption and box stand as close as those of the account fields.
    QVBoxLayout* monthStack = fieldStack(content, 6);
    monthStack->addWidget(new StyledLabel(text(QStringLiteral("Beginn des Wirtschaftsjahres")),
        FontSpec(TextStyle::Subheadline, QFont::Medium), DesignTokens::primary()));
    // The dropdown's values are the month numbers 1 to 12 themselves, not list positions.
    // Selecting March hands over 3, which goes into the form unchanged, and showForm() selects by
    // the same number.
    QVariantList months;
    for (int month = 1; month <= 12; ++month)
        months.append(month);
    m_month = new ModernDropdown(QString(), months, m_form.fiscalYearStartMonth,
        [](const QVariant& month) { return DatevSettingsForm::monthName(month.toInt()); });
    m_month->setObjectName(QStringLiteral("fiscalYearStartMonth"));
    // If setSelection() in showForm() triggers this, it writes back the value the form already
    // holds, and formChanged() returns at once because m_showing is set.
    connect(m_month, &ModernDropdown::selectionChanged, this, [this](const QVariant& month) {
        m_form.fiscalYearStartMonth = month.toInt();
        formChanged();
    });
    monthStack->addWidget(m_month);
    content->addWidget(DatevViewParts::wrappedLabel(
        text(QStringLiteral("In der Regel Januar (Wirtschaftsjahr = Kalenderjahr). Ein Export umfasst immer genau ein Wirtschaftsjahr.")),
        FontSpec(TextStyle::Caption), DesignTokens::secondary()));
    content->addWidget(DatevViewParts::divider());
    m_festschreibung = new ModernToggle(QStringLiteral("Buchungen festgeschrieben übergeben"),
        QStringLiteral("Standard: aus – der Steuerberater prüft und schreibt fest"), QStringLiteral("lock"),
        m_form.festschreibung);
    connect(m_festschreibung, &ModernToggle::isOnChanged, this, [this](bool on) {
        m_form.festschreibung = on;
        formChanged();
    });
    content->addWidget(m_festschreibung);
}

void DatevSettingsView::buildAccountsCard(CardContainer* card)
{
    QVBoxLayout* content = card->contentLayout();
    content->addWidget(new StyledLabel(text(QStringLiteral("Kontenrahmen")), FontSpec(TextStyle::Subheadline, QFont::Medium),
        DesignTokens::primary()));
    // The segment order is a contract with two places: index 1 means SKR04 in the handler below
    // and in showForm(), and any other index means SKR03.
    m_chart = new SegmentedPicker({ QStringLiteral("SKR03"), QStringLiteral("SKR04") });
    m_chart->setObjectName(QStringLiteral("kontenrahmen"));
    // Goes through chooseChart() instead of storing the value here, because a change of chart also
    // replaces account numbers in the form.
    connect(m_chart, &SegmentedPicker::segmentChosen, this, [this](int index) {
        chooseChart(index == 1 ? DatevKontenrahmen::skr04 : DatevKontenrahmen::skr03);
    });
    content->addWidget(m_chart);
    content->addWidget(DatevViewParts::divider());
    QVBoxLayout* lengthStack = fieldStack(content, 6);
    lengthStack->addWidget(new StyledLabel(text(QStringLiteral("Sachkontenlänge")), FontSpec(TextStyle::Subheadline, QFont::Medium),
        DesignTokens::primary()));
    QVariantList lengths;
    // The limits come from DatevDebtorNumbers, and both ends are included, so this list follows
    // when they change there.
    for (int length = DatevDebtorNumbers::minimumAccountLength; length <= DatevDebtorNumbers::maximumAccountLength; ++length)
        lengths.append(length);
    m_length = new ModernDropdown(QString(), lengths, m_form.sachkontenLength,
        [](const QVariant& length) { return QString::number(length.toInt()); });
    m_length->setObjectName(QStringLiteral("sachkontenLength"));
    // The default Sammeldebitor depends on this length, because a personal account has one digit
    // more than a general ledger account. The placeholder and the example in the debtor card are
    // therefore renewed. A Sammeldebitor already typed is not adjusted.
    connect(m_length, &ModernDropdown::selectionChanged, this, [this](const QVariant& length) {
        m_form.sachkontenLength = length.toInt();
        updatePlaceholders();
        updateDebtorSection();
        formChanged();
    });
    lengthStack->addWidget(m_length);

    // One row of the table below: the field's name, its two text keys and the accessor to its
    // string in the form. A further account needs an entry in this table and, for a suggested
    // number, one in updatePlaceholders() under the same name.
    struct Account
    {
        QString name;
        QString titleKey;
        QString hintKey;
        std::function<QString&(DatevSettingsForm&)> value;
    };
    const QList<Account> accounts = {
        { QStringLiteral("sammeldebitor"), QStringLiteral("Sammeldebitor (Personenkonto)"),
            QStringLiteral("Personenkonto für alle Kunden (eine Stelle länger als Sachkonten, z. B. 10000). Nicht das gesperrte Sammelkonto 1400/1200 verwenden."),
            [](DatevSettingsForm& form) -> QString& { return form.sammeldebitor; } },
        { QStringLiteral("kleinunternehmerAccount"), QStringLiteral("Erlöskonto Kleinunternehmer (§ 19 UStG)"),
            QStringLiteral("Nur relevant, wenn Belege als Kleinunternehmer ausgestellt werden."),
            [](DatevSettingsForm& form) -> QString& { return form.kleinunternehmerAccount; } },
        { QStringLiteral("reverseChargeAccount"), QStringLiteral("Erlöskonto Reverse Charge im Inland (§ 13b UStG)"),
            QStringLiteral("Vorbelegung 8337 (SKR03) / 4337 (SKR04)."),
            [](DatevSettingsForm& form) -> QString& { return form.reverseChargeAccount; } },
        { QStringLiteral("reverseChargeEUAccount"), QStringLiteral("Erlöskonto Reverse Charge mit Kunden im EU-Ausland"),
            QStringLiteral("Vorbelegung 8336 (SKR03) / 4336 (SKR04). Die USt-IdNr. des Kunden geht für die Zusammenfassende Meldung mit."),
            [](DatevSettingsForm& form) -> QString& { return form.reverseChargeEUAccount; } },
        { QStringLiteral("notTaxableAccount"), QStringLiteral("Erlöskonto nicht im Inland steuerbar"),
            QStringLiteral("Vorbelegung 8338 (SKR03) / 4338 (SKR04), auch für Reverse Charge mit Kunden außerhalb der EU. Für Leistungen mit Ort im EU-Ausland gibt es 8339 / 4339."),
            [](DatevSettingsForm& form) -> QString& { return form.notTaxableAccount; } },
        { QStringLiteral("intraCommunity"), QStringLiteral("Erlöskonto innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)"),
            QStringLiteral("Vorbelegung 8125 (SKR03) / 4125 (SKR04). Die USt-IdNr. des Kunden geht für die Zusammenfassende Meldung mit."),
            [](DatevSettingsForm& form) -> QString& { return form.supplyAccounts.intraCommunity; } },
        { QStringLiteral("exportSupply"), QStringLiteral("Erlöskonto Ausfuhr (§ 4 Nr. 1a UStG)"),
            QStringLiteral("Vorbelegung 8120 (SKR03) / 4120 (SKR04)."),
            [](DatevSettingsForm& form) -> QString& { return form.supplyAccounts.exportSupply; } },
        { QStringLiteral("marginTaxed"), QStringLiteral("Differenzbesteuerung (§ 25a UStG): Konto für die Marge"),
            QStringLiteral("Automatikkonto mit 19 % USt, Vorbelegung 8199 (SKR03) / 4134 (SKR04) nach Kontenrahmen 2026, bis 2025 8191 / 4136. DATEV rechnet die in der Marge enthaltene Umsatzsteuer heraus."),
            [](DatevSettingsForm& form) -> QString& { return form.supplyAccounts.marginTaxed; } },
        { QStringLiteral("marginUntaxed"), QStringLiteral("Differenzbesteuerung (§ 25a UStG): Konto ohne USt"),
            QStringLiteral("Einkaufsanteil und Positionen ohne Einkaufspreis. Vorbelegung 8197 (SKR03) / 4132 (SKR04) nach Kontenrahmen 2026, bis 2025 8193 / 4138."),
            [](DatevSettingsForm& form) -> QString& { return form.supplyAccounts.marginUntaxed; } },
    };
    // The placeholders are left empty here because they depend on the chosen chart;
    // updatePlaceholders() sets them when the form is first shown and again after a change of
    // chart.
    for (const Account& account : accounts) {
        content->addWidget(DatevViewParts::divider());
        accountField(content, account.name, account.titleKey, QString(), text(account.hintKey), account.value);
    }

    // The flat-rate accounts, for a company under the agricultural scheme or with a kept account.
    m_flatRate = new QWidget;
    // One container holds both fields and their dividers, so a single setVisible() removes the
    // whole block without leaving a stray divider behind.
    auto* flatRate = new QVBoxLayout(m_flatRate);
    flatRate->setContentsMargins(0, 0, 0, 0);
    flatRate->setSpacing(14);
    // The rates are read once, for the day the page is built. The two footnotes keep those
    // percentages as long as the page stays open.
    const AgriculturalFlatRates::Rates today = AgriculturalFlatRates::rates(m_services.now());
    flatRate->addWidget(DatevViewParts::divider());
    accountField(flatRate, QStringLiteral("flatRateAccount"), QStringLiteral("datev.flatRate.account.title"), QString(),
        LocalizedStrings::format(QStringLiteral("datev.flatRate.account.footnote %@ %@"),
            { flatRatePercent(today.general), flatRatePercent(today.forestry) }),
        [](DatevSettingsForm& form) -> QString& { return form.flatRateAccount; });
    flatRate->addWidget(DatevViewParts::divider());
    // This placeholder is a text and not an account number. The field is missing from
    // updatePlaceholders() for that reason, and a change of chart leaves it alone. Its footnote
    // names the part by which the beverage rate exceeds the general one.
    accountField(flatRate, QStringLiteral("flatRateBeverageAccount"), QStringLiteral("datev.flatRate.beverageAccount.title"),
        text(QStringLiteral("datev.flatRate.beverageAccount.placeholder")),
        LocalizedStrings::format(QStringLiteral("datev.flatRate.beverageAccount.footnote %@"),
            { flatRatePercent(today.beverages - today.general) }),
        [](DatevSettingsForm& form) -> QString& { return form.flatRateBeverageAccount; });
    content->addWidget(m_flatRate);
}

void DatevSettingsView::buildRevenueCard(CardContainer* card)
{
    QVBoxLayout* content = card->contentLayout();
    // The rows have a layout of their own so that rebuildRows() can empty it completely without
    // touching the divider, the input line and the buttons below.
    m_revenueList = new QVBoxLayout;
    m_revenueList->setSpacing(12);
    content->addLayout(m_revenueList);
    content->addWidget(DatevViewParts::divider());
    auto* add = new QHBoxLayout;
    add->setSpacing(10);
    m_newRate = boxedField(new QLineEdit);
    m_newRate->setObjectName(QStringLiteral("newRate"));
    m_newRate->setPlaceholderText(QStringLiteral("%"));
    m_newRate->setMaximumWidth(70);
    // Typing here only decides whether the button can be pressed. The text is not yet a row of the
    // table, so formChanged() waits until addRate() has succeeded.
    connect(m_newRate, &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_form.newRateText = typed;
        m_addRate->setEnabled(m_form.parsedNewRate().has_value());
    });
    // Return reaches addRate() even while the button is disabled; addRate() itself turns away text
    // that gives no rate.
    connect(m_newRate, &QLineEdit::returnPressed, this, &DatevSettingsView::addRate);
    // Return in this field belongs to adding the rate. "Speichern" is a default button, and a
    // QDialog clicks its default button on Return.
    ButtonKeys::keepReturn(*m_newRate);
    add->addWidget(m_newRate);
    m_addRate = accentButton(QStringLiteral("Steuersatz hinzufügen"), QStringLiteral("plus.circle"));
    m_addRate->setObjectName(QStringLiteral("addRate"));
    connect(m_addRate, &QPushButton::clicked, this, &DatevSettingsView::addRate);
    add->addWidget(m_addRate);
    add->addStretch(1);
    content->addLayout(add);
    m_restore = accentButton(QStringLiteral("Standardkonten wiederherstellen"), QStringLiteral("arrow.counterclockwise"));
    m_restore->setObjectName(QStringLiteral("restoreStandardAccounts"));
    connect(m_restore, &QPushButton::clicked, this, &DatevSettingsView::restoreStandardAccounts);
    content->addWidget(m_restore, 0, Qt::AlignLeft);
    content->addWidget(DatevViewParts::tintedBox(
        DatevViewParts::symbolRow(QStringLiteral("exclamationmark.triangle"), DesignTokens::orange(), FontSpec(TextStyle::Body),
            text(QStringLiteral("Bei Automatikkonten (z. B. 8400/8300) bleibt der BU-Schlüssel leer – DATEV berechnet die Umsatzsteuer selbst. Das 0 %-Konto ist nur eine Vorbelegung: bitte mit dem Steuerberater klären, ob Inland, EU-Lieferung oder Ausfuhr vorliegt.")),
            DesignTokens::secondary(), FontSpec(TextStyle::Subheadline), 10),
        DesignTokens::orange(), 0.04, 12));
}

void DatevSettingsView::buildDepositCard(CardContainer* card)
{
    QVBoxLayout* content = card->contentLayout();
    // Filled by rebuildRows() with the same row builder as the revenue table. There is no line for
    // adding a rate here, and rateRow() leaves out the delete button and the BU field for this
    // table.
    m_depositList = new QVBoxLayout;
    m_depositList->setSpacing(12);
    content->addLayout(m_depositList);
    content->addWidget(DatevViewParts::symbolRow(QStringLiteral("info.circle"), DesignTokens::secondary(),
        FontSpec(TextStyle::Subheadline),
        text(QStringLiteral("Abschlagsrechnungen buchen bei Zahlungseingang auf die Konten für erhaltene Anzahlungen; die Schlussrechnung löst sie automatisch auf. Kontenwahl mit dem Steuerberater abstimmen.")),
        DesignTokens::secondary(), FontSpec(TextStyle::Caption), 10));
}

// Builds one row for either table. The table arrives as a pointer to member, so the handlers can
// reach the live list in m_form later. The entry passed in is only read while building; afterwards
// the id stands for it. The last row gets no divider below it.
QWidget* DatevSettingsView::rateRow(
    QList<DatevRateMappingEntry> DatevSettingsForm::*table, const DatevRateMappingEntry& row, bool last)
{
    const QUuid id = row.id;
    // Decides what the row offers: revenue rows can be deleted and have a BU field, deposit rows
    // have only the account and the Automatikkonto box.
    const bool revenue = table == &DatevSettingsForm::rateEntries;
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("rateRow"));
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto* titleLine = new QHBoxLayout;
    titleLine->addWidget(new StyledLabel(DatevSettingsForm::rateTitle(row.rate), FontSpec(TextStyle::Subheadline, QFont::DemiBold),
        DesignTokens::primary()));
    titleLine->addStretch(1);
    if (revenue) {
        auto* remove = new QPushButton(SymbolIcon::icon(QStringLiteral("trash"), DesignTokens::secondary()), QString());
        remove->setObjectName(QStringLiteral("removeRate"));
        remove->setFlat(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setToolTip(text(QStringLiteral("Löschen")));
        connect(remove, &QPushButton::clicked, this, [this, id] {
            m_form.removeRate(id);
            rebuildRows();
            formChanged();
        });
        titleLine->addWidget(remove);
    }
    stack->addLayout(titleLine);

    auto* fields = new QHBoxLayout;
    fields->setSpacing(10);
    auto* account = boxedField(new QLineEdit(row.revenueAccount));
    account->setObjectName(QStringLiteral("account"));
    account->setPlaceholderText(text(QStringLiteral("Konto")));
    account->setMaximumWidth(120);
    fields->addWidget(account);
    auto* automatik = new ModernCheckBox(QStringLiteral("Automatikkonto"));
    automatik->setObjectName(QStringLiteral("automatik"));
    automatik->setChecked(row.isAutomatik);
    fields->addWidget(automatik);
    // Stays null for deposit rows. The handlers below capture the pointer and test it before use.
    QLineEdit* taxKey = nullptr;
    if (revenue) {
        taxKey = boxedField(new QLineEdit(row.buKey.value_or(QString())));
        taxKey->setObjectName(QStringLiteral("buKey"));
        taxKey->setPlaceholderText(text(QStringLiteral("BU")));
        taxKey->setMaximumWidth(60);
        taxKey->setVisible(!row.isAutomatik);
        fields->addWidget(taxKey);
    }
    fields->addStretch(1);
    stack->addLayout(fields);
    if (!last)
        stack->addWidget(DatevViewParts::divider());

    // Every read and write finds the row by its id again: rows come and go while fields live on.
    connect(account, &QLineEdit::textEdited, this, [this, table, id](const QString& typed) {
        if (DatevRateMappingEntry* entry = DatevSettingsForm::row(m_form.*table, id)) {
            entry->revenueAccount = typed;
            formChanged();
        }
    });
    // Ticking the box hides the BU field but leaves the entry's buKey as it is. Unticking it
    // brings the field back with the same key.
    connect(automatik, &QCheckBox::toggled, this, [this, table, id, taxKey](bool on) {
        if (DatevRateMappingEntry* entry = DatevSettingsForm::row(m_form.*table, id)) {
            entry->isAutomatik = on;
            if (taxKey)
                taxKey->setVisible(!on);
            formChanged();
        }
    });
    if (taxKey) {
        // The form stores the filtered key, and the field is then made to show exactly that. The
        // text is replaced only if it differs, because setText() moves the cursor to the end. It
        // does not emit textEdited, so the handler does not call itself.
        connect(taxKey, &QLineEdit::textEdited, this, [this, table, id, taxKey](const QString& typed) {
            DatevRateMappingEntry* entry = DatevSettingsForm::row(m_form.*table, id);
            if (!entry)
                return;
            entry->buKey = DatevSettingsForm::filteredTaxKey(typed);
            const QString shown = entry->buKey.value_or(QString());
            if (taxKey->text() != shown)
                taxKey->setText(shown);
            formChanged();
        });
    }
    return widget;
}

void DatevSettingsView::buildDebtorCard(CardContainer* card)
{
    QVBoxLayout* content = card->contentLayout();
    content->addWidget(DatevViewParts::wrappedLabel(
        text(QStringLiteral("Kunden mit DATEV-Debitorennummer werden auf ihr eigenes Personenkonto gebucht, alle übrigen auf den Sammeldebitor. Die Nummer wird im Kunden-Editor gepflegt (Karte „Steuer & Zahlung“).")),
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary()));
    // Created without a caption: the text contains the number of customers and is set by
    // updateDebtorSection().
    m_assign = accentButton(QString(), QStringLiteral("number.square"));
    m_assign->setObjectName(QStringLiteral("assignDebtorNumbers"));
    connect(m_assign, &QPushButton::clicked, this, &DatevSettingsView::assignDebtorNumbers);
    content->addWidget(m_assign, 0, Qt::AlignLeft);
    m_assignHint = DatevViewParts::wrappedLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary());
    content->addWidget(m_assignHint);
    // This row and the next one share the place of the result message. updateDebtorSection() shows
    // at most one of them, depending on whether numbers were assigned on this page.
    m_allAssigned = DatevViewParts::symbolRow(QStringLiteral("checkmark.circle"), DesignTokens::green(),
        FontSpec(TextStyle::Subheadline), text(QStringLiteral("Alle Kunden haben eine Debitorennummer.")),
        DesignTokens::green(), FontSpec(TextStyle::Subheadline), 6);
    m_allAssigned->setObjectName(QStringLiteral("allAssigned"));
    content->addWidget(m_allAssigned);
    m_assignedRow = DatevViewParts::symbolRow(QStringLiteral("checkmark.circle.fill"), DesignTokens::green(),
        FontSpec(TextStyle::Subheadline), QString(), DesignTokens::green(), FontSpec(TextStyle::Subheadline), 6);
    m_assignedRow->setObjectName(QStringLiteral("assignedCount"));
    // The row comes back as a plain widget, so its label is looked up by type in order to change
    // the text later. The row must keep a StyledLabel, since updateDebtorSection() writes to it
    // without a test.
    m_assigned = m_assignedRow->findChild<StyledLabel*>();
    content->addWidget(m_assignedRow);
}

void DatevSettingsView::buildChecklistCard(CardContainer* card)
{
    // Pairs of symbol name and text key, shown in this order. The card is pure text and stays
    // visible while the export is switched off.
    const std::pair<QString, QString> rows[] = {
        { QStringLiteral("number"), QStringLiteral("Berater- und Mandantennummer") },
        { QStringLiteral("list.number"), QStringLiteral("Kontenrahmen (SKR03/SKR04) und Erlöskonten") },
        { QStringLiteral("person.2"), QStringLiteral("Sammeldebitor bzw. Debitorennummern je Kunde") },
        { QStringLiteral("exclamationmark.triangle"),
            QStringLiteral("Erlöskonten für Reverse Charge und nicht im Inland steuerbare Umsätze") },
        { QStringLiteral("banknote"),
            QStringLiteral("Der Stapel enthält nur die Erlösseite – Zahlungseingänge bucht der Steuerberater") },
    };
    for (const auto& [symbol, key] : rows)
        card->contentLayout()->addWidget(DatevViewParts::symbolRow(symbol, DesignTokens::secondary(),
            FontSpec(TextStyle::Body), text(key), DesignTokens::secondary(), FontSpec(TextStyle::Body), 12, 22));
}

QWidget* DatevSettingsView::buildSaveBar()
{
    auto* bar = new QWidget;
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = new QPushButton(text(QStringLiteral("Abbrechen")));
    m_cancel->setObjectName(QStringLiteral("datevSettingsCancel"));
    m_cancel->setVisible(false);
    // It comes with the first change; its room is kept, so that "Speichern" stays under the pointer.
    QSizePolicy cancelPolicy = m_cancel->sizePolicy();
    cancelPolicy.setRetainSizeWhenHidden(true);
    m_cancel->setSizePolicy(cancelPolicy);
    m_cancel->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    // The click goes through the guard for unsaved changes and does not call cancel() directly.
    connect(m_cancel, &QPushButton::clicked, this, [this] { UnsavedChangesGuard::requestCancel(this); });
    buttons->addWidget(m_cancel);
    m_save = new QPushButton(text(QStringLiteral("Speichern")));
    m_save->setObjectName(QStringLiteral("datevSettingsSave"));
    m_save->setDefault(true);
    m_save->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
    // Measured after the style sheet is set, so that its padding is part of the size hint; 12
    // pixels are added on top.
    m_save->setMinimumHeight(m_save->sizeHint().height() + 12);
    AppScaledFontModifier::apply(m_save, FontSpec(TextStyle::Body, QFont::DemiBold));
    // Decided once, when the page is built. Without a loaded profile there is nothing to save
    // into, and the Save shortcut respects the same state.
    m_save->setEnabled(loadedProfile() != nullptr);
    connect(m_save, &QPushButton::clicked, this, &DatevSettingsView::save);
    buttons->addWidget(m_save, 1);
    layout->addLayout(buttons);
    m_saved = DatevViewParts::symbolRow(QStringLiteral("checkmark.circle.fill"), DesignTokens::green(),
        FontSpec(TextStyle::Subheadline), text(QStringLiteral("Gespeichert")), DesignTokens::green(),
        FontSpec(TextStyle::Subheadline), 6);
    m_saved->setObjectName(QStringLiteral("datevSettingsSaved"));
    m_saved->setVisible(false);
    layout->addWidget(m_saved, 0, Qt::AlignHCenter);
    return bar;
}

// ---- State ----------------------------------------------------------------------------------------

void DatevSettingsView::showForm()
{
    // While this is set, formChanged() returns at once, so the setters below cannot report the
    // page's own refresh as an edit. Callers that did change the form, such as chooseChart() and
    // addRate(), therefore call formChanged() themselves afterwards.
    m_showing = true;
    m_enabled->setOn(m_form.enabled);
    // The accessor taken from the hash is a temporary copy, but the reference it returns points
    // into m_form and stays valid. Fields that already show the right text are skipped, which
    // keeps the cursor and the undo history of the field in use.
    for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it) {
        const QString& value = m_fieldValues.value(it.key())(m_form);
        if (it.value()->text() != value)
            it.value()->setText(value);
    }
    m_month->setSelection(m_form.fiscalYearStartMonth);
    m_length->setSelection(m_form.sachkontenLength);
    m_chart->setCurrentIndex(m_form.kontenrahmen == DatevKontenrahmen::skr04 ? 1 : 0);
    m_festschreibung->setOn(m_form.festschreibung);
    // setText() does not emit textEdited, so the handler that enables the button does not run; the
    // next line does its work.
    m_newRate->setText(m_form.newRateText);
    m_addRate->setEnabled(m_form.parsedNewRate().has_value());
    rebuildRows();
    updatePlaceholders();
    updateDebtorSection();
    updateArrangement();
    showIdentifierProblems();
    m_showing = false;
}

// Throws away all rows of both tables and builds them anew from the form. Focus and cursor inside
// a row are lost, so the handlers for typing in a row do not call it; it is for rows that come, go
// or are replaced as a whole.
void DatevSettingsView::rebuildRows()
{
    const auto refill = [this](QVBoxLayout* list, QHash<QUuid, QWidget*>& widgets,
                            QList<DatevRateMappingEntry> DatevSettingsForm::*table) {
        // A layout item does not own its widget, so both are deleted. Taking index 0 until nothing
        // is left avoids counting in a layout that shrinks.
        while (QLayoutItem* item = list->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        widgets.clear();
        const QList<DatevRateMappingEntry>& rows = m_form.*table;
        for (const DatevRateMappingEntry& row : rows) {
            // The last row is recognised by its id. rows.last() is valid here because the loop
            // body only runs for a list with entries.
            QWidget* widget = rateRow(table, row, row.id == rows.last().id);
            widgets.insert(row.id, widget);
            list->addWidget(widget);
        }
    };
    refill(m_revenueList, m_revenueRows, &DatevSettingsForm::rateEntries);
    refill(m_depositList, m_depositRows, &DatevSettingsForm::depositEntries);
}

void DatevSettingsView::updatePlaceholders()
{
    const DatevAccountMapping::ChartDefaults& chart = DatevAccountMapping::chartDefaults(m_form.kontenrahmen);
    // Each name must be one that accountField() registered: the loop below uses the field it finds
    // without a test. Placeholders are only suggestions in empty fields and do not change the
    // form.
    const std::pair<QString, QString> placeholders[] = {
        { QStringLiteral("sammeldebitor"), DatevSettingsForm::defaultSammeldebitor(m_form.sachkontenLength) },
        { QStringLiteral("kleinunternehmerAccount"), chart.kleinunternehmer },
        { QStringLiteral("reverseChargeAccount"), chart.reverseCharge },
        { QStringLiteral("reverseChargeEUAccount"), chart.reverseChargeEU },
        { QStringLiteral("notTaxableAccount"), chart.notTaxable },
        { QStringLiteral("intraCommunity"), chart.intraCommunity },
        { QStringLiteral("exportSupply"), chart.exportSupply },
        { QStringLiteral("marginTaxed"), chart.marginTaxed },
        { QStringLiteral("marginUntaxed"), chart.marginUntaxed },
        { QStringLiteral("flatRateAccount"), chart.flatRate },
    };
    for (const auto& [name, placeholder] : placeholders)
        m_fields.value(name)->setPlaceholderText(placeholder);
}

void DatevSettingsView::updateArrangement()
{
    // Brings the page in line with the export switch. It can be called as often as needed, because
    // a checklist already in the right column is not moved.
    const bool on = m_form.enabled;
    for (CardContainer* each : m_cards) {
        const QString& name = each->objectName();
        if (name != QLatin1String("activation") && name != QLatin1String("checklist"))
            each->setVisible(on);
    }
    // Switched off, the checklist stands under the activation card in one column.
    CardContainer* checklist = card(QStringLiteral("checklist"));
    // The checklist belongs on the right while the export is on and on the left while it is off,
    // since the whole right column is hidden then.
    QVBoxLayout* target = on ? m_right : m_left;
    if (target->indexOf(checklist) < 0) {
        (on ? m_left : m_right)->removeWidget(checklist);
        // Inserts before the closing stretch. On the left, three cards and the stretch make a
        // count of 4, so the checklist goes to index 3, below the Wirtschaftsjahr card.
        target->insertWidget(target->count() - 1, checklist);
    }
    m_rightColumn->setVisible(on);
    m_flatRate->setVisible(m_form.showsFlatRateAccounts(loadedProfile()));
}

void DatevSettingsView::updateDebtorSection()
{
    // Two values from the form decide what shows. With 3 customers missing a number, the button
    // and its hint appear. With none missing and no assignment made, the green "all assigned" line
    // appears. With none missing after assigning 3, only the line with that count appears. What is
    // tested is whether a count exists, not whether it is above zero.
    const int missing = m_form.missingDebitorCount;
    m_assign->setVisible(missing > 0);
    m_assign->setText(LocalizedStrings::plural(QStringLiteral("Debitorennummern automatisch vergeben (%lld Kunden)"), missing));
    m_assignHint->setVisible(missing > 0);
    m_assignHint->setText(LocalizedStrings::format(
        QStringLiteral("Vergibt fortlaufende Nummern hinter der höchsten bestehenden (Beginn hinter dem Sammeldebitor, z. B. %@)."),
        { DatevSettingsForm::defaultSammeldebitor(m_form.sachkontenLength) }));
    m_allAssigned->setVisible(missing == 0 && !m_form.lastAssignedCount);
    m_assignedRow->setVisible(m_form.lastAssignedCount.has_value());
    if (m_form.lastAssignedCount)
        m_assigned->setText(
            LocalizedStrings::plural(QStringLiteral("%lld Debitorennummer(n) vergeben."), *m_form.lastAssignedCount));
}

// The common end of every edit: it renews what depends on the form's values and compares the form
// with its saved state. Handlers must store their value first, otherwise the comparison sees the
// old one.
void DatevSettingsView::formChanged()
{
    if (m_showing)
        return;
    // Checked on each edit as well as in updateArrangement(), because the answer depends on the
    // form and can change while the export switch stays as it is.
    m_flatRate->setVisible(m_form.showsFlatRateAccounts(loadedProfile()));
    showIdentifierProblems();
    const bool changed = m_form.hasChanges();
    m_cancel->setVisible(changed);
    // The signal marks the change of state, not each edit. Typing five characters emits it once
    // with true; taking them back, so that hasChanges() is false again, emits it once with false.
    if (changed != m_reportedChanges) {
        m_reportedChanges = changed;
        Q_EMIT hasChangesChanged(changed);
    }
}

// ---- Actions --------------------------------------------------------------------------------------

void DatevSettingsView::setEnabledSwitch(bool enabled)
{
    // Setting the toggle from showForm() also arrives here and must not count as an edit. A value
    // equal to the form's is ignored too, so the page is not rearranged for nothing.
    if (m_showing || m_form.enabled == enabled)
        return;
    m_form.enabled = enabled;
    updateArrangement();
    formChanged();
}

void DatevSettingsView::chooseChart(DatevKontenrahmen chart)
{
    // Choosing the chart that is already set does nothing. Without this, a click on the active
    // segment would run applyChartDefaults() over account numbers the user has typed.
    if (m_form.kontenrahmen == chart)
        return;
    m_form.kontenrahmen = chart;
    m_form.applyChartDefaults(chart);
    // The defaults can touch many fields and both tables, so the whole page is filled again.
    // formChanged() has to follow because showForm() suppresses it.
    showForm();
    formChanged();
}

void DatevSettingsView::addRate()
{
    // The form reports whether a row was added. If not, the page stays untouched and the typed
    // text remains for correction.
    if (!m_form.addRate())
        return;
    showForm();
    formChanged();
}

void DatevSettingsView::restoreStandardAccounts()
{
    // Takes effect in the form at once and without asking back. The page is then refreshed in
    // full, in the same order as after a change of chart.
    m_form.restoreStandardAccounts();
    showForm();
    formChanged();
}

void DatevSettingsView::assignDebtorNumbers()
{
    // Works with the context directly and not only with the form's fields. On success just the
    // debtor section is refreshed; formChanged() is not called, so the assignment by itself
    // neither shows "Abbrechen" nor emits hasChangesChanged.
    if (!m_form.assignDebtorNumbers(*m_services.context))
        return;
    updateDebtorSection();
}

void DatevSettingsView::save()
{
    // The identifiers are checked before anything is stored, so one refused value stops the whole
    // save. Only refusing findings count here; other findings let it continue.
    const QList<IdentifierChecks::Finding> refused
        = IdentifierChecks::refusing(IdentifierChecks::findings(m_form.identifierFields()));
    if (!refused.isEmpty()) {
        showIdentifierProblems();
        if (m_refusal)
            return;
        // The alert is remembered so that pressing "Speichern" or the shortcut again while it is
        // held does not open a second one. The problem lines under the fields are renewed in
        // either case.
        m_refusal = IdentifierAlerts::openRefusal(refused, window());
        return;
    }
    // A failed save ends here: the edits stay in the form, "Abbrechen" keeps its state and no
    // "Gespeichert" appears.
    if (!m_form.save(*m_services.context, m_services.now()))
        return;
    // Compares again after storing. If the form now matches its saved state, this hides
    // "Abbrechen" and tells listeners that there are no unsaved changes.
    formChanged();
    // A label already on screen keeps its timer.
    if (!m_saved->isHidden())
        return;
    m_saved->setVisible(true);
    // The label is the timer's context object, so if the page is closed within the two seconds, Qt
    // drops the call and the captured pointer is not used.
    QTimer::singleShot(savedLabelMilliseconds, m_saved, [saved = m_saved] { saved->setVisible(false); });
}
