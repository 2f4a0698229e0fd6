// The DATEV export screen.
#include "datev/views/DatevExportView.h"

#include "datev/views/DatevSettingsView.h"
#include "datev/views/DatevViewParts.h"

#include "company/ActiveCompany.h"
#include "company/CurrentCompanyProfile.h"
#include "company/views/CompanyContextLine.h"
#include "datev/DatevCSVWriter.h"
#include "datev/DatevExportConfig.h"
#include "datev/DatevStammdatenExportService.h"
#include "export/ExportFile.h"
#include "export/views/ExportService.h"
#include "format/DateFormatting.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/PersistentHistory.h"
#include "store/UserDefaults.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDateRangeFields.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/QuickPickChip.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/StyledLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Lets the user choose a period, see what would be booked and pass on the files. Changes to the
// period, the corrections setting, the profile or relevant stored data lead to refresh(), which
// prepares the batch, counts the clients for the master data and has updateState() redraw the
// cards from m_preparation. Such changes recompute only while the view is visible, and showEvent()
// catches up afterwards. CSV and mail both go through makeExport(), which prepares afresh, so the
// file matches the findings on screen; the master data takes its own path.
ExportFile csvFile(const QByteArray& data, const QString& fileName)
{
    return ExportFile { data, fileName, ExportContentTypes::mimeType(ExportContentType::commaSeparatedText),
        ExportContentType::commaSeparatedText };
}

// Hands the label for the number back through value, so that its text can be set later, while the
// returned column owns it. The column itself has no parent until a layout takes it in.
QWidget* figure(StyledLabel*& value, const QString& captionKey)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    value = new StyledLabel(QString(), FontSpec(TextStyle::Title3, QFont::Bold, true), DesignTokens::primary());
    layout->addWidget(value);
    layout->addWidget(new StyledLabel(text(captionKey), FontSpec(TextStyle::Caption), DesignTokens::secondary()));
    return column;
}

} // namespace

// The parameter is moved from, so the later initialisers read m_services instead; it must be
// declared before m_from and m_to for that. The dates set here last only until the first show,
// which applies the current fiscal year.
DatevExportView::DatevExportView(Services services, bool isSheet, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_profile(new CurrentCompanyProfile(this))
    , m_from(new DateBinding(DatevExportPeriods::startOfCurrentYear(m_services.now()), this))
    , m_to(new DateBinding(DatevExportPeriods::startOfDay(m_services.now().localDay()), this))
{
    setObjectName(QStringLiteral("datevExport"));
    // Must come before build(), which already asks for the profile when it titles the fiscal year
    // chip.
    m_profile->followActiveCompany(*m_services.activeCompany, *m_services.context);
    build(isSheet);

    connect(m_from, &DateBinding::valueChanged, this, &DatevExportView::inputsChanged);
    connect(m_to, &DateBinding::valueChanged, this, &DatevExportView::inputsChanged);
    // The stored setting is the one source for the corrections switch. A click only writes it, and
    // this handler does the recomputation, in the window that was clicked as in any other.
    connect(m_services.defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key != QLatin1String(includeCorrectionsKey))
            return;
        // Another window switched it: this one follows and recomputes.
        if (m_corrections->isOn() != includeCorrections())
            m_corrections->setOn(includeCorrections());
        inputsChanged();
    });
    // The switch between pointer card and export cards happens at once, while the costlier
    // preparation waits for the event loop in sourceChanged().
    connect(m_profile, &CurrentCompanyProfile::profileChanged, this, [this] {
        updateState();
        sourceChanged();
    });
    ObjectContext& context = *m_services.context;
    // Edits made in this context and changes merged into it arrive by separate signals, each with
    // its own relevance test, so both need a connection.
    connect(&context, &ObjectContext::objectsDidChange, this, [this](const ObjectChanges& changes) {
        if (DatevExportService::isRelevantChange(changes))
            sourceChanged();
    });
    connect(&context, &ObjectContext::didMergeChanges, this, [this](const SavedChanges& changes) {
        if (DatevExportService::isRelevantMerge(changes))
            sourceChanged();
    });
    // Nothing is prepared yet, so this hides the check card and disables the export buttons until
    // the first show.
    updateState();
}

DatevExportView::~DatevExportView() = default;

void DatevExportView::presentSheet(Services services, QWidget* window)
{
    auto* sheet = new SheetDialog(window);
    // The sheet frees itself on closing and takes the view along, which is its child.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(text(QStringLiteral("DATEV-Export")));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The sheet flag has to be true here: only then does build() create the close button connected
    // below.
    auto* view = new DatevExportView(std::move(services), true, sheet);
    layout->addWidget(view);
    connect(view->closeButton(), &QPushButton::clicked, sheet, &QDialog::reject);
    sheet->resize(720, 760);
    sheet->present();
}

void DatevExportView::openSettings()
{
    DatevSettingsView::Services services;
    services.context = m_services.context;
    services.activeCompany = m_services.activeCompany;
    services.now = m_services.now;
    // The settings sheet can still be open when this view is gone, so the callback holds a guarded
    // pointer and does nothing in that case.
    QPointer<DatevExportView> self(this);
    DatevSettingsView::presentSheet(std::move(services), window(), [self] {
        if (self)
            self->refresh();
    });
}

CompanyProfile* DatevExportView::profile() const
{
    return m_profile->profile();
}

CompanyScope DatevExportView::companyScope() const
{
    // Asked anew on each call, so after a change of company the next refresh() reads the new one.
    return m_services.activeCompany->scope();
}

// ---- Layout ---------------------------------------------------------------------------------------

void DatevExportView::build(bool isSheet)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (isSheet) {
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(12, 8, 12, 4);
        m_close = new QPushButton(text(QStringLiteral("Schließen")));
        m_close->setObjectName(QStringLiteral("datevExportClose"));
        m_close->setCursor(Qt::PointingHandCursor);
        m_close->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
        bar->addWidget(m_close);
        bar->addStretch(1);
        auto* title = new StyledLabel(text(QStringLiteral("DATEV-Export")), FontSpec(TextStyle::Headline),
            DesignTokens::primary());
        bar->addWidget(title);
        bar->addStretch(1);
        // An empty space as wide as the close button balances the bar and keeps the title in the
        // middle.
        bar->addSpacing(m_close->sizeHint().width());
        outer->addLayout(bar);
    }
    QVBoxLayout* column = nullptr;
    // scrollingColumn() sets column to the layout inside the scroll area; the cards below are
    // added to that and not to outer.
    outer->addWidget(DatevViewParts::scrollingColumn(column, 700, 20), 1);

    column->addWidget(new CompanyContextLine(*m_services.activeCompany));

    // The pointer card and the export cards are both built once and for good; updateState() shows
    // one of the two, depending on whether the export is enabled.
    m_pointerCard = new CardContainer(QStringLiteral("DATEV-Export"), QStringLiteral("tablecells"));
    m_pointerCard->setObjectName(QStringLiteral("datevPointerCard"));
    m_pointerCard->contentLayout()->setSpacing(12);
    m_pointerCard->contentLayout()->addWidget(DatevViewParts::wrappedLabel(
        text(QStringLiteral("Der DATEV-Export ist nicht aktiviert. Aktivieren Sie ihn unter Einstellungen → DATEV-Export.")),
        FontSpec(TextStyle::Body), DesignTokens::secondary()));
    // The way there: the DATEV settings open over the window, and the export follows them once
    // they close.
    auto* setUp = new ModernActionButton(
        QStringLiteral("DATEV-Export einrichten"), QStringLiteral("gear"), ModernActionButton::ActionStyle::Primary);
    setUp->setObjectName(QStringLiteral("datevSetUp"));
    connect(setUp, &QAbstractButton::clicked, this, &DatevExportView::openSettings);
    m_pointerCard->contentLayout()->addWidget(setUp, 0, Qt::AlignLeft);
    column->addWidget(m_pointerCard);

    m_enabledCards = new QWidget;
    auto* cards = new QVBoxLayout(m_enabledCards);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(20);
    cards->addWidget(buildPeriodCard());
    cards->addWidget(buildCheckCard());
    cards->addWidget(buildExportCard());
    cards->addWidget(buildHintCard());
    column->addWidget(m_enabledCards);
    column->addStretch(1);
}

QWidget* DatevExportView::buildPeriodCard()
{
    m_periodCard = new CardContainer(QStringLiteral("Zeitraum"), QStringLiteral("calendar"));
    m_periodCard->setObjectName(QStringLiteral("datevPeriodCard"));
    QVBoxLayout* content = m_periodCard->contentLayout();
    content->setSpacing(14);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    // The fiscal year chip must stay last, because updateState() renames m_chips.last() when the
    // profile changes.
    const std::pair<QString, void (DatevExportView::*)()> presets[] = {
        { text(QStringLiteral("Letzter Monat")), &DatevExportView::applyLastMonth },
        { text(QStringLiteral("Letztes Quartal")), &DatevExportView::applyLastQuarter },
        { fiscalYearChipTitle(), &DatevExportView::applyCurrentFiscalYear },
    };
    for (const auto& [title, action] : presets) {
        auto* chip = new QuickPickChip(title, false);
        connect(chip, &QAbstractButton::clicked, this, action);
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    content->addLayout(chips);

    // The fields share m_from and m_to with the presets, so typing a date and clicking a chip
    // reach inputsChanged() by the same signals.
    m_dateRange = new ModernDateRangeFields(QStringLiteral("Von"), QStringLiteral("Bis"), m_from, m_to,
        { DateShortcut::today(), DateShortcut::startOfMonth() }, { DateShortcut::today(), DateShortcut::endOfMonth() });
    m_dateRange->setObjectName(QStringLiteral("datevPeriodFields"));
    // The fields take the height of the arrangement their width allows (side by side or stacked).
    m_dateRange->setFixedHeight(m_dateRange->sizeHint().height());
    m_dateRange->installEventFilter(this);
    content->addWidget(m_dateRange);
    content->addWidget(DatevViewParts::divider());
    m_corrections = new ModernToggle(QStringLiteral("Storno und Gutschriften einschließen"),
        QStringLiteral("Empfohlen: Original und Korrektur gleichen sich beim Steuerberater aus."), QString(),
        includeCorrections());
    m_corrections->setObjectName(QStringLiteral("datevIncludeCorrections"));
    // The slot stores the choice and nothing more; the recomputation follows from the change of
    // the setting.
    connect(m_corrections, &ModernToggle::isOnChanged, this, &DatevExportView::setIncludeCorrections);
    content->addWidget(m_corrections);
    return m_periodCard;
}

QWidget* DatevExportView::buildCheckCard()
{
    m_checkCard = new CardContainer(QStringLiteral("Prüfung"), QStringLiteral("checkmark.seal"));
    m_checkCard->setObjectName(QStringLiteral("datevCheckCard"));
    QVBoxLayout* content = m_checkCard->contentLayout();
    content->setSpacing(12);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(16);
    // updateState() fills the figures by index, so this order is fixed: documents, bookings, then
    // debit minus credit.
    const QString captions[] = { QStringLiteral("Belege"), QStringLiteral("Buchungssätze"),
        QStringLiteral("Summe (Soll − Haben)") };
    for (const QString& caption : captions) {
        StyledLabel* value = nullptr;
        figures->addWidget(figure(value, caption), 1);
        m_figures.append(value);
    }
    content->addLayout(figures);
    m_noFindings = DatevViewParts::symbolRow(QStringLiteral("checkmark.circle.fill"), DesignTokens::green(),
        FontSpec(TextStyle::Subheadline), text(QStringLiteral("Keine Auffälligkeiten")), DesignTokens::green(),
        FontSpec(TextStyle::Subheadline), 6);
    m_noFindings->setObjectName(QStringLiteral("datevNoFindings"));
    content->addWidget(m_noFindings);
    // Left empty here; rebuildFindings() clears and refills it on each update that has a
    // preparation. It must hold nothing but finding boxes, as findingRows() reads a widget from
    // every entry.
    m_findings = new QVBoxLayout;
    m_findings->setSpacing(8);
    content->addLayout(m_findings);
    m_noInvoices = DatevViewParts::wrappedLabel(
        text(QStringLiteral("Im gewählten Zeitraum gibt es keine ausgestellten Rechnungen.")),
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
    content->addWidget(m_noInvoices);
    return m_checkCard;
}

QWidget* DatevExportView::buildExportCard()
{
    auto* card = new CardContainer(QStringLiteral("Export"), QStringLiteral("square.and.arrow.up"));
    card->setObjectName(QStringLiteral("datevExportCard"));
    QVBoxLayout* content = card->contentLayout();
    content->setSpacing(10);
    m_csvButton = new ModernActionButton(QStringLiteral("CSV teilen"), QStringLiteral("square.and.arrow.up"),
        ModernActionButton::ActionStyle::Primary);
    connect(m_csvButton, &QAbstractButton::clicked, this, &DatevExportView::shareCSV);
    content->addWidget(m_csvButton);
    m_mailButton = new ModernActionButton(QStringLiteral("Per Mail an Steuerberater"), QStringLiteral("envelope"),
        ModernActionButton::ActionStyle::Secondary);
    connect(m_mailButton, &QAbstractButton::clicked, this, &DatevExportView::mailToTaxAdviser);
    // The three buttons fill the card's width alike.
    m_mailButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    content->addWidget(m_mailButton);
    m_fileName = new StyledLabel(QString(), FontSpec(TextStyle::Caption, std::nullopt, false, true),
        DesignTokens::secondary());
    m_fileName->setObjectName(QStringLiteral("datevFileName"));
    m_fileName->setAlignment(Qt::AlignCenter);
    m_fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    content->addWidget(m_fileName);
    content->addWidget(DatevViewParts::divider());
    // Its state depends on the number of clients with a debtor number and not on the batch, so it
    // can be used while blocking issues keep the two buttons above disabled.
    m_masterDataButton = new ModernActionButton(QStringLiteral("Debitoren-Stammdaten teilen"),
        QStringLiteral("person.2.badge.gearshape"), ModernActionButton::ActionStyle::Secondary);
    connect(m_masterDataButton, &QAbstractButton::clicked, this, &DatevExportView::shareMasterData);
    m_masterDataButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    content->addWidget(m_masterDataButton);
    m_masterDataCaption = DatevViewParts::wrappedLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary());
    content->addWidget(m_masterDataCaption);
    return card;
}

QWidget* DatevExportView::buildHintCard()
{
    auto* card = new CardContainer(QStringLiteral("Hinweis für den Steuerberater"), QStringLiteral("lightbulb"));
    card->setObjectName(QStringLiteral("datevHintCard"));
    card->contentLayout()->setSpacing(10);
    const QString hints[] = {
        QStringLiteral("Format: DATEV-Buchungsstapel (EXTF, Formatversion 13), ein Buchungssatz je Steuersatz, Beträge brutto."),
        QStringLiteral("Der Stapel enthält nur die Erlösseite (Rechnungsausgang) – Zahlungseingänge werden nicht mitgeliefert."),
        QStringLiteral("Reverse-Charge-Belege (§ 13b UStG) werden auf das konfigurierte 13b-Erlöskonto gebucht."),
        QStringLiteral("Kunden mit Debitorennummer werden auf ihr Personenkonto gebucht, alle übrigen auf den Sammeldebitor."),
    };
    for (const QString& hint : hints)
        card->contentLayout()->addWidget(DatevViewParts::symbolRow(QStringLiteral("info.circle"), DesignTokens::secondary(),
            FontSpec(TextStyle::Body), text(hint), DesignTokens::secondary(), FontSpec(TextStyle::Subheadline), 10, 22));
    return card;
}

// ---- Inputs ---------------------------------------------------------------------------------------

Date DatevExportView::dateFrom() const
{
    return m_from->value();
}

Date DatevExportView::dateTo() const
{
    return m_to->value();
}

void DatevExportView::setPeriod(const Date& from, const Date& to)
{
    // Both ends change as one input: one recomputation.
    m_settingPeriod = true;
    m_from->setValue(from);
    m_to->setValue(to);
    m_settingPeriod = false;
    // The call is explicit, so clicking a preset recomputes even if both dates already had these
    // values.
    inputsChanged();
}

bool DatevExportView::includeCorrections() const
{
    // Corrections count as included until the user has stored a choice.
    return m_services.defaults->boolValue(QLatin1String(includeCorrectionsKey), true);
}

void DatevExportView::setIncludeCorrections(bool include)
{
    // Ends the loop between switch and setting: when the handler of the defaults moves the switch
    // to the stored value, nothing is written again.
    if (include != includeCorrections())
        m_services.defaults->setValue(QLatin1String(includeCorrectionsKey), include);
}

void DatevExportView::applyCurrentFiscalYear()
{
    const CompanyProfile* company = profile();
    // Without a profile no start month is passed on, and currentFiscalYear() settles the period by
    // itself.
    const std::optional<int> startMonth = company
        ? std::optional<int>(DatevExportConfig::fromProfile(*company).fiscalYearStartMonth)
        : std::nullopt;
    const DatevExportPeriods::Period period = DatevExportPeriods::currentFiscalYear(m_services.now(), startMonth);
    setPeriod(period.from, period.to);
}

void DatevExportView::applyLastMonth()
{
    const DatevExportPeriods::Period period = DatevExportPeriods::lastMonth(m_services.now());
    setPeriod(period.from, period.to);
}

void DatevExportView::applyLastQuarter()
{
    const DatevExportPeriods::Period period = DatevExportPeriods::lastQuarter(m_services.now());
    setPeriod(period.from, period.to);
}

QString DatevExportView::fiscalYearChipTitle() const
{
    const CompanyProfile* company = profile();
    // A year starting in January is called a plain year; a start month of 7, for example, gives
    // "Aktuelles Wirtschaftsjahr".
    const bool shifted = company && DatevExportConfig::fromProfile(*company).fiscalYearStartMonth != 1;
    return text(shifted ? QStringLiteral("Aktuelles Wirtschaftsjahr") : QStringLiteral("Aktuelles Jahr"));
}

bool DatevExportView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dateRange && event->type() == QEvent::Resize) {
        const int height = m_dateRange->heightForWidth(m_dateRange->width());
        // Setting the height causes another resize, which comes back here. Comparing first ends
        // that after one step, once the height fits the width.
        if (height != m_dateRange->height())
            m_dateRange->setFixedHeight(height);
    }
    return QWidget::eventFilter(watched, event);
}

void DatevExportView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The fiscal year is applied on the first show only, so a period chosen by the user survives
    // hiding and showing. The early return avoids a second preparation, since setPeriod() has
    // already led to refresh().
    if (!m_hasInitializedRange) {
        m_hasInitializedRange = true;
        applyCurrentFiscalYear();
        return;
    }
    // Changes that arrived while the view was hidden were not computed; this makes up for them.
    refresh();
}

void DatevExportView::inputsChanged()
{
    // During setPeriod() the start may be new while the end is still old, and such a mixed period
    // must not be prepared. A hidden view leaves the work to showEvent().
    if (m_settingPeriod || !isVisible())
        return;
    refresh();
}

void DatevExportView::sourceChanged()
{
    ++m_sourceRevision;
    // The recomputation follows the notification once the context has finished telling it, and
    // once for a burst of them.
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    // With this view as context the call is dropped if the view is destroyed first. The flag is
    // cleared before refresh(), so a change that arrives during the preparation schedules another
    // run instead of being lost.
    QTimer::singleShot(0, this, [this] {
        m_refreshScheduled = false;
        if (isVisible())
            refresh();
    });
}

// ---- Outcome --------------------------------------------------------------------------------------

bool DatevExportView::showsPointer() const
{
    // A company without a profile is treated like one that has the export switched off.
    const CompanyProfile* company = profile();
    return !company || !company->datevEnabled();
}

std::optional<DatevExportService::Preparation> DatevExportView::refresh()
{
    // The empty result tells makeExport() that the export is not enabled. m_preparation keeps its
    // last value, which stays out of sight because the cards around it are hidden.
    if (showsPointer()) {
        updateState();
        return std::nullopt;
    }
    ObjectContext& context = *m_services.context;
    m_preparation = DatevExportService::prepare(m_from->value(), m_to->value(), includeCorrections(), companyScope(), context);
    // Counts with the same selection that exportFile() uses, so the button is enabled for just the
    // clients the file would hold.
    m_stammdatenClientCount
        = int(DatevStammdatenExportService::clientsWithDebtorNumber(companyScope(), context).size());
    updateState();
    // The caller gets a copy and can go on working with it even if a later refresh() replaces the
    // member.
    return m_preparation;
}

bool DatevExportView::isExportable() const
{
    // These are the conditions makeExport() checks again on a fresh preparation, because the data
    // can change between drawing the buttons and the click.
    return m_preparation && !m_preparation->hasBlockingIssues() && !m_preparation->bookings.isEmpty();
}

void DatevExportView::updateState()
{
    // Only draws what refresh() has left in the members and computes no batch, so it can also be
    // called alone, as the profile handler does.
    const bool pointer = showsPointer();
    m_pointerCard->setVisible(pointer);
    m_enabledCards->setVisible(!pointer);
    // The title depends on the start month in the profile, which can change while the view is
    // open.
    m_chips.last()->setText(fiscalYearChipTitle());

    const std::optional<DatevExportService::Preparation>& p = m_preparation;
    m_checkCard->setVisible(p.has_value());
    if (p) {
        m_figures[0]->setText(LocalizedStrings::count(double(p->invoiceCount)));
        m_figures[1]->setText(LocalizedStrings::count(double(p->bookings.size())));
        // Debit minus credit, both in cents: 11900 and 1900 are shown as 10000 cents.
        m_figures[2]->setText(DatevExportService::centsText(p->sollCents() - p->habenCents()));
        rebuildFindings();
        // With blocking issues the batch may be empty because of them, so the findings speak and
        // the line about missing invoices stays hidden.
        m_noInvoices->setVisible(p->bookings.isEmpty() && !p->hasBlockingIssues());
    }
    const bool exportable = isExportable();
    m_csvButton->setEnabled(exportable);
    m_mailButton->setEnabled(exportable);
    m_fileName->setVisible(exportable);
    // Uses the period of the preparation and not of the fields, so the name shown belongs to the
    // checked batch.
    m_fileName->setText(exportable ? DatevCSVWriter::fileName(p->dateFrom, p->dateTo) : QString());
    m_masterDataButton->setEnabled(m_stammdatenClientCount > 0);
    m_masterDataCaption->setText(m_stammdatenClientCount > 0
            ? LocalizedStrings::plural(
                QStringLiteral("Debitoren/Kreditoren-Datei (EXTF) mit Name und Anschrift der %lld Kunden mit Debitorennummer."),
                m_stammdatenClientCount)
            : text(QStringLiteral("Kein Kunde hat bisher eine DATEV-Debitorennummer (Kunden-Editor oder Einstellungen → DATEV-Export).")));
}

void DatevExportView::rebuildFindings()
{
    // takeAt() passes the item on to the caller, and deleting an item does not delete its widget,
    // so both are deleted here. The old rows vanish before the new ones are added.
    while (QLayoutItem* item = m_findings->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Needs a preparation; updateState() calls this only when there is one.
    const DatevValidationIssues& issues = m_preparation->issues;
    m_noFindings->setVisible(issues.isEmpty());
    for (const DatevValidationIssue& issue : issues) {
        const bool blocks = issue.severity == DatevValidationIssue::Severity::block;
        const QColor colour = blocks ? DesignTokens::red() : DesignTokens::orange();
        QWidget* row = DatevViewParts::symbolRow(
            blocks ? QStringLiteral("xmark.octagon.fill") : QStringLiteral("exclamationmark.triangle.fill"), colour,
            FontSpec(TextStyle::Body), issue.message, DesignTokens::primary(), FontSpec(TextStyle::Subheadline), 10);
        QWidget* box = DatevViewParts::tintedBox(row, colour, 0.06, 10);
        // The object name carries the severity and the property the text; findingRows() reads both
        // back, so a change here must be made there too.
        box->setObjectName(blocks ? QStringLiteral("datevFindingBlock") : QStringLiteral("datevFindingWarning"));
        box->setProperty("message", issue.message);
        m_findings->addWidget(box);
    }
}

QList<std::pair<QString, QString>> DatevExportView::findingRows() const
{
    // Reads the boxes in the layout and not m_preparation, so the result is what the screen shows,
    // in the same order.
    QList<std::pair<QString, QString>> rows;
    for (int index = 0; index < m_findings->count(); ++index) {
        const QWidget* box = m_findings->itemAt(index)->widget();
        rows.append({ box->objectName() == QLatin1String("datevFindingBlock") ? QStringLiteral("xmark.octagon.fill")
                                                                             : QStringLiteral("exclamationmark.triangle.fill"),
            box->property("message").toString() });
    }
    return rows;
}

// ---- Actions --------------------------------------------------------------------------------------

void DatevExportView::alert(const QString& titleKey, const QString& message)
{
    // The title is looked up by key, while the message must arrive already translated, as error
    // descriptions do.
    auto* box = new HouseAlert(QMessageBox::Warning, text(titleKey), message, QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("datevExportAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the caller carries on while the alert is still showing; the box
    // deletes itself when closed.
    box->open();
}

std::optional<std::pair<DatevExportService::Preparation, DatevExportService::ExportResult>> DatevExportView::makeExport()
{
    // Prepares anew instead of using m_preparation, which could be older than the latest change.
    // Every failing branch below shows its own alert, so callers just return on an empty result.
    const std::optional<DatevExportService::Preparation> p = refresh();
    if (!p) {
        alert(QStringLiteral("DATEV-Export nicht möglich"), text(QStringLiteral("DATEV-Export ist nicht aktiviert.")));
        return std::nullopt;
    }
    // The findings of the fresh preparation are on screen now; the alert points there.
    if (p->hasBlockingIssues()) {
        alert(QStringLiteral("DATEV-Export nicht möglich"),
            text(QStringLiteral("Die Prüfung meldet Fehler, die den Export verhindern. Bitte die Hinweise unter „Prüfung“ beheben; es wurde nichts exportiert.")));
        return std::nullopt;
    }
    // Tested after the blocking issues: an empty batch that also has errors should point the user
    // to the errors and not to the period.
    if (p->bookings.isEmpty()) {
        alert(QStringLiteral("DATEV-Export nicht möglich"),
            text(QStringLiteral("Im gewählten Zeitraum gibt es keine ausgestellten Rechnungen.")));
        return std::nullopt;
    }
    Result<DatevExportService::ExportResult, DatevExportService::ExportFailure> result
        = DatevExportService::exportBatch(*p, m_services.now());
    if (!result) {
        alert(QStringLiteral("DATEV-Export fehlgeschlagen"), DatevExportService::description(result.error()));
        return std::nullopt;
    }
    // The preparation goes along with the file because the mail needs its dates for the subject.
    return std::make_pair(*p, result.value());
}

void DatevExportView::shareCSV()
{
    const auto batch = makeExport();
    if (!batch)
        return;
    ExportService::save(csvFile(batch->second.data, batch->second.fileName), {}, this);
}

MailDraft DatevExportView::mailDraft(
    const DatevExportService::Preparation& preparation, const DatevExportService::ExportResult& result)
{
    MailDraft draft;
    // The dates come from the preparation the attachment was made from, so the subject fits the
    // file whatever the fields show. No recipient is set in the draft.
    draft.subject = LocalizedStrings::format(QStringLiteral("DATEV-Buchungsstapel %@ bis %@"),
        { DateFormatting::germanDate(preparation.dateFrom), DateFormatting::germanDate(preparation.dateTo) });
    draft.body = text(QStringLiteral("datev.mail.body"));
    draft.attachments.append(csvFile(result.data, result.fileName));
    return draft;
}

void DatevExportView::mailToTaxAdviser()
{
    // Checked first, so that no batch is prepared and written when there is no way to send it.
    if (!ExportService::canComposeMail()) {
        alert(QStringLiteral("Kein Mailprogramm gefunden"),
            text(QStringLiteral("Quorvel findet kein Mailprogramm (xdg-email). Bitte den Buchungsstapel mit „CSV teilen“ sichern und selbst versenden.")));
        return;
    }
    const auto batch = makeExport();
    if (!batch)
        return;
    ExportService::mail(mailDraft(batch->first, batch->second), this);
}

void DatevExportView::shareMasterData()
{
    // Does not go through makeExport(): bookings and their findings have no bearing on master
    // data. exportFile() makes its own checks and returns a message that can be shown as it is.
    Result<DatevStammdatenExportService::ExportResult, DatevStammdatenExportService::Failure> result
        = DatevStammdatenExportService::exportFile(companyScope(), *m_services.context, m_services.now());
    if (!result) {
        alert(QStringLiteral("Debitoren-Stammdaten nicht erstellt"), result.error().description);
        return;
    }
    ExportService::save(csvFile(result.value().data, result.value().fileName), {}, this);
}
