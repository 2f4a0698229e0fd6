// The sidebar's company header and its company menu.
#include "company/views/CompanySidebarHeader.h"

#include "company/ActiveCompany.h"
#include "company/CompanySheetPresenter.h"
#include "company/views/CompanyMonogram.h"
#include "company/views/CompanySwitchPrompt.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

// Shows the active company as a button whose whole area opens a menu. Two paths keep it current:
// refresh() copies the active entry into the monogram, name, tooltip and visibility whenever
// ActiveCompany signals a change, while fillMenu() builds the actions just before the menu opens.
// Choosing a company goes through CompanySwitchPrompt, so the switch may still wait for an answer
// when the menu has closed. Since visibility is set in refresh(), the header hides and shows
// itself as the number of companies changes.
CompanySidebarHeader::CompanySidebarHeader(
    ObjectContext& viewContext, ActiveCompany& activeCompany, CompanySheetPresenter* sheets, QWidget* parent)
    : QToolButton(parent)
    , m_activeCompany(activeCompany)
    , m_sheets(sheets)
    , m_prompt(new CompanySwitchPrompt(this, viewContext, activeCompany))
    , m_monogram(new CompanyMonogram(CompanyEntry(), 28, this))
    , m_name(new StyledLabel(QString(), FontSpec(TextStyle::Headline), DesignTokens::primary(), this))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("companySidebarHeader"));
    setAutoRaise(true);
    // A press opens the menu at once, so no click handler is needed.
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    MenuPickerBox::applyMenuStyle(m_menu);
    // The fixed vertical policy takes the height from sizeHint(), which asks the row layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 2, 12, 6);
    row->setSpacing(10);
    row->addWidget(m_monogram);
    m_name->setTextFormat(Qt::PlainText);
    // The sidebar is narrow: a long name ends in "…", the tooltip holds it whole.
    m_name->setElided(true);
    row->addWidget(m_name, 1);
    row->addWidget(new SymbolView(QStringLiteral("chevron.up.chevron.down"), FontSpec(TextStyle::Caption),
        DesignTokens::secondary(), this));
    // The row's own parts pass clicks to the button.
    for (QWidget* part : findChildren<QWidget*>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_menu, &QMenu::aboutToShow, this, &CompanySidebarHeader::fillMenu);
    connect(&activeCompany, &ActiveCompany::companiesChanged, this, &CompanySidebarHeader::refresh);
    connect(&activeCompany, &ActiveCompany::scopeChanged, this, &CompanySidebarHeader::refresh);
    refresh();
}

bool CompanySidebarHeader::isWanted(const ActiveCompany& activeCompany)
{
    return activeCompany.companies().size() >= 2;
}

QString CompanySidebarHeader::nameText() const
{
    return m_name->text();
}

void CompanySidebarHeader::refresh()
{
    const std::optional<CompanyEntry> entry = m_activeCompany.activeEntry();
    m_monogram->setEntry(entry.value_or(CompanyEntry { {}, QString(), QString(), QStringLiteral("?"), {}, false }));
    m_name->setText(entry ? entry->name : QString());
    setAccessibleName(m_name->text());
    setToolTip(m_name->text());
    setVisible(isWanted(m_activeCompany));
}

void CompanySidebarHeader::fillMenu()
{
    // Clearing also deletes the actions the menu owns, and their connections with them; without it
    // each opening would append the companies again.
    m_menu->clear();
    for (const CompanyEntry& entry : m_activeCompany.companies()) {
        // Company names are shown as stored: no character is taken as a mnemonic.
        QAction* action = m_menu->addAction(QString(entry.name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setObjectName(QStringLiteral("company-") + entry.scope.storedValue());
        action->setCheckable(true);
        // The mark is computed from the current scope on every opening. This matters because
        // triggering a checkable action flips its mark even when the switch is then declined.
        action->setChecked(entry.scope == m_activeCompany.scope());
        connect(action, &QAction::triggered, this, [this, scope = entry.scope] {
            m_prompt->requestSwitch(scope);
            // This runs as soon as the request returns, possibly with the question still open; the
            // header then keeps the old company, and a later scopeChanged brings the new one.
            refresh();
        });
    }
    // Without a presenter the menu ends here, so no separator is left dangling below the
    // companies.
    if (!m_sheets)
        return;
    m_menu->addSeparator();
    QAction* add = m_menu->addAction(LocalizedStrings::text(QStringLiteral("company.add.menu")));
    add->setObjectName(QStringLiteral("companyAdd"));
    connect(add, &QAction::triggered, this, [this] {
        // Checked a second time because the presenter can be destroyed between filling the menu
        // and the click.
        if (m_sheets)
            m_sheets->present(CompanySheet::add);
    });
    QAction* manage = m_menu->addAction(LocalizedStrings::text(QStringLiteral("company.manage.menu")));
    manage->setObjectName(QStringLiteral("companyManage"));
    connect(manage, &QAction::triggered, this, [this] {
        if (m_sheets)
            m_sheets->present(CompanySheet::manage);
    });
}

// QToolButton would work out its size from its own text and icon, which are not set here; the
// layout knows the real size of the monogram, name and chevron.
QSize CompanySidebarHeader::sizeHint() const
{
    return layout()->sizeHint();
}

void CompanySidebarHeader::paintEvent(QPaintEvent*)
{
    // Only the hover and press background: the row's parts draw the rest, without the menu arrow.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    // The option must be filled first: it brings the hover and press state, and the lines after it
    // remove what must not be drawn.
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    option.features &= ~QStyleOptionToolButton::HasMenu;
    option.subControls &= ~QStyle::SC_ToolButtonMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
