// The data-import hub.
#include "csv_import/views/DataImportHubView.h"

#include "company/ActiveCompany.h"
#include "company/views/CompanyContextLine.h"
#include "csv_import/views/CSVImportView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolView.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Offers two large entries, clients and catalog items, and opens the import wizard for the chosen
// kind in the same place. A stack holds the hub page at index 0 and, while an import is open, the
// wizard on top of it. Clicking an entry creates a wizard, and its dismiss signal leads back to
// the hub page and deletes it, so each import starts with fresh state. The two private widget
// classes only draw and lay out the entries and the card behind them.
QString hubText(const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); }

// One entry: a white symbol on a coloured rounded square, title and subtitle, a chevron.
class HubEntry : public QAbstractButton
{
public:
    // Everything visible is a child widget, while the coloured square is painted by the button
    // itself, beneath the badge's symbol.
    HubEntry(const QString& symbol, const QColor& colour, const QString& title, const QString& subtitle)
        : m_colour(colour)
    {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(14);
        m_badge = new QWidget;
        m_badge->setFixedSize(36, 36);
        auto* badgeLayout = new QVBoxLayout(m_badge);
        badgeLayout->setContentsMargins(0, 0, 0, 0);
        badgeLayout->addWidget(new SymbolView(symbol, FontSpec(TextStyle::Body), Qt::white), 0, Qt::AlignCenter);
        row->addWidget(m_badge);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* titleLabel = new QLabel(title);
        AppScaledFontModifier::apply(titleLabel, FontSpec(TextStyle::Body, QFont::Medium));
        auto* subtitleLabel = new QLabel(subtitle);
        AppScaledFontModifier::apply(subtitleLabel, FontSpec(TextStyle::Subheadline));
        QPalette secondary = subtitleLabel->palette();
        secondary.setColor(QPalette::WindowText, DesignTokens::secondary());
        subtitleLabel->setPalette(secondary);
        texts->addWidget(titleLabel);
        texts->addWidget(subtitleLabel);
        row->addLayout(texts);
        row->addStretch(1);
        row->addWidget(new SymbolView(QStringLiteral("chevron.right"), FontSpec(TextStyle::Subheadline, QFont::DemiBold),
            DesignTokens::quaternary()));
        // A child under the pointer would otherwise receive the mouse events instead of the
        // button. The search is recursive and covers only children that exist now, so it has to
        // stay after the last widget is added.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The badge is a direct child, so its geometry is already in the button's coordinates and
        // follows the layout on each paint.
        const QRectF badge = QRectF(m_badge->geometry());
        QLinearGradient gradient(badge.topLeft(), badge.bottomRight());
        gradient.setColorAt(0, m_colour);
        gradient.setColorAt(1, m_colour.darker(115));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(badge, 9, 9);
    }

private:
    QColor m_colour;
    QWidget* m_badge;
};

// The rounded card behind the two entries.
class EntryCard : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the shadow inside the widget, as painting is clipped to its
        // bounds. At 600 by 200 the card runs from (3, 1) to (597, 195), and the shadow, moved
        // down by 2, ends at 197.
        const QRectF card = QRectF(rect()).adjusted(3, 1, -3, -5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignTokens::shadow(13));
        // Drawn before the card, which then covers all but the lower edge of it.
        painter.drawRoundedRect(card.translated(0, 2), 12, 12);
        painter.setBrush(palette().color(QPalette::Window));
        painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.10), 1));
        painter.drawRoundedRect(card, 12, 12);
    }
};

} // namespace

// Builds the hub page and puts it into the stack first. The profile is taken as a function and not
// called here, so it is looked up when a wizard opens.
DataImportHubView::DataImportHubView(
    PersistentContainer& container, ActiveCompany& activeCompany, std::function<CompanyProfile*()> profile, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_profile(std::move(profile))
{
    setObjectName(QStringLiteral("dataImportHub"));
    // As small as the wizard it opens in place may become.
    setMinimumSize(CSVImportView::smallestSize());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    outer->addWidget(m_stack);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_hub = new QWidget;
    auto* centred = new QHBoxLayout(m_hub);
    centred->setContentsMargins(24, 24, 24, 24);
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(600);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    centred->addStretch(1);
    // Takes nearly all the width up to the column's 600; beyond that the two equal stretches share
    // the rest and centre it.
    centred->addWidget(columnWidget, 100);
    centred->addStretch(1);

    // With a single company there is nothing to tell apart, so the line is left out. The number is
    // read once, during construction.
    if (activeCompany.companies().size() >= 2) {
        m_companyLine = new CompanyContextLine(activeCompany);
        column->addWidget(m_companyLine);
    }
    auto* intro = new QLabel(hubText("csvImport.hub.intro"));
    intro->setObjectName(QStringLiteral("intro"));
    intro->setWordWrap(true);
    AppScaledFontModifier::apply(intro, FontSpec(TextStyle::Subheadline));
    QPalette secondary = intro->palette();
    secondary.setColor(QPalette::WindowText, DesignTokens::secondary());
    intro->setPalette(secondary);
    column->addWidget(intro);

    auto* card = new EntryCard;
    auto* entries = new QVBoxLayout(card);
    // The same insets as in the card's painting, so the entries lie within the drawn card and not
    // on its shadow; change both together.
    entries->setContentsMargins(3, 1, 3, 5);
    entries->setSpacing(2);
    m_clients = new HubEntry(QStringLiteral("person.2"), DesignTokens::blue(), hubText("Kunden importieren"),
        hubText("Adressen, Kontakt, Steuerdaten"));
    m_clients->setObjectName(QStringLiteral("importClients"));
    entries->addWidget(m_clients);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    // Written with the alpha channel, because the plain RGB form would lose a translucent border
    // colour.
    divider->setStyleSheet(QStringLiteral("color: %1; margin-left: 60px").arg(DesignTokens::border().name(QColor::HexArgb)));
    entries->addWidget(divider);
    m_catalog = new HubEntry(QStringLiteral("shippingbox"), DesignTokens::orange(), hubText("Positionen importieren"),
        hubText("Artikel & Leistungen mit Preis und MwSt."));
    m_catalog->setObjectName(QStringLiteral("importCatalog"));
    entries->addWidget(m_catalog);
    column->addWidget(card);
    column->addStretch(1);
    scroll->setWidget(m_hub);
    m_stack->addWidget(scroll);

    connect(m_clients, &QAbstractButton::clicked, this, [this] { openWizard(ImportKind::clients); });
    connect(m_catalog, &QAbstractButton::clicked, this, [this] { openWizard(ImportKind::catalog); });
}

// A kind other than clients yields the catalog entry.
QAbstractButton* DataImportHubView::entry(ImportKind kind) const { return kind == ImportKind::clients ? m_clients : m_catalog; }

void DataImportHubView::openWizard(ImportKind kind)
{
    // Removes a wizard that is still open, so the stack holds at most one beside the hub page.
    closeWizard();
    // An empty function must not be called, as std::function would throw, so the wizard gets a
    // null profile then. The stack becomes the wizard's parent in the next step.
    m_wizard = new CSVImportView(kind, m_profile ? m_profile() : nullptr, m_container);
    m_stack->addWidget(m_wizard);
    m_stack->setCurrentWidget(m_wizard);
    // Both "Abbrechen" and "Fertig" arrive through this one signal.
    connect(m_wizard, &CSVImportView::dismissRequested, this, &DataImportHubView::closeWizard);
}

// Does nothing without a wizard, so it can be called at any time, even twice in a row.
void DataImportHubView::closeWizard()
{
    if (!m_wizard)
        return;
    m_stack->setCurrentIndex(0);
    // Only takes the wizard out of the stack and does not delete it. Deletion is deferred, because
    // this function usually runs inside a signal sent by the wizard itself.
    m_stack->removeWidget(m_wizard);
    // Deleting the wizard cancels a commit still running; nothing of it is stored then.
    m_wizard->deleteLater();
    // Cleared at once, before the deferred deletion happens, so that a new wizard can be opened
    // right away.
    m_wizard = nullptr;
}
