// The company management.
#include "company/views/CompanyManagementView.h"

#include "company/ActiveCompany.h"
#include "company/views/CompanyAddRow.h"
#include "company/views/CompanyDetailManagementView.h"
#include "company/views/CompanyProfileView.h"
#include "company/views/CompanyRowLabel.h"
#include "company/views/ScrollingColumn.h"
#include "company/views/SettingsCard.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

// Builds a small navigation out of a stacked widget: index 0 is the scrolling list of companies,
// and openDetail and openProfile put further screens on top of it through push. m_titles runs
// parallel to the stack with one title per screen, so every push or removal has to change both
// before updateBar derives the title and the back button from the current index. The list is
// rebuilt whole whenever the active company object reports a change to its companies, its archived
// ones or its scope. A screen is left through goBack or, for the profile form, through the leave
// action handed to the caller.
CompanyManagementView::CompanyManagementView(ObjectContext& viewContext, ActiveCompany& activeCompany,
    CompanySheetPresenter* sheets, Options options, QWidget* parent)
    : QWidget(parent)
    , m_context(viewContext)
    , m_activeCompany(activeCompany)
    , m_sheets(sheets)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("companyManagement"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 10, 12, 10);
    m_back = new QPushButton(SymbolIcon::icon(QStringLiteral("chevron.left"), DesignTokens::accent()), text("Zurück"));
    m_back->setObjectName(QStringLiteral("managementBack"));
    m_back->setFlat(true);
    m_back->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, &CompanyManagementView::goBack);
    m_title = new StyledLabel(QString(), { TextStyle::Headline }, DesignTokens::primary());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_done = new QPushButton(text("Fertig"));
    m_done->setObjectName(QStringLiteral("managementDone"));
    m_done->setDefault(true);
    m_done->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
    connect(m_done, &QPushButton::clicked, this, [this] {
        if (m_options.onClose)
            m_options.onClose();
    });
    // The back button and "Fertig" take the same width, so the title stays centred.
    const int side = qMax(m_back->sizeHint().width(), m_done->sizeHint().width());
    m_back->setFixedWidth(side);
    m_done->setFixedWidth(side);
    bar->addWidget(m_back);
    bar->addWidget(m_title, 1);
    bar->addWidget(m_done);
    column->addLayout(bar);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(0,0,0,28);"));
    column->addWidget(line);

    m_stack = new QStackedWidget;
    column->addWidget(m_stack, 1);

    // The list.
    QVBoxLayout* list = nullptr;
    // The call hands the column's layout back through `list`, which is null until then, so nothing
    // can be added to it earlier.
    QScrollArea* scroll = ScrollingColumn::make(list, 24, 600, 24);
    m_activeCard = new SettingsCard;
    m_activeCard->setObjectName(QStringLiteral("activeCompanies"));
    list->addWidget(m_activeCard);
    m_archivedSection = new QWidget;
    auto* archived = new QVBoxLayout(m_archivedSection);
    archived->setContentsMargins(0, 0, 0, 0);
    archived->setSpacing(8);
    auto* heading = new StyledLabel(text("company.archivedSection"), { TextStyle::Headline }, DesignTokens::primary());
    heading->setContentsMargins(4, 0, 4, 0);
    archived->addWidget(heading);
    m_archivedCard = new SettingsCard;
    m_archivedCard->setObjectName(QStringLiteral("archivedCompanies"));
    archived->addWidget(m_archivedCard);
    list->addWidget(m_archivedSection);
    auto* footnote = new QHBoxLayout;
    footnote->setContentsMargins(4, 0, 4, 0);
    footnote->setSpacing(6);
    footnote->addWidget(new SymbolView(QStringLiteral("info.circle"), { TextStyle::Footnote }, DesignTokens::secondary()), 0,
        Qt::AlignTop);
    auto* note = new StyledLabel(text("company.manage.footnote"), { TextStyle::Footnote }, DesignTokens::secondary());
    note->setWordWrap(true);
    // An explicit minimum takes the place of the label's own minimum size hint, so the note can
    // wrap in a narrow window instead of holding it open.
    note->setMinimumSize(1, 1);
    footnote->addWidget(note, 1);
    list->addLayout(footnote);
    list->addStretch(1);
    m_stack->addWidget(scroll);
    // The list's title takes index 0, matching the page added just above; push relies on the two
    // staying aligned.
    m_titles.append(text("company.manage.title"));

    connect(&activeCompany, &ActiveCompany::companiesChanged, this, &CompanyManagementView::rebuildList);
    connect(&activeCompany, &ActiveCompany::archivedCompaniesChanged, this, &CompanyManagementView::rebuildList);
    // The scope matters to the list as well, because the row of the active company is marked while
    // the rows are built.
    connect(&activeCompany, &ActiveCompany::scopeChanged, this, &CompanyManagementView::rebuildList);
    rebuildList();
    updateBar();
}

CompanyManagementView::~CompanyManagementView() = default;

void CompanyManagementView::rebuildList()
{
    m_activeCard->clear();
    m_archivedCard->clear();
    m_activeRows.clear();
    m_archivedRows.clear();
    for (const CompanyEntry& entry : m_activeCompany.companies()) {
        auto* row = new CompanyRowLabel(entry, entry.scope == m_activeCompany.scope(), true);
        // The entry is captured by copy, so the click handler does not depend on the list the loop
        // ran over. It opens the company as it was when the row was built, and a change brings a
        // new row with a new copy.
        connect(row, &QAbstractButton::clicked, this, [this, entry] { openDetail(entry); });
        m_activeRows.append(row);
        m_activeCard->addRow(row);
        m_activeCard->addDivider(66);
    }
    m_activeCard->addRow(new CompanyAddRow(m_sheets));
    const QList<CompanyEntry>& archived = m_activeCompany.archivedCompanies();
    for (const CompanyEntry& entry : archived) {
        auto* row = new CompanyRowLabel(entry, false, true);
        connect(row, &QAbstractButton::clicked, this, [this, entry] { openDetail(entry); });
        m_archivedRows.append(row);
        m_archivedCard->addRow(row);
        // The archived card ends with its last company, so that row gets no divider: three
        // different entries get two dividers. In the active card the add row always follows, so
        // there each company has one.
        if (!(entry == archived.last()))
            m_archivedCard->addDivider(66);
    }
    m_archivedSection->setVisible(!archived.isEmpty());
}

bool CompanyManagementView::showsArchivedSection() const
{
    // isHidden reads the flag set by rebuildList. isVisible would also be false as long as the
    // window itself is not on screen.
    return !m_archivedSection->isHidden();
}

CompanyDetailManagementView* CompanyManagementView::openDetail(const CompanyEntry& entry)
{
    auto* detail = new CompanyDetailManagementView(entry, m_context, m_activeCompany);
    connect(detail, &CompanyDetailManagementView::editProfileRequested, this, &CompanyManagementView::openProfile);
    // The company can be renamed while its profile form lies on top, so the title is stored at the
    // detail screen's own index. With list, detail and profile stacked, index 1 changes and the
    // bar goes on showing the title at index 2. Once the screen has been removed, indexOf gives -1
    // and the signal has no effect.
    connect(detail, &CompanyDetailManagementView::titleChanged, this, [this, detail](const QString& title) {
        const int index = m_stack->indexOf(detail);
        if (index >= 0 && index < m_titles.size()) {
            m_titles[index] = title;
            updateBar();
        }
    });
    m_detail = detail;
    push(detail, detail->titleText());
    return detail;
}

CompanyProfileView* CompanyManagementView::openProfile(const CompanyEntry& entry)
{
    CompanyProfileView::Options options {};
    options.scope = entry.scope;
    // The bar's back button already leads out of the form here.
    options.showsCancelButton = false;
    auto* form = new CompanyProfileView(m_context, m_activeCompany, options);
    form->setObjectName(QStringLiteral("managedCompanyProfile"));
    // Set before push, because updateBar compares the current screen with m_profile to decide
    // whether the back button is enabled.
    m_profile = form;
    push(form, text("Unternehmensprofil"));
    // While input is unsaved the back button stays off; the form's own cancel leaves it.
    connect(form, &CompanyProfileView::hasUnsavedChangesChanged, this, [this](bool) { updateBar(); });
    if (m_options.onProfileOpened)
        m_options.onProfileOpened(form, [this, form] {
            // The leave action does its work only while the form is the current screen. Otherwise
            // removeLast would drop the title of another screen and the titles would no longer
            // match the stack. It drops the input itself and does not pass through goBack, which
            // would refuse.
            if (m_stack->currentWidget() == form) {
                form->cancelEditing();
                m_stack->removeWidget(form);
                m_titles.removeLast();
                form->deleteLater();
                updateBar();
            }
        });
    return form;
}

void CompanyManagementView::push(QWidget* screen, const QString& title)
{
    m_stack->addWidget(screen);
    m_titles.append(title);
    m_stack->setCurrentWidget(screen);
    updateBar();
}

bool CompanyManagementView::goBack()
{
    // The list at index 0 is never popped; the caller learns from false that there was nothing to
    // go back to.
    if (m_stack->count() <= 1)
        return false;
    QWidget* top = m_stack->currentWidget();
    if (top == m_profile && m_profile->form().hasUnsavedChanges())
        return false;
    // removeWidget takes the screen out of the stack but neither deletes it nor changes its
    // parent, so it is hidden and deleted here. The removed screen is the last one, so the stack
    // makes the one before it current, and that is the index updateBar then reads.
    m_stack->removeWidget(top);
    m_titles.removeLast();
    top->hide();
    top->deleteLater();
    updateBar();
    return true;
}

int CompanyManagementView::depth() const
{
    // The list itself does not count: with only the list the depth is 0, with detail and profile
    // open it is 2.
    return m_stack->count() - 1;
}

QString CompanyManagementView::titleText() const
{
    return m_title->text();
}

void CompanyManagementView::updateBar()
{
    // value() gives an empty title for an index outside the list instead of failing.
    m_title->setText(m_titles.value(m_stack->currentIndex()));
    m_back->setVisible(m_stack->count() > 1);
    // Keeps the title centred while the back button is hidden.
    m_back->setEnabled(!(m_stack->currentWidget() == m_profile && m_profile && m_profile->form().hasUnsavedChanges()));
    QSizePolicy policy = m_back->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_back->setSizePolicy(policy);
}
