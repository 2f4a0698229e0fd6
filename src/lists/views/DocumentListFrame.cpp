// The frame of the document list screens.
#include "lists/views/DocumentListFrame.h"

#include "export/MailComposer.h"
#include "lists/DocumentRowsModel.h"
#include "lists/views/DocumentListEmptyState.h"
#include "lists/views/DocumentRowDelegate.h"
#include "lists/views/PeriodChip.h"
#include "model/Client.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/CardListParts.h"
#include "ui/views/CardListView.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/PushedPage.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

// Creates only the page and the rows model. A subclass then builds the screen from top to bottom:
// addHeader, beginFilterBar, addStatusChip for each status, endFilterBar, setFilterHandlers,
// addRows. Each step uses widgets made by earlier ones, whose pointers are not checked, so the
// order matters.
DocumentListFrame::DocumentListFrame(ObjectContext &context, const CompanyScope &scope, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_scope(scope)
    , m_canMail(MailComposer::canComposeMail())
    , m_title(title)
    , m_rows(new DocumentRowsModel(this))
{
    const CardListParts::Page page = CardListParts::page(this);
    m_pages = page.pages;
    m_listPage = page.listPage;
    m_column = page.column;
}

DocumentListFrame::~DocumentListFrame() = default;

// Creates the search field that setFilterHandlers and addRows connect to. The header is returned
// so the caller can add its own controls to the right of the field.
QHBoxLayout *DocumentListFrame::addHeader(const QString &searchPrompt)
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 16, 24, 10);
    header->setSpacing(10);
    header->addWidget(new StyledLabel(m_title, {TextStyle::Title2, QFont::Bold}, DesignTokens::primary()));
    header->addStretch(1);
    m_search = new LegacySheetSearchField(searchPrompt);
    m_search->setMaximumWidth(280);
    header->addWidget(m_search, 1);
    m_column->addLayout(header);
    return header;
}

// The bar joins the page only in endFilterBar; until then the chips gather in a widget that stands
// outside the column.
QLayout *DocumentListFrame::beginFilterBar(int bottomMargin, std::function<void()> allChipTapped)
{
    // The chips that do not fit a narrow window go on to a further row.
    m_bar = new QWidget;
    m_chips = new CustomLayout(ChipFlowLayout(6), m_bar);
    m_chips->setContentsMargins(24, 0, 24, bottomMargin);
    m_allChip = new FilterChip(LocalizedStrings::text(QStringLiteral("Alle")));
    m_allChip->setObjectName(QStringLiteral("chip.all"));
    m_chips->addWidget(m_allChip);
    connect(m_allChip, &FilterChip::clicked, this, std::move(allChipTapped));
    return m_chips;
}

void DocumentListFrame::addStatusChip(const QString &rawValue, const QString &label, std::function<void()> tapped)
{
    auto *chip = new FilterChip(label);
    chip->setObjectName(QStringLiteral("chip.") + rawValue);
    m_chips->addWidget(chip);
    // Kept under the raw value, so a chip can be found again for its status when counts and
    // selection change.
    m_statusChips.insert(rawValue, chip);
    connect(chip, &FilterChip::clicked, this, std::move(tapped));
}

// Closes the row with the divider and the period chip. A status chip added afterwards would land
// behind the period.
void DocumentListFrame::endFilterBar()
{
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(22);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    m_chips->addDivider(divider);
    m_periodChip = new PeriodChip;
    m_chips->addWidget(m_periodChip);
    m_column->addWidget(m_bar);
}

void DocumentListFrame::setFilterHandlers(std::function<void(ExpensePeriod)> periodChosen,
                                          std::function<void(const QString &)> searchTyped)
{
    // Needs the period chip from endFilterBar and the search field from addHeader.
    connect(m_periodChip, &PeriodChip::periodChosen, this, std::move(periodChosen));
    connect(m_search, &LegacySheetSearchField::textChanged, this, std::move(searchTyped));
}

void DocumentListFrame::addAboveRows(QLayout *row)
{
    // Goes to the current end of the column, so it has to be called before addRows to stand above
    // the list.
    m_column->addLayout(row);
}

// Puts the list and the empty state into one stack, of which showRowsOrEmpty shows one at a time.
// The stack takes all the height that the header and the filter bar leave.
void DocumentListFrame::addRows(const QString &objectName, DocumentRowDelegate *delegate)
{
    m_content = new QStackedWidget;
    auto *contentRow = new QHBoxLayout;
    contentRow->setContentsMargins(22, 0, 22, 0);
    contentRow->addWidget(m_content);
    m_column->addLayout(contentRow, 1);
    m_delegate = delegate;
    m_list = CardListParts::cardList(m_rows, m_delegate);
    m_list->setObjectName(objectName);
    // With uniform sizes the view measures one row and uses it for all, so the delegate may only
    // claim this when its rows really share a height.
    m_list->setUniformItemSizes(delegate->hasUniformRows());
    // Cards always take the visible width, also after the vertical scroll bar appears.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalScrollBar()->setSingleStep(24);
    m_content->addWidget(m_list);
    m_empty = new DocumentListEmptyState;
    m_content->addWidget(m_empty);
    m_pages->addWidget(m_listPage);

    // The one button has two meanings, decided at the click: with documents present the filters
    // hid them all and are reset, without any the first one is started. This has to agree with the
    // anyDocuments value given to showRowsOrEmpty, or the button would do something other than its
    // title says.
    connect(m_empty, &DocumentListEmptyState::buttonClicked, this, [this] {
        if (hasAnyDocuments())
            resetFilters();
        else
            startFirstDocument();
    });
    connect(m_list, &CardListView::rowOpened, this, [this](const QModelIndex &index) { openRow(index.row()); });
    m_list->followSearch(m_search);
    m_list->setRowMenu([this](const QModelIndex &index) { return contextMenu(index.row()); });
}

void DocumentListFrame::setRows(QList<ManagedObject *> rows)
{
    // The delegate is prepared first, because the new rows in the model make the view ask it for
    // sizes and drawings.
    m_delegate->prepareRows(rows);
    m_rows->setRows(rows);
}

void DocumentListFrame::showChips(int allCount, bool noStatus)
{
    m_allChip->setCount(allCount);
    m_allChip->setSelected(noStatus);
}

void DocumentListFrame::showPeriodAndSearch(ExpensePeriod period, const QString &searchText)
{
    // Both controls are written only when they differ. The values often come from the controls
    // themselves, and setting the text again would disturb the field while the user is typing in
    // it.
    if (m_periodChip->period() != period)
        m_periodChip->setPeriod(period);
    if (m_search->text() != searchText)
        m_search->setText(searchText);
}

// Three cases: rows show the list, no documents at all show the caller's own texts with a plus
// button, and documents hidden by the filter or the search show the offer to reset them.
void DocumentListFrame::showRowsOrEmpty(bool hasRows, bool anyDocuments, const EmptyTexts &texts)
{
    using LocalizedStrings::text;
    if (hasRows) {
        m_content->setCurrentWidget(m_list);
        return;
    }
    if (!anyDocuments) {
        m_empty->show(texts.symbol, texts.title, texts.message, texts.button, QStringLiteral("plus"));
    } else {
        m_empty->show(QStringLiteral("line.3.horizontal.decrease.circle"), texts.noMatchTitle,
                      text("Passen Sie die Filter oder die Suche an."), QStringLiteral("Filter zurücksetzen"),
                      QStringLiteral("arrow.counterclockwise"));
    }
    m_content->setCurrentWidget(m_empty);
}

void DocumentListFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Uses the width from the event and acts only when it crosses the limit, so dragging the
    // window edge does not lay out every card anew through this path. The delegate and the list
    // must exist by then, so addRows has to run before the frame is first shown.
    const bool compact = event->size().width() < compactWidth;
    if (compact != m_delegate->isCompact()) {
        m_delegate->setCompact(compact);
        // The compact form changes the size of the cards, and the view would otherwise keep the
        // positions it has already worked out.
        m_list->doItemsLayout();
    }
}

void DocumentListFrame::push(QWidget *screen)
{
    // Any open page is closed first, so at most one lies over the list. This also clears
    // m_pushedScreen, which is why the new screen is stored only at the end.
    popToList();
    m_pushedPage = PushedPage::push(*m_pages, screen, m_title, [this] { popToList(); });
    m_pushedScreen = screen;
}

void DocumentListFrame::popToList()
{
    PushedPage::pop(*m_pages, m_listPage, m_pushedPage);
    // Cleared together with the page, so the pointer does not outlast the screen it named.
    m_pushedScreen = nullptr;
}

void DocumentListFrame::pushNotFound(const QString &objectName, const QString &symbol, const QString &title)
{
    auto *placeholder = new QWidget;
    placeholder->setObjectName(objectName);
    auto *column = new QVBoxLayout(placeholder);
    column->addStretch(1);
    column->addWidget(new SymbolView(symbol, {TextStyle::LargeTitle}, DesignTokens::secondary()), 0, Qt::AlignHCenter);
    column->addWidget(new StyledLabel(title, {TextStyle::Title3, QFont::DemiBold}, DesignTokens::primary()), 0,
                      Qt::AlignHCenter);
    column->addStretch(2);
    // Goes through push like a real screen, so the placeholder gets the same way back to the list.
    push(placeholder);
}

QAction *DocumentListFrame::addMenuAction(QMenu *menu, const QString &symbol, const QString &title, bool destructive)
{
    // A destructive action differs only in its red icon, as the title keeps the menu's colour. The
    // caller connects the returned action.
    return menu->addAction(SymbolIcon::icon(symbol, destructive ? DesignTokens::red() : DesignTokens::primary()), title);
}

Client *DocumentListFrame::companyClient(const std::optional<QUuid> &clientID) const
{
    if (!clientID)
        return nullptr;
    FetchRequest request = Client::fetchRequest();
    // The ID is looked up through the scope on companyID, so a client of another company is not
    // found. The caller has to expect null for that case as well as for a missing ID.
    request.where(m_scope.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("id"), *clientID)));
    return m_context.fetchFirst<Client>(request);
}
