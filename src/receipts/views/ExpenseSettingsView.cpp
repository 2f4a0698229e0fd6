/*
 * Lays out the settings for receipts as a scrolling column of cards and keeps their changing parts
 * current. The constructor builds the cards first and connects the signals last, because the
 * update methods write into labels the build methods create. After that each source has its own
 * path: the active company leads to updateCompany(), the storage monitor to updateStorageFull(),
 * and a stored default to the recognition toggle. The storage figures are measured in the
 * background each time the page is shown, from showEvent() through loadUsage() to setUsage().
 */
#include "receipts/views/ExpenseSettingsView.h"

#include "receipts/CounterStoreMonitor.h"
#include "receipts/ReceiptRecognition.h"
#include "receipts/views/CounterStoreFullBanner.h"

#include "company/ActiveCompany.h"
#include "company/views/CompanyContextLine.h"
#include "expenses/views/ExpenseHintText.h"
#include "format/ByteCountText.h"
#include "format/DateFormatting.h"
#include "model/CompanyProfile.h"
#include "model/ExpenseDocument.h"
#include "numbering/issuing/TrashRetention.h"
#include "store/BackgroundReading.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "ui/views/ActivityIndicator.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/StyledLabel.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// The largest received file, in mebibytes.
constexpr qint64 fileLimitMiB = ExpenseDocument::maximumByteSize >> 20;

// A citation such as "§ 147 AO, § 14b UStG" wraps only after its commas, never inside "§ 147 AO".
QString keptTogether(const QString& citation)
{
    // The spaces inside each part become non-breaking, and the parts are joined again with an
    // ordinary space after the comma. A citation without a comma, such as "Art. 958f OR", is a
    // single part and cannot wrap at all.
    QStringList parts = citation.split(QStringLiteral(", "));
    for (QString& part : parts)
        part.replace(QLatin1Char(' '), QChar::Nbsp);
    return parts.join(QStringLiteral(", "));
}

// The label has no parent yet; the layout it is added to gives it one.
StyledLabel* wrapping(const QString& text, const FontSpec& font, const QColor& color)
{
    auto* label = new StyledLabel(text, font, color);
    label->setWordWrap(true);
    return label;
}

// A label and its figure on one line.
QWidget* figureRow(const QString& labelKey, StyledLabel*& value)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new StyledLabel(LocalizedStrings::text(labelKey), FontSpec(TextStyle::Body), DesignTokens::primary()));
    line->addStretch(1);
    // The figure starts empty and is handed back through the reference, so that setUsage() can
    // fill it later.
    value = new StyledLabel(QString(), FontSpec(TextStyle::Body, QFont::DemiBold, true), DesignTokens::primary());
    line->addWidget(value);
    return row;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    // HexArgb keeps the alpha of the border colour, which the default form of name() would drop.
    // The colour is read once, when the line is made.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    return line;
}

} // namespace

// Picks the retention period, the law behind it and the key of the text on procedure for a stored
// country. Austria, for example, gives 7 years under "§ 132 BAO" with the general text.
ExpenseSettingsView::RetentionRule ExpenseSettingsView::retentionRule(const std::optional<QString>& country)
{
    // Without a country the German rule applies.
    const CompanyCountry chosen = country ? CompanyCountry::fromStored(*country) : CompanyCountry(CompanyCountry::germany);
    const QString general = QStringLiteral("expense.settings.procedure");
    // There is no default branch, so a compiler that warns about unhandled values can point out a
    // country added later. Until it has a case, such a country would fall through to the German
    // period and citation below.
    switch (CompanyCountry::Value(chosen)) {
    case CompanyCountry::germany:
        break;
    case CompanyCountry::austria:
        return { chosen, 7, QStringLiteral("§ 132 BAO"), general };
    case CompanyCountry::switzerland:
        return { chosen, 10, QStringLiteral("Art. 958f OR"), general };
    case CompanyCountry::france:
        return { chosen, 10, QStringLiteral("Code de commerce L123-22"), general };
    case CompanyCountry::luxembourg:
        return { chosen, 10, QStringLiteral("Art. 65 LTVA, Art. 16 Code de commerce"), general };
    case CompanyCountry::netherlands:
        return { chosen, 7, QStringLiteral("Art. 52 AWR, Art. 2:10 BW"), general };
    }
    // Germany leaves the switch and ends here; it is the one listed country with a procedure text
    // of its own.
    return { chosen, 8, QStringLiteral("§ 147 AO, § 14b UStG"), QStringLiteral("expense.settings.procedure.de") };
}

// A monitor in the services replaces the shared one. The banner is given the same monitor, so the
// banner and the number server card follow one state.
ExpenseSettingsView::ExpenseSettingsView(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_monitor(services.monitor ? *services.monitor : CounterStoreMonitor::shared())
{
    setObjectName(QStringLiteral("expenseSettings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The page takes the width of the viewport, so its texts wrap there; with the horizontal bar
    // off, a wider page would be cut off without a way to scroll to the rest.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(area);

    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(24, 24, 24, 24);
    m_page = centring;
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(640);
    m_column = new QVBoxLayout(columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(20);
    // The stretches of 1, 100 and 1 give the column nearly the whole width until it reaches its
    // maximum, and then share what is left. In a viewport of 1000 with margins of 24, 952 remain:
    // 640 for the column and 156 on each side.
    centring->addStretch(1);
    centring->addWidget(columnWidget, 100);
    centring->addStretch(1);
    area->setWidget(page);

    m_companyLine = new CompanyContextLine(m_services.activeCompany);
    m_column->addWidget(m_companyLine);
    m_column->addWidget(new CounterStoreFullBanner(m_monitor, nullptr));
    // Each call appends its card to the column, so the order of the calls is the order on the
    // page.
    buildRecognitionCard();
    buildOriginalsCard();
    buildNumberServerCard();
    buildRetentionCard();
    // The stretch takes up spare height at the end, which keeps the cards together at the top.
    m_column->addStretch(1);

    // Both signals lead to one update, since the company line depends on the list of companies and
    // the retention text on the profile.
    connect(&m_services.activeCompany, &ActiveCompany::companiesChanged, this, &ExpenseSettingsView::updateCompany);
    connect(&m_services.activeCompany, &ActiveCompany::profileChanged, this, &ExpenseSettingsView::updateCompany);
    connect(&m_monitor, &CounterStoreMonitor::storageFullSinceChanged, this, &ExpenseSettingsView::updateStorageFull);
    // The signal carries the key that changed, and other keys are ignored. A setting changed
    // elsewhere thus moves the toggle while the page is open.
    connect(&m_services.defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(ReceiptRecognition::recognizeReceiptsKey))
            m_recognition->setOn(ReceiptRecognition::recognizesReceipts(m_services.defaults));
    });
    // The signals report later changes alone, so the present state is filled in here.
    updateCompany();
    updateStorageFull();
}

CardContainer* ExpenseSettingsView::addCard(const QString& name, const QString& titleKey, const QString& icon, int spacing)
{
    auto* card = new CardContainer(titleKey, icon);
    card->setObjectName(name);
    card->contentLayout()->setSpacing(spacing);
    // A card takes the present width mode when it is made, because resizeEvent() passes the mode
    // on only when it changes. The list of cards is what that method walks.
    card->setCompact(m_compact);
    m_column->addWidget(card);
    m_cards.append(card);
    return card;
}

void ExpenseSettingsView::buildRecognitionCard()
{
    CardContainer* card = addCard(QStringLiteral("recognition"), QStringLiteral("Belegerkennung"),
        QStringLiteral("text.viewfinder"), 12);
    m_recognition = new ModernToggle(QStringLiteral("Angaben aus PDFs und Fotos lesen"), QString(),
        QStringLiteral("text.viewfinder"), ReceiptRecognition::recognizesReceipts(m_services.defaults));
    m_recognition->setObjectName(QStringLiteral("recognizeReceipts"));
    // Written at once: the next file read sees it.
    connect(m_recognition, &ModernToggle::isOnChanged, this, [this](bool on) {
        m_services.defaults.setValue(QLatin1String(ReceiptRecognition::recognizeReceiptsKey), on);
    });
    card->contentLayout()->addWidget(m_recognition);
    card->contentLayout()->addWidget(new ExpenseHintText(
        LocalizedStrings::text(QStringLiteral("expense.settings.recognition.caption")), QStringLiteral("info.circle"),
        DesignTokens::secondary()));
}

void ExpenseSettingsView::buildOriginalsCard()
{
    CardContainer* card = addCard(QStringLiteral("originals"), QStringLiteral("Originale"), QStringLiteral("doc.on.doc"), 12);
    // The indicator stands in for the figures until setUsage() hides it and shows them.
    m_measuring = new ActivityIndicator(18);
    m_measuring->setObjectName(QStringLiteral("measuring"));
    card->contentLayout()->addWidget(m_measuring, 0, Qt::AlignLeft);

    m_figures = new QWidget;
    m_figures->setObjectName(QStringLiteral("figures"));
    auto* rows = new QVBoxLayout(m_figures);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    rows->addWidget(figureRow(QStringLiteral("Gespeicherte Dateien"), m_documentCount));
    rows->addWidget(figureRow(QStringLiteral("Belegter Speicher"), m_totalBytes));
    m_trashRow = figureRow(QStringLiteral("Davon im Papierkorb"), m_trashedBytes);
    rows->addWidget(m_trashRow);
    // The names can be set only now, as figureRow() has just created these labels.
    m_documentCount->setObjectName(QStringLiteral("documentCount"));
    m_totalBytes->setObjectName(QStringLiteral("totalBytes"));
    m_trashedBytes->setObjectName(QStringLiteral("trashedBytes"));
    m_figures->hide();
    card->contentLayout()->addWidget(m_figures);

    // The limit is the byte size shifted right by 20 bits, in whole mebibytes: 26,214,400 bytes
    // would read as 25, and any remainder is dropped.
    card->contentLayout()->addWidget(new ExpenseHintText(
        LocalizedStrings::format(QStringLiteral("expense.settings.storage.caption %lld"), QVariantList { fileLimitMiB }),
        QStringLiteral("info.circle"), DesignTokens::secondary()));
}

void ExpenseSettingsView::buildNumberServerCard()
{
    CardContainer* card = addCard(QStringLiteral("numberServer"), QStringLiteral("Gemeinsamer Nummernspeicher"),
        QStringLiteral("icloud"), 10);
    // The hint is made without a text; updateStorageFull() writes it through the hint's own label
    // and decides whether it shows.
    auto* hint = new ExpenseHintText(QString(), QStringLiteral("exclamationmark.triangle"), DesignTokens::red());
    hint->setObjectName(QStringLiteral("storageFullSince"));
    m_storageFullHint = hint;
    m_storageFullText = hint->label();
    card->contentLayout()->addWidget(hint);
    card->contentLayout()->addWidget(wrapping(LocalizedStrings::text(QStringLiteral("expense.settings.numberServer.caption")),
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary()));
}

void ExpenseSettingsView::buildRetentionCard()
{
    CardContainer* card = addCard(QStringLiteral("retention"), QStringLiteral("Aufbewahrung"), QStringLiteral("archivebox"), 12);
    // This text and the one on procedure stay empty until updateCompany() knows the country.
    m_retention = wrapping(QString(), FontSpec(TextStyle::Body), DesignTokens::primary());
    m_retention->setObjectName(QStringLiteral("retentionText"));
    card->contentLayout()->addWidget(m_retention);
    // The cast stores the days as the 64-bit integer that %lld stands for.
    card->contentLayout()->addWidget(wrapping(
        LocalizedStrings::format(QStringLiteral("expense.settings.deletion %lld"), QVariantList { qint64(TrashRetention::retentionDays) }),
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary()));
    card->contentLayout()->addWidget(divider());
    m_procedure = wrapping(QString(), FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
    m_procedure->setObjectName(QStringLiteral("procedureText"));
    card->contentLayout()->addWidget(m_procedure);
}

void ExpenseSettingsView::updateCompany()
{
    // With a single company, or none, there is nothing to tell apart and the line is hidden.
    m_companyLine->setVisible(m_services.activeCompany.companies().size() >= 2);
    const CompanyProfile* profile = m_services.activeCompany.profile();
    // No active profile is passed on as no country, which gives the German rule.
    const RetentionRule rule = retentionRule(profile ? std::optional<QString>(profile->country()) : std::nullopt);
    // The values must stand in the order of the placeholders: the country's name, the years, then
    // the citation.
    m_retention->setText(LocalizedStrings::format(QStringLiteral("expense.settings.retention %@ %lld %@"),
        QVariantList { rule.country.displayName(), rule.years, keptTogether(rule.legalReference) }));
    m_procedure->setText(LocalizedStrings::text(rule.procedureKey));
}

void ExpenseSettingsView::updateStorageFull()
{
    const std::optional<Date> since = m_monitor.storageFullSince();
    // The text is written only when there is a date. Once the storage is no longer full, the old
    // text stays in the hidden hint and is replaced before it shows again.
    m_storageFullHint->setVisible(since.has_value());
    if (since)
        m_storageFullText->setText(LocalizedStrings::format(
            QStringLiteral("expense.settings.storageFullSince %@"), QVariantList { DateFormatting::germanDate(*since) }));
}

void ExpenseSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Measuring at each show, not once in the constructor, picks up files that were added or
    // removed while the page was hidden.
    loadUsage();
}

void ExpenseSettingsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width equal to compactWidth still counts as wide.
    const bool compact = event->size().width() < compactWidth;
    // Margins and cards are touched only when the limit is crossed, not at every step while a
    // window is being dragged.
    if (compact == m_compact)
        return;
    m_compact = compact;
    // The wide padding must match the margin set in the constructor, or the page would jump after
    // its first change to compact and back.
    const int padding = compact ? 16 : 24;
    m_page->setContentsMargins(padding, padding, padding, padding);
    for (CardContainer* card : std::as_const(m_cards))
        card->setCompact(compact);
}

// Defined here because deleting the BackgroundReading held by the unique_ptr needs its complete
// type, which this file includes.
ExpenseSettingsView::~ExpenseSettingsView() = default;

void ExpenseSettingsView::loadUsage()
{
    // Without a store nothing is measured, and the card stays as it is.
    PersistentStore* store = m_services.context.store();
    if (!store)
        return;
    // Measured on a context of its own thread. A page that goes meanwhile leaves the measurement to
    // end there, before the store goes.
    if (!m_usageReading)
        m_usageReading = std::make_unique<BackgroundReading>(store, QStringLiteral("Speicherbelegung"));
    // The first function works with the reader it is given and captures nothing of the page, so it
    // touches no widget. The second takes the finished result and writes it into the labels.
    m_usageReading->start<ExpenseStorageUsage>(
        [](ObjectContext& reader) { return ExpenseStorageUsage::measure(reader); },
        [this](ExpenseStorageUsage usage) { setUsage(usage); });
}

// Nothing brings the indicator back, so at a later show the previous figures stay in view until
// the new ones replace them.
void ExpenseSettingsView::setUsage(const ExpenseStorageUsage& usage)
{
    m_usage = usage;
    m_measuring->hide();
    // The count is grouped the German way whatever the system's locale: 1234 reads "1.234".
    m_documentCount->setText(QLocale(QLocale::German, QLocale::Germany).toString(usage.documentCount));
    m_totalBytes->setText(ByteCountText::fileStyle(usage.totalBytes));
    m_trashedBytes->setText(ByteCountText::fileStyle(usage.trashedBytes));
    // The trash is part of the total above it, and its row is left out when it holds no bytes.
    m_trashRow->setVisible(usage.trashedBytes > 0);
    m_figures->show();
}
