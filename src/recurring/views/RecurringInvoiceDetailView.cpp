// The screen of one recurring template.
#include "recurring/views/RecurringInvoiceDetailView.h"

#include "recurring/RecurrenceInterval.h"
#include "recurring/RecurringLineAmounts.h"
#include "recurring/RecurringSchedule.h"
#include "recurring/RecurringServicePeriodMode.h"
#include "recurring/views/EarlyRecurringGeneration.h"
#include "recurring/views/RecurringPalette.h"

#include "catalog/UnitVocabulary.h"
#include "company/CompanyDirectory.h"
#include "format/DateFormatting.h"
#include "model/Client.h"
#include "model/ClientAddressBlock.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "payments/SkontoTier.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "ui/views/ActivityIndicator.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/StatusBadge.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

using DateFormatting::germanDate;

// Shows one recurring template as a page of cards under a bar with its title, delete and edit
// buttons. The screen keeps the template's id and looks the object up again when it rebuilds or a
// click needs it. Changes in the context that touch the template or its invoices queue one
// rebuild, which makes all cards anew and swaps them into the scroll area; a template that is gone
// or no longer live leads to closeRequested instead. Early generation is left to m_early, whose
// signals come back as a rebuild or a call of the invoice handler. Deletion closes the screen
// first and removes the object afterwards, through the context alone.
QString days(int count)
{
    return LocalizedStrings::plural(QStringLiteral("%lld Tage"), count);
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // HexArgb keeps the 0.18 opacity in the style sheet; the plain name() would write the colour
    // without its alpha.
    line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                            .arg(DesignTokens::withOpacity(DesignTokens::secondary(), 0.18).name(QColor::HexArgb)));
    return line;
}

// The row is made without a parent; the layout it is added to gives it one, and with that an
// owner.
QWidget* symbolRow(const QString& symbol, const QColor& color, const QString& label)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolView(symbol, { TextStyle::Caption }, color));
    layout->addWidget(new StyledLabel(label, { TextStyle::Subheadline }, DesignTokens::secondary()), 1);
    return row;
}

// What a card without entries says in their place: a tray over the text, centred.
QWidget* emptyCardNote(const QString& label)
{
    auto* empty = new QWidget;
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(10);
    column->addWidget(new SymbolView(QStringLiteral("tray"), { TextStyle::Title2 }, DesignTokens::secondary()), 0, Qt::AlignHCenter);
    column->addWidget(new StyledLabel(label, { TextStyle::Body }, DesignTokens::secondary()), 0, Qt::AlignHCenter);
    return empty;
}

// The rounded, tinted ground of the header card.
class HeaderCard : public QWidget
{
public:
    explicit HeaderCard(const QColor& color) : m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath ground;
        // The one-pixel pen is centred on the path, so the rectangle is inset by half a pixel. At
        // a width of 100 the path runs from 0.5 to 99.5 and the border fills the outermost pixels
        // instead of being cut in half.
        ground.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(ground, DesignTokens::withOpacity(m_color, 0.03));
        painter.setPen(QPen(DesignTokens::withOpacity(m_color, 0.10), 1));
        painter.drawPath(ground);
    }

private:
    QColor m_color;
};

// A filled circle or capsule behind its children.
class Capsule : public QWidget
{
public:
    Capsule(const QColor& fill, bool circle) : m_fill(fill), m_circle(circle) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A circle takes half the width and expects a square widget: 56 by 56 gives a radius of
        // 28. A capsule takes half the height, so one 20 high gets ends of radius 10 however wide
        // its text is.
        const double radius = m_circle ? width() / 2.0 : height() / 2.0;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(path, m_fill);
    }

private:
    QColor m_fill;
    bool m_circle;
};

// A whole row that reacts to a click, with a light highlight under the pointer.
class RowButton : public QAbstractButton
{
public:
    RowButton()
    {
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves; paintEvent reads
        // underMouse() and needs that repaint to show or remove the highlight.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The cursor doubles as the mark of a clickable row: the invoices card sets an arrow when
        // there is no handler, and the highlight then stays away without a flag of its own.
        if (!underMouse() || !isEnabled() || cursor().shape() != Qt::PointingHandCursor)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, DesignTokens::withOpacity(DesignTokens::accent(), 0.06));
    }
};

QColor statusColor(DocumentStatus status)
{
    // Without a default case, a compiler that checks enum switches can point out a status added
    // later. Draft breaks out and gets the neutral colour below.
    switch (status) {
    case DocumentStatus::sent:
        return DesignTokens::blue();
    case DocumentStatus::paid:
        return RecurringPalette::green();
    case DocumentStatus::overdue:
        return DesignTokens::red();
    case DocumentStatus::cancelled:
        return DesignTokens::orange();
    case DocumentStatus::draft:
        break;
    }
    return DesignTokens::secondary();
}

} // namespace

// Only the id of the template is kept, since the object can be deleted while the screen is open.
// m_early is given the member m_now because the parameter has already been moved from, so m_now
// must be declared before m_early.
RecurringInvoiceDetailView::RecurringInvoiceDetailView(
    ObjectContext& context, RecurringInvoice& recurring, std::function<Date()> now, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_id(recurring.objectID())
    , m_now(std::move(now))
    , m_early(new EarlyRecurringGeneration(context, this, m_now))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(24, 14, 24, 10);
    bar->setSpacing(10);
    m_title = new StyledLabel(recurring.name(), { TextStyle::Title2, QFont::Bold }, DesignTokens::primary());
    bar->addWidget(m_title, 1);
    m_delete = new ModernActionButton(QStringLiteral("Löschen"), QStringLiteral("trash"),
        ModernActionButton::ActionStyle::Destructive);
    m_edit = new ModernActionButton(QStringLiteral("Bearbeiten"), QStringLiteral("pencil"),
        ModernActionButton::ActionStyle::Primary);
    // Stays disabled until setEditHandler brings a handler that can be called.
    m_edit->setEnabled(false);
    bar->addWidget(m_delete);
    bar->addWidget(m_edit);
    outer->addLayout(bar);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_scroll, 1);

    connect(m_delete, &QAbstractButton::clicked, this, &RecurringInvoiceDetailView::requestDelete);
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        // The template is looked up at the moment of the click, so the handler gets the current
        // object, or null if the context no longer has it. The this-> is needed because the
        // constructor's parameter has the same name.
        if (m_editHandler)
            m_editHandler(this->recurring());
    });
    // The early entry reads isWorking() while it is built, so a rebuild is what swaps its chevron
    // for the activity indicator and back.
    connect(m_early, &EarlyRecurringGeneration::workingChanged, this, [this] { rebuild(); });
    connect(m_early, &EarlyRecurringGeneration::created, this, [this](Invoice* invoice) {
        if (m_invoiceHandler)
            m_invoiceHandler(invoice);
    });
    connect(&m_context, &ObjectContext::objectsDidChange, this, &RecurringInvoiceDetailView::contextChanged);
    // The first page is built before the caller can set handlers; setInvoiceHandler therefore
    // builds it again.
    rebuild();
}

void RecurringInvoiceDetailView::setEditHandler(std::function<void(RecurringInvoice*)> edit)
{
    m_editHandler = std::move(edit);
    // An empty function disables the button again, so passing one withdraws editing.
    m_edit->setEnabled(bool(m_editHandler));
}

void RecurringInvoiceDetailView::setInvoiceHandler(std::function<void(Invoice*)> open)
{
    m_invoiceHandler = std::move(open);
    // Whether the invoice rows look clickable is decided while they are built, so a new handler
    // needs new rows.
    rebuild();
}

RecurringInvoice* RecurringInvoiceDetailView::recurring() const
{
    // Gives null once the context no longer has an object registered under the id; rebuild() takes
    // that as a reason to close.
    return ManagedObject::as<RecurringInvoice>(m_context.registeredObject(m_id));
}

// Decides whether a change concerns this screen and queues at most one rebuild for it. Relevant
// are the template itself, an invoice pointing at it and the deletion of an invoice.
void RecurringInvoiceDetailView::contextChanged(const ObjectChanges& changes)
{
    RecurringInvoice* shown = recurring();
    // A template that can't be found counts as touched, so that rebuild() runs and asks for the
    // screen to be closed.
    bool touches = !shown;
    for (ManagedObject* object : changes.all()) {
        if (object == shown)
            touches = true;
        else if (const auto* invoice = ManagedObject::as<Invoice>(object); invoice && invoice->recurringInvoice() == shown)
            touches = true;
    }
    // Deleted invoices no longer point at the template: any deletion of an invoice counts.
    if (!touches && !changes.deleted.isEmpty() && changes.touches(Invoice::entityDescription()))
        touches = true;
    // Several notifications before the event loop runs again share one rebuild: three saves in a
    // row set the flag once and build the page once.
    if (!touches || m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    // Waiting for the event loop keeps the page from being torn down in the middle of the
    // context's notification. With this as the receiver, the timer is dropped if the screen is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change that arrives during it can queue the next one.
        m_rebuildQueued = false;
        rebuild();
    });
}

void RecurringInvoiceDetailView::rebuild()
{
    RecurringInvoice* shown = recurring();
    // Nothing is built for a template that is gone or no longer live; the old page stays until the
    // owner closes the screen.
    if (!shown || !RecurringSchedule::isLive(shown)) {
        // m_closing lets the request go out once, however many rebuilds follow; confirmDelete sets
        // it too.
        if (!m_closing) {
            m_closing = true;
            // Deferred because rebuild() also runs in the constructor, when nobody can be
            // connected to closeRequested yet. RecurringCaptureFlow, for one, connects after
            // creating the view.
            QTimer::singleShot(0, this, &RecurringInvoiceDetailView::closeRequested);
        }
        return;
    }
    m_title->setText(shown->name());
    // The entry belongs to the page about to be deleted. buildScheduleCard sets the pointer again
    // only if an early invoice is possible, so without this reset it could be left dangling.
    m_earlyEntry = nullptr;
    auto* content = new QWidget;
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(24, 8, 24, 24);
    auto* column = new QWidget;
    column->setMaximumWidth(1200);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);
    stack->addWidget(buildHeader(*shown));
    auto* columns = new QHBoxLayout;
    columns->setSpacing(20);
    auto* left = new QWidget;
    left->setMinimumWidth(260);
    left->setMaximumWidth(340);
    auto* leftStack = new QVBoxLayout(left);
    leftStack->setContentsMargins(0, 0, 0, 0);
    leftStack->setSpacing(20);
    leftStack->addWidget(buildClientCard(*shown));
    leftStack->addWidget(buildScheduleCard(*shown));
    // An unset note and an empty one are treated alike and get no card. The titles are byte
    // strings with an umlaut-like "ß" in the second, hence fromUtf8 below.
    for (const auto& [note, title] : { std::pair { shown->headerNote(), "Kopftext" }, { shown->footerNote(), "Fußtext" } }) {
        if (!note || note->isEmpty())
            continue;
        auto* card = new CardContainer(QString::fromUtf8(title), QStringLiteral("text.quote"));
        auto* label = new StyledLabel(*note, { TextStyle::Body }, DesignTokens::secondary());
        label->setWordWrap(true);
        card->contentLayout()->addWidget(label);
        leftStack->addWidget(card);
    }
    leftStack->addStretch(1);
    auto* right = new QWidget;
    auto* rightStack = new QVBoxLayout(right);
    rightStack->setContentsMargins(0, 0, 0, 0);
    rightStack->setSpacing(20);
    rightStack->addWidget(buildLinesCard(*shown));
    rightStack->addWidget(buildInvoicesCard(*shown));
    rightStack->addStretch(1);
    columns->addWidget(left, 0, Qt::AlignTop);
    columns->addWidget(right, 1, Qt::AlignTop);
    stack->addLayout(columns);
    stack->addStretch(1);
    // The column takes the width up to its maximum of 1200; beyond that the stretches on both
    // sides take the rest and keep it centred.
    centre->addStretch(0);
    centre->addWidget(column, 1);
    centre->addStretch(0);
    // takeWidget() hands the old page back to the caller, so it is deleted here along with its
    // cards and rows. In the first build it returns null, and deleting null does nothing.
    delete m_scroll->takeWidget();
    // card() and shownTexts() search below this pointer, so it has to move to the new page
    // together with the scroll area.
    m_content = content;
    m_scroll->setWidget(content);
}

// One colour chosen by the interval tints the ground, the circle and the symbol; the badge is
// coloured by the active state instead.
QWidget* RecurringInvoiceDetailView::buildHeader(RecurringInvoice& recurring)
{
    const RecurrenceInterval interval = RecurrenceInterval::of(recurring);
    const QColor color = RecurringPalette::intervalColor(interval);
    auto* card = new HeaderCard(color);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(12);
    // True asks for the circle form, which is round only because the next line fixes equal width
    // and height.
    auto* circle = new Capsule(DesignTokens::withOpacity(color, 0.12), true);
    circle->setFixedSize(56, 56);
    auto* circleLayout = new QHBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    circleLayout->addWidget(new SymbolView(QStringLiteral("arrow.clockwise"), { TextStyle::Title2 }, color), 0, Qt::AlignCenter);
    row->addWidget(circle);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(new StyledLabel(interval.title(), { TextStyle::Headline }, DesignTokens::primary()));
    // One value picks both the fill and the word of the badge, so the two can't disagree.
    const bool active = RecurringTemplateOrder::effectiveIsActive(recurring);
    auto* badge = new Capsule(active ? RecurringPalette::green() : DesignTokens::secondary(), false);
    auto* badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(8, 4, 8, 4);
    badgeLayout->addWidget(new StyledLabel(text(active ? "Aktiv" : "Inaktiv"), { TextStyle::Caption, QFont::Bold }, Qt::white));
    first->addWidget(badge);
    first->addStretch(1);
    titles->addLayout(first);
    titles->addWidget(new StyledLabel(recurring.name(), { TextStyle::Subheadline }, DesignTokens::secondary()));
    row->addLayout(titles, 1);

    auto* amounts = new QVBoxLayout;
    amounts->setSpacing(2);
    auto* gross = new StyledLabel(CurrencyStore::format(RecurringLineAmounts::grossPerInterval(recurring)),
        { TextStyle::Title2, QFont::Bold, true }, DesignTokens::primary());
    gross->setAlignment(Qt::AlignRight);
    auto* per = new StyledLabel(text("pro Intervall"), { TextStyle::Caption }, DesignTokens::secondary());
    per->setAlignment(Qt::AlignRight);
    amounts->addWidget(gross);
    amounts->addWidget(per);
    row->addLayout(amounts);
    return card;
}

CardContainer* RecurringInvoiceDetailView::buildClientCard(RecurringInvoice& recurring)
{
    auto* card = new CardContainer(QStringLiteral("Kunde"), QStringLiteral("person.fill"));
    // Checked before client() is dereferenced; a template without a live client gets the warning
    // row in the other branch.
    if (RecurringSchedule::hasLiveClient(recurring)) {
        const Client* client = recurring.client();
        card->contentLayout()->setSpacing(4);
        card->contentLayout()->addWidget(
            new StyledLabel(client->displayName(), { TextStyle::Body, QFont::DemiBold }, DesignTokens::primary()));
        // The company is the template's own, found by its companyID. Its country becomes the home
        // country for the address block, with "DE" standing in when no profile is found.
        const CompanyProfile* company
            = CompanyDirectory::profile(CompanyScope::fromCompanyID(recurring.companyID()), m_context);
        const QString home = company ? company->companyCountry().rawValue() : QStringLiteral("DE");
        // A client without a language code leaves the language unset instead of handing an empty
        // code to the parser.
        const std::optional<DocumentLanguage> language
            = client->languageCode() ? DocumentLanguage::fromRawValue(*client->languageCode()) : std::nullopt;
        auto* address = new StyledLabel(ClientAddressBlock::belowName(*client, home, language), { TextStyle::Subheadline },
            DesignTokens::secondary());
        address->setWordWrap(true);
        card->contentLayout()->addWidget(address);
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), { TextStyle::Subheadline },
                           DesignTokens::orange()),
            0, Qt::AlignTop);
        auto* hint = new StyledLabel(text("recurring.noClient.hint"), { TextStyle::Subheadline }, DesignTokens::secondary());
        hint->setWordWrap(true);
        row->addWidget(hint, 1);
        card->contentLayout()->addLayout(row);
    }
    return card;
}

// Rows for optional values appear only when there is something to say, so the card's length
// differs between templates. The end date, Skonto, references, lead time and the two automatic
// actions are all left out when unset or switched off.
CardContainer* RecurringInvoiceDetailView::buildScheduleCard(RecurringInvoice& recurring)
{
    auto* card = new CardContainer(QStringLiteral("Zeitplan"), QStringLiteral("calendar"));
    QVBoxLayout* rows = card->contentLayout();
    rows->setSpacing(12);
    rows->addWidget(new ModernInfoRow(QStringLiteral("Intervall"), RecurrenceInterval::of(recurring).title()));
    rows->addWidget(new ModernInfoRow(QStringLiteral("Startdatum"), germanDate(recurring.startDate())));
    if (const std::optional<Date> end = recurring.endDate())
        rows->addWidget(new ModernInfoRow(QStringLiteral("Enddatum"), germanDate(*end)));
    rows->addWidget(divider());
    // The date passes through creationDate, as in buildEarlyEntry, so both entries name the day in
    // the same terms rather than one showing the raw generation date.
    rows->addWidget(new ModernInfoRow(QStringLiteral("Nächste Rechnung"),
        germanDate(RecurringTemplateOrder::creationDate(recurring, recurring.nextGenerationDate()))));
    rows->addWidget(new ModernInfoRow(QStringLiteral("Zahlungsziel"), days(recurring.paymentTermDays())));
    // Up to two percent and day pairs go in and a list comes out; an empty list leaves the row
    // away.
    const QList<SkontoTier> tiers = SkontoTier::tiers(
        recurring.skontoPercent(), recurring.skontoDays(), recurring.skonto2Percent(), recurring.skonto2Days());
    if (!tiers.isEmpty()) {
        QStringList texts;
        for (const SkontoTier& tier : tiers) {
            // The number of days chooses the plural form and is also the second argument of the
            // text, after the percentage. Two tiers end up in one row, separated by a comma.
            texts.append(LocalizedStrings::plural(QStringLiteral("skonto.tierShort"), tier.days,
                { SkontoTier::percentText(std::nullopt, tier.percent), qlonglong(tier.days) }));
        }
        rows->addWidget(new ModernInfoRow(QStringLiteral("Skonto"), texts.join(QStringLiteral(", "))));
    }
    const RecurringServicePeriodMode mode = RecurringServicePeriodMode::of(recurring);
    // The generation day is the plain case and gets no row; the other modes are named.
    if (mode != RecurringServicePeriodMode::generationDay)
        rows->addWidget(new ModernInfoRow(QStringLiteral("Leistungszeitraum"), mode.title()));
    // A lead of 0 means there is nothing to announce. With 5 the row reads as the plural text for
    // 5 days, a space and the words for "before the start".
    if (const int lead = RecurringTemplateOrder::effectiveLeadDays(recurring); lead >= 1) {
        rows->addWidget(new ModernInfoRow(
            QStringLiteral("recurring.lead.title"), days(lead) + QLatin1Char(' ') + text("recurring.lead.beforeStart")));
    }
    if (const std::optional<QString> order = recurring.purchaseOrderReference(); order && !order->isEmpty())
        rows->addWidget(new ModernInfoRow(QStringLiteral("Bestellnummer"), *order));
    if (const std::optional<QString> contract = recurring.contractReference(); contract && !contract->isEmpty())
        rows->addWidget(new ModernInfoRow(QStringLiteral("Vertragsnummer"), *contract));
    if (recurring.autoSend())
        rows->addWidget(symbolRow(QStringLiteral("paperplane.fill"), DesignTokens::blue(), text("Automatisch als versendet markiert")));
    // Both the template and its client must use direct debit. hasLiveClient has to stand before
    // client() in the condition, as it guards the dereference.
    if (recurring.useDirectDebit() && RecurringSchedule::hasLiveClient(recurring) && recurring.client()->usesDirectDebit())
        rows->addWidget(symbolRow(QStringLiteral("arrow.down.circle.fill"), DesignTokens::blue(), text("Per SEPA-Lastschrift einziehen")));
    // Uses the injected clock, so the offer depends on the same "now" that m_early was given.
    // Without a date there is neither a divider nor an entry, and m_earlyEntry stays null.
    if (const std::optional<Date> early = RecurringSchedule::earlyGenerationDate(recurring, m_now())) {
        rows->addWidget(divider());
        m_earlyEntry = buildEarlyEntry(recurring, *early);
        rows->addWidget(m_earlyEntry);
    }
    return card;
}

QWidget* RecurringInvoiceDetailView::buildEarlyEntry(RecurringInvoice& recurring, const Date& early)
{
    auto* button = new RowButton;
    button->setObjectName(QStringLiteral("earlyGeneration"));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    auto* symbol = new SymbolView(QStringLiteral("calendar.badge.plus"), { TextStyle::Body }, DesignTokens::accent());
    symbol->setColumnWidth(32);
    row->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new StyledLabel(text("recurring.early.action"), { TextStyle::Body, QFont::Medium }, DesignTokens::primary()));
    const QString day = DateFormatting::localDate(RecurringTemplateOrder::creationDate(recurring, early));
    auto* subtitle = new StyledLabel(
        LocalizedStrings::format(QStringLiteral("recurring.early.subtitle %@"), { day }), { TextStyle::Subheadline },
        DesignTokens::secondary());
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    // While a generation runs, the entry is disabled and shows an indicator. The workingChanged
    // signal rebuilds the page afterwards, which makes it clickable again.
    if (m_early->isWorking()) {
        row->addWidget(new ActivityIndicator(14));
        button->setEnabled(false);
    } else {
        row->addWidget(new SymbolView(QStringLiteral("chevron.right"), { TextStyle::Caption, QFont::DemiBold },
            DesignTokens::quaternary()));
    }
    const ObjectID id = recurring.objectID();
    // The click handler holds the id and not the reference, because the template may be gone by
    // the time of the click; then nothing happens.
    connect(button, &QAbstractButton::clicked, this, [this, id] {
        if (auto* target = ManagedObject::as<RecurringInvoice>(m_context.registeredObject(id)))
            m_early->request(*target);
    });
    return button;
}

CardContainer* RecurringInvoiceDetailView::buildLinesCard(RecurringInvoice& recurring)
{
    auto* card = new CardContainer(QStringLiteral("Positionen (Vorlage)"), QStringLiteral("list.number"));
    QVBoxLayout* rows = card->contentLayout();
    rows->setSpacing(0);
    const QList<RecurringLineItemTemplate> lines = recurring.lineItemTemplates();
    // The warning is independent of the list: it can stand above readable lines or above the note
    // for an empty list.
    if (RecurringLineAmounts::hasUnreadableLines(recurring)) {
        rows->addWidget(symbolRow(QStringLiteral("exclamationmark.triangle.fill"), DesignTokens::orange(),
            text("recurring.lines.unreadable")));
    }
    if (lines.isEmpty()) {
        // Said as the invoices card says it, rather than an empty card.
        rows->addWidget(emptyCardNote(text("Noch keine Positionen hinzugefügt")));
        return card;
    }
    const QLocale locale;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const RecurringLineItemTemplate& line = lines.at(i);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 10, 0, 10);
        layout->setSpacing(12);
        // Page breaks and texts have no amounts and get short rows of their own. A line with any
        // other type string is shown as a priced item.
        if (line.itemType == QStringLiteral("pageBreak")) {
            layout->setSpacing(8);
            layout->addWidget(new SymbolView(QStringLiteral("arrow.down.to.line"), { TextStyle::Caption }, DesignTokens::secondary()));
            layout->addWidget(new StyledLabel(text("Seitenumbruch"), { TextStyle::Caption }, DesignTokens::secondary()), 1);
        } else if (line.itemType == QStringLiteral("text")) {
            layout->setSpacing(8);
            layout->addWidget(new SymbolView(QStringLiteral("text.alignleft"), { TextStyle::Caption }, DesignTokens::blue()), 0, Qt::AlignTop);
            auto* label = new StyledLabel(line.name, { TextStyle::Subheadline }, DesignTokens::secondary());
            label->setWordWrap(true);
            layout->addWidget(label, 1);
        } else {
            auto* names = new QVBoxLayout;
            names->setSpacing(2);
            auto* name = new StyledLabel(line.name, { TextStyle::Body, QFont::Medium }, DesignTokens::primary());
            name->setWordWrap(true);
            names->addWidget(name);
            if (line.itemDescription && !line.itemDescription->isEmpty()) {
                auto* description = new StyledLabel(*line.itemDescription, { TextStyle::Caption }, DesignTokens::secondary());
                description->setWordWrap(true);
                names->addWidget(description);
            }
            // The discount is named below the line's name, since the unit price further right is
            // shown without it and only the total has it taken off.
            if (const std::optional<QString> discount = RecurringLineAmounts::discountText(line)) {
                names->addWidget(new StyledLabel(text("Rabatt") + QLatin1Char(' ') + *discount, { TextStyle::Caption },
                    DesignTokens::accent()));
            }
            layout->addLayout(names, 1);
            // Twelve significant digits without trailing zeros: 2.0 becomes "2", and 0.1 + 0.2
            // shows as 0.3 and not as 0.30000000000000004. The decimal sign follows the default
            // locale. The quantity also decides the form of the unit's name.
            const QString quantity = locale.toString(line.quantity, 'g', 12) + QLatin1Char(' ')
                + UnitVocabulary::inflectedName(line.unit, line.quantity, std::nullopt);
            layout->addWidget(new StyledLabel(quantity, { TextStyle::Subheadline }, DesignTokens::secondary()));
            layout->addWidget(new StyledLabel(CurrencyStore::format(line.unitPrice), { TextStyle::Subheadline },
                DesignTokens::secondary()));
            auto* total = new StyledLabel(CurrencyStore::format(RecurringLineAmounts::discountedTotal(line)),
                { TextStyle::Subheadline, QFont::DemiBold, true }, DesignTokens::primary());
            // A minimum instead of a fixed width lines up the usual totals and still lets a long
            // one grow.
            total->setMinimumWidth(90);
            total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(total);
        }
        rows->addWidget(row);
        // Dividers stand between rows and not after the last: three lines get two.
        if (i + 1 < lines.size())
            rows->addWidget(divider());
    }
    return card;
}

CardContainer* RecurringInvoiceDetailView::buildInvoicesCard(RecurringInvoice& recurring)
{
    // The count in the title and the rows come from this one list, so they agree.
    const QList<Invoice*> invoices = RecurringSchedule::liveGeneratedInvoices(recurring);
    auto* card = new CardContainer(
        LocalizedStrings::plural(QStringLiteral("Erstellte Rechnungen (%lld)"), double(qlonglong(invoices.size()))),
        QStringLiteral("doc.text"));
    QVBoxLayout* rows = card->contentLayout();
    rows->setSpacing(0);
    if (invoices.isEmpty()) {
        rows->addWidget(emptyCardNote(text("Noch keine Rechnungen erstellt")));
        return card;
    }
    for (qsizetype i = 0; i < invoices.size(); ++i) {
        Invoice* invoice = invoices.at(i);
        auto* row = new RowButton;
        // Replaces the pointing hand set by RowButton, which also switches off its highlight.
        if (!m_invoiceHandler)
            row->setCursor(Qt::ArrowCursor);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(6, 10, 6, 10);
        layout->setSpacing(12);
        layout->addWidget(new StyledLabel(invoice->displayNumber(), { TextStyle::Body, std::nullopt, true }, DesignTokens::primary()));
        const DocumentStatus status = DocumentStatus::fromStored(invoice->statusRaw());
        layout->addWidget(new StatusBadge(status.displayName(), statusColor(status)));
        layout->addStretch(1);
        layout->addWidget(new StyledLabel(CurrencyStore::format(invoice->grossTotal()), { TextStyle::Body, QFont::Medium, true },
            DesignTokens::primary()));
        auto* date = new StyledLabel(germanDate(invoice->invoiceDate()), { TextStyle::Subheadline }, DesignTokens::secondary());
        // A fixed width keeps the dates in one column across rows that are laid out independently.
        date->setFixedWidth(90);
        date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(date);
        const ObjectID id = invoice->objectID();
        // Both conditions are tested at the click: the invoice may have been deleted since the row
        // was built, and the handler may be empty.
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            if (auto* target = ManagedObject::as<Invoice>(m_context.registeredObject(id)); target && m_invoiceHandler)
                m_invoiceHandler(target);
        });
        rows->addWidget(row);
        if (i + 1 < invoices.size())
            rows->addWidget(divider());
    }
    return card;
}

// Finds a card by the exact title it displays. The invoices card has its count in the title, so
// the text to look for changes with the number of invoices. Null before the first page is built or
// when nothing matches.
CardContainer* RecurringInvoiceDetailView::card(const QString& title) const
{
    if (!m_content)
        return nullptr;
    for (CardContainer* card : m_content->findChildren<CardContainer*>()) {
        if (card->title()->text() == title)
            return card;
    }
    return nullptr;
}

// Collects the labels of the scrolled page; the title in the bar lies outside it and is not
// included.
QStringList RecurringInvoiceDetailView::shownTexts() const
{
    QStringList texts;
    if (!m_content)
        return texts;
    for (const StyledLabel* label : m_content->findChildren<StyledLabel*>())
        texts.append(label->text());
    return texts;
}

void RecurringInvoiceDetailView::requestDelete()
{
    // Further clicks on the delete button open no second question while m_alert is set.
    if (m_alert)
        return;
    auto* alert = new HouseAlert(QMessageBox::Warning, text("Wiederkehrende Rechnung löschen?"),
        text("Wiederkehrende Rechnung löschen?"), QMessageBox::NoButton, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setInformativeText(text("Die Vorlage wird gelöscht. Bereits erstellte Rechnungen bleiben erhalten."));
    QPushButton* remove = alert->addButton(text("Löschen"), QMessageBox::DestructiveRole);
    alert->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    // Only the delete button leads to an action; cancelling just closes the alert.
    connect(remove, &QPushButton::clicked, this, &RecurringInvoiceDetailView::confirmDelete);
    m_alert = alert;
    // open() returns at once, so nothing after this call may rely on an answer; it arrives through
    // the button's signal.
    alert->open();
}

// Closes the screen first and deletes 300 ms later, so the page isn't showing the template when it
// disappears.
void RecurringInvoiceDetailView::confirmDelete()
{
    // Set before anything else so that a rebuild triggered by the deletion doesn't ask for closing
    // a second time.
    m_closing = true;
    Q_EMIT closeRequested();
    // The pointer and the id are copied because the timer's function must not touch this screen.
    // The context is also the timer's receiver, so the deletion is dropped if the context is
    // destroyed first.
    ObjectContext* context = &m_context;
    const ObjectID id = m_id;
    // The screen is gone by then; the context outlives it.
    QTimer::singleShot(300, context, [context, id] {
        auto* target = ManagedObject::as<RecurringInvoice>(context->registeredObject(id));
        // The template may have been deleted by another route during the delay; there is then
        // nothing left to do.
        if (!target || !RecurringSchedule::isLive(target))
            return;
        // Taken before the deletion, so that rolling back to it after a failed save restores the
        // template.
        const ChangeSnapshot snapshot = context->changeSnapshot();
        context->deleteObject(target);
        const Status saved = context->saveIfChanged();
        if (!saved) {
            context->rollBack(snapshot);
            // The report follows the rollback because it tells the user that the change has been
            // reverted.
            reportSaveFailure(saved.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
        }
    });
}
