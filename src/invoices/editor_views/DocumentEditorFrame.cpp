// The shared frame of the document editors.
#include "invoices/editor_views/DocumentEditorFrame.h"

#include "company/views/CompanyContextLine.h"
#include "ui/AppFontScale.h"
#include "ui/views/CancelToolbarButton.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/UnsavedChangesGuard.h"

// The unit sheet holds the unit editor, which it only declares.
#include "catalog/views/CustomUnitEditorSheet.h"
#include "catalog/views/UnitCreationSheet.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "invoices/LineItemEditing.h"
#include "invoices/editor_views/LineItemListView.h"
#include "model/CompanyProfile.h"
#include "tax/CompanyCountry.h"
#include "tax/CurrencyStore.h"
#include "tax/TextTrimming.h"
// The picker hands out its client editor, which it only declares.
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientPickerView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/FocusRing.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ProfileIncompleteBanner.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// Builds the toolbar, the notice band and a scrolling form with two columns on a screen widget
// that belongs to the editor, which adds its own cards. What the editor decides (saving, leaving,
// unsaved changes, the header) comes in as callbacks of the setup. A resize, a new text size and
// each placement rule end in fitToWidth(), the one place that moves cards between the columns. The
// static helpers open the client picker, the catalog picker and the unit sheet for a screen and
// hand the choice back through a callback.
constexpr int editorFrameLeftMinimum = 280;
// The upper limit grows with the text size and falls away when the columns are stacked; the lower
// limit stays fixed.
constexpr int editorFrameLeftMaximum = 360;
// Compared with the plain width, whatever the text size: at 699 the cards are compact and the
// margins 16, at 700 the margins are 24.
constexpr int editorFrameCompactWidth = 700;
// Below this width the two columns stand one above the other.
constexpr int editorFrameStackedWidth = 980;

// Hands each showing and each new size of the editor's screen to the frame.
class DocumentEditorScreenEvents : public QObject
{
public:
    // A child of the screen, so it goes with the screen at the latest; the frame deletes it
    // earlier when the frame goes first.
    DocumentEditorScreenEvents(QWidget& screen, std::function<void(QEvent::Type)> handle)
        : QObject(&screen)
        , m_handle(std::move(handle))
    {
        screen.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            m_handle(event->type());
        // False lets the event go on to the screen, which still handles its own showing and
        // resizing.
        return false;
    }

private:
    std::function<void(QEvent::Type)> m_handle;
};

// One picker for the whole process, created empty at the first call. Until setCatalogPicker()
// fills it, asking for catalog items does nothing.
DocumentEditorFrame::CatalogPicker& installedCatalogPicker()
{
    static DocumentEditorFrame::CatalogPicker picker;
    return picker;
}

} // namespace

// The event filter is installed last because its handler calls fitToWidth(), which needs the
// columns, the form layout and the notice band to exist.
DocumentEditorFrame::DocumentEditorFrame(QWidget& screen, Setup setup)
    : m_screen(screen)
    , m_setup(std::move(setup))
{
    // The screen has to arrive without a layout of its own, since Qt does not replace an existing
    // one.
    auto* outer = new QVBoxLayout(&screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(24, 12, 24, 12);
    toolbar->setSpacing(12);
    m_title = new StyledLabel(QString(), FontSpec(TextStyle::Title3, QFont::Bold), DesignTokens::primary(), &screen);
    toolbar->addWidget(m_title);
    toolbar->addStretch(1);
    m_cancel = new CancelToolbarButton(&screen);
    // The screen is the editor: leaving it asks first while its input is unsaved.
    QObject::connect(m_cancel, &QPushButton::clicked, &screen, [&screen] { UnsavedChangesGuard::requestCancel(&screen); });
    toolbar->addWidget(m_cancel);
    m_save = new SaveToolbarButton(true, &screen);
    QObject::connect(m_save, &SaveToolbarButton::saveRequested, &screen, [this] {
        if (m_setup.save)
            m_setup.save();
    });
    toolbar->addWidget(m_save);
    outer->addLayout(toolbar);
    outer->addWidget(divider(&screen));

    auto* scroll = new QScrollArea(&screen);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_noticeBand = new FormNoticeBand(*scroll, 24, QWIDGETSIZE_MAX, &screen);
    // Sits between the toolbar and the scroll area, so it stays in place while the form scrolls.
    outer->addWidget(m_noticeBand);
    outer->addWidget(scroll, 1);
    auto* content = new QWidget;
    scroll->setWidget(content);
    m_form = new QVBoxLayout(content);
    m_form->setContentsMargins(24, 24, 24, 24);
    m_form->setSpacing(0);
    // Built before the columns, so that they come before the cards in the tab order.
    if (QWidget* header = m_setup.header ? m_setup.header(content) : nullptr)
        m_form->addWidget(header);
    // The banner is built only with a callback behind it, which is why its handler can call
    // openProfile without a check.
    if (m_setup.openProfile) {
        m_profileBanner = new ProfileIncompleteBanner(content);
        QObject::connect(m_profileBanner, &ProfileIncompleteBanner::openProfileRequested, &screen,
            [this] { m_setup.openProfile(); });
        m_form->addWidget(m_profileBanner);
    }
    m_missingBanner = new MissingFieldsBanner({}, content);
    m_form->addWidget(m_missingBanner);
    m_noticeBand->addWhenLate(m_missingBanner, &MissingFieldsBanner::appearing);

    m_columns = new QWidget(content);
    auto* columns = new QHBoxLayout(m_columns);
    columns->setContentsMargins(0, 16, 0, 0);
    columns->setSpacing(24);
    m_leftWidget = new QWidget(m_columns);
    m_leftWidget->setObjectName(QStringLiteral("leftColumn"));
    m_leftWidget->setMinimumWidth(editorFrameLeftMinimum);
    m_leftWidget->setMaximumWidth(editorFrameLeftMaximum);
    m_left = new QVBoxLayout(m_leftWidget);
    m_left->setContentsMargins(0, 0, 0, 0);
    m_left->setSpacing(20);
    auto* rightWidget = new QWidget(m_columns);
    m_right = new QVBoxLayout(rightWidget);
    m_right->setContentsMargins(0, 0, 0, 0);
    m_right->setSpacing(20);
    // The right column takes the spare width through its stretch of 1, while the left one stays
    // between its limits. Top alignment keeps the shorter column from being stretched to the
    // height of the other.
    columns->addWidget(m_leftWidget, 0, Qt::AlignTop);
    columns->addWidget(rightWidget, 1, Qt::AlignTop);
    m_form->addWidget(m_columns);
    m_form->addStretch(1);

    // A new text size need not bring a resize event, yet the stacking width depends on it.
    QObject::connect(&AppFontScale::shared(), &AppFontScale::factorChanged, m_columns,
        [this] { fitToWidth(m_screen.width()); });
    m_screenEvents = new DocumentEditorScreenEvents(screen, [this](QEvent::Type type) {
        if (type == QEvent::Resize) {
            // Qt sends the resize event after the widget has taken its new size, so width() is
            // already the new one.
            fitToWidth(m_screen.width());
            return;
        }
        // Runs at each showing, while the first focus below is given only once.
        if (m_setup.appear)
            m_setup.appear();
        if (!m_shown) {
            m_shown = true;
            // A new document starts with typing in its first field, not on the toolbar; after the
            // sheet has given its own first focus. The first control (often "Kunde auswählen")
            // shows its ring from the start: Return and Space go there before any Tab.
            QTimer::singleShot(0, m_columns, [columns = m_columns] {
                // Focus already inside the columns, perhaps set by the editor, is left alone. With
                // no focus widget at all isAncestorOf() is false too, so the first field still
                // gets it.
                if (!columns->isAncestorOf(QApplication::focusWidget()))
                    ReadingOrder::focusFirst(columns, Qt::TabFocusReason);
            });
        }
    });
}

// Steps through the whole screen, so the toolbar and the header take part as well as the cards.
bool DocumentEditorFrame::focusNextPrevChild(bool next)
{
    return ReadingOrder::step(&m_screen, next);
}

// The screen may outlive the frame (the editor's members go before its widgets).
DocumentEditorFrame::~DocumentEditorFrame()
{
    // The handler holds a pointer to this frame. Deleting the filter object also uninstalls it, so
    // a later resize of the screen no longer calls into the destroyed frame.
    delete m_screenEvents;
}

void DocumentEditorFrame::showMissing(const QStringList& missing, bool saveWaits)
{
    showRefusals({ .missing = missing, .wrong = {} }, saveWaits);
}

// The two states are separate: saveWaits without a refusal disables saving but shows no banner,
// while a single refusal does both. Call it again with empty refusals to clear them.
void DocumentEditorFrame::showRefusals(const FieldRefusals& refusals, bool saveWaits)
{
    m_save->setDisabledState(!refusals.isEmpty() || saveWaits);
    m_missingBanner->setRefusals(refusals);
    m_missingBanner->setVisible(!refusals.isEmpty());
}

// Asks the editor for the current state and reports only a change of it. After a reported "no
// changes", the answers true, true, false lead to two reports: true, then false.
void DocumentEditorFrame::updateHasChanges()
{
    const bool changes = m_setup.hasChanges && m_setup.hasChanges();
    if (changes == m_toldHasChanges)
        return;
    // Stored before the callback, so a nested call from there finds the state already told and
    // does not report it again.
    m_toldHasChanges = changes;
    if (m_setup.hasChangesChanged)
        m_setup.hasChangesChanged(changes);
}

void DocumentEditorFrame::leave() const
{
    leave(m_screen, m_setup.dismiss);
}

// The title doubles as object name, as the key of card() and as the field name the banner refers
// to, so it should occur once in a frame. The card is created without a parent and gets one when
// its column takes it in.
CardContainer* DocumentEditorFrame::addCard(QVBoxLayout* column, const QString& title, const QString& icon)
{
    auto* card = new CardContainer(title, icon);
    card->setObjectName(title);
    // The client and positions a document lacks are named by their cards' titles.
    MissingFieldsBanner::setFieldBox(card, title);
    column->addWidget(card);
    // Listed for fitToWidth(); a new card takes on the compact look at the next fit, not here.
    m_cards.append(card);
    return card;
}

DocumentEditorFrame::Notes DocumentEditorFrame::addNotesCard(QVBoxLayout* column)
{
    Notes notes;
    notes.card = addCard(column, QStringLiteral("Notizen"), QStringLiteral("text.quote"));
    notes.header = new ModernTextArea(
        QStringLiteral("Kopftext"), QStringLiteral("Text oberhalb der Positionen (optional)"), notes.card);
    notes.footer = new ModernTextArea(
        QStringLiteral("Fußtext"), QStringLiteral("Text unterhalb der Summen (optional)"), notes.card);
    notes.header->setObjectName(QStringLiteral("headerNote"));
    notes.footer->setObjectName(QStringLiteral("footerNote"));
    notes.header->setMaximumHeight(120);
    notes.footer->setMaximumHeight(120);
    notes.card->contentLayout()->addWidget(notes.header);
    notes.card->contentLayout()->addWidget(notes.footer);
    return notes;
}

void DocumentEditorFrame::Notes::show(const QString& headerText, const QString& footerText) const
{
    // Set only on a difference, so refreshing the editor does not touch a text that already
    // matches while someone is typing it.
    if (header->text() != headerText)
        header->setText(headerText);
    if (footer->text() != footerText)
        footer->setText(footerText);
}

// Returns the first card with this title, or null when none was added under it.
CardContainer* DocumentEditorFrame::card(const QString& title) const
{
    for (CardContainer* card : m_cards) {
        if (card->objectName() == title)
            return card;
    }
    return nullptr;
}

// Meant for a card of the left column that is already added. After a change back to side by side
// it stands at the end of that column, wherever it stood before.
void DocumentEditorFrame::keepLastWhenStacked(CardContainer* card)
{
    m_lastWhenStacked.append(card);
    fitToWidth(m_screen.width());
}

// The reading order is registered as well, because the card changes columns while the keyboard
// should still reach it after the same neighbour.
void DocumentEditorFrame::placeNextTo(CardContainer* card, CardContainer* after)
{
    ReadingOrder::readAfter(card, after);
    m_nextTo.append(std::make_pair(card, after));
    fitToWidth(m_screen.width());
}

// Can run as often as needed, since cards already in place are skipped. At a width of 1100 and a
// text factor of 1 the columns stand side by side (1100 is not below 980); at a factor of 1.2 the
// limit is about 1176 and they are stacked.
void DocumentEditorFrame::fitToWidth(int width)
{
    const bool compact = width < editorFrameCompactWidth;
    for (CardContainer* card : std::as_const(m_cards))
        card->setCompact(compact);
    // The layout was built as a QHBoxLayout, whose base class QBoxLayout can change its direction.
    auto* columns = static_cast<QBoxLayout*>(m_columns->layout());
    // Larger text needs more room side by side: the columns stand one above the other sooner, so
    // that no field of the narrow column is squeezed below the size its text needs.
    const bool stacked = width < int(editorFrameStackedWidth * AppFontScale::shared().factor());
    columns->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked, the right column is the lower one, so its end is the end of the form. A card that
    // the source column does not hold has moved already and is passed over.
    for (CardContainer* card : std::as_const(m_lastWhenStacked)) {
        QVBoxLayout* from = stacked ? m_left : m_right;
        QVBoxLayout* to = stacked ? m_right : m_left;
        if (from->indexOf(card) < 0)
            continue;
        from->removeWidget(card);
        // In front of the column's closing stretch.
        const int last = to->count() - 1;
        // Two cards and a stretch give a count of 3: the last item, 2, is the stretch, and the
        // card goes in at 2. Without a stretch it is appended; in an empty column it goes in at 0.
        to->insertWidget(last >= 0 && to->itemAt(last)->spacerItem() ? last : to->count(), card);
    }
    // Stacked, a card that follows one of the left column stands below it; side by side it is the
    // first of the right column again.
    for (const auto& [card, after] : std::as_const(m_nextTo)) {
        QVBoxLayout* to = stacked ? m_left : m_right;
        // Worked out after the loop above, which may have taken cards from the left column and
        // shifted its indexes. With the neighbour at 1 the card belongs at 2. The neighbour must
        // be in the left column: otherwise indexOf() gives -1 and the card lands at the top.
        const int at = stacked ? m_left->indexOf(after) + 1 : 0;
        if (to->indexOf(card) == at)
            continue;
        (stacked ? m_right : m_left)->removeWidget(card);
        to->insertWidget(at, card);
    }
    // The narrow column widens with the text, so that its segments and chips keep their texts whole.
    m_leftWidget->setMaximumWidth(
        stacked ? QWIDGETSIZE_MAX : int(editorFrameLeftMaximum * AppFontScale::shared().factor()));
    // Stacked, the gap of 20 equals the spacing inside each column, so both read as one evenly
    // spaced column.
    columns->setSpacing(stacked ? 20 : 24);
    // The form and the notice band share this margin, so their edges stay in line.
    const int inset = compact ? 16 : 24;
    m_form->setContentsMargins(inset, inset, inset, inset);
    m_noticeBand->setSideMargin(inset);
}

// Prepares the alert without buttons and does not open it; both are left to the caller. It deletes
// itself on closing, so the returned pointer must not be kept beyond that.
QMessageBox* DocumentEditorFrame::replaceAlert(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    // Deleted later, not at once, because the call may come from a handler of the old alert
    // itself.
    if (m_alert)
        m_alert->deleteLater();
    auto* alert = new HouseAlert(icon, title, text, QMessageBox::NoButton, &m_screen);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert = alert;
    return alert;
}

// Returns a widget in either case: without an active company it is simply empty, and the caller
// needs no null check.
QWidget* DocumentEditorFrame::companyHeader(
    QWidget* content, ActiveCompany* activeCompany, const CompanyScope& documentCompany)
{
    auto* header = new QWidget(content);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (activeCompany) {
        auto* contextLine = new CompanyContextLine(*activeCompany, std::nullopt, header);
        contextLine->setEnvironmentScope(documentCompany);
        column->addWidget(contextLine);
    }
    return header;
}

QFrame* DocumentEditorFrame::divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // HexArgb keeps the transparency of the border colour, which the plain colour name would drop.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    return line;
}

void DocumentEditorFrame::leave(QWidget& screen, const std::function<void()>& dismiss)
{
    // The editor's own way out comes first. Otherwise an embedded screen closes the window around
    // it, and a screen that is itself a window without a parent closes directly.
    if (dismiss)
        dismiss();
    else if (screen.window() != &screen || screen.parentWidget())
        screen.window()->close();
    else
        screen.close();
}

// The names must equal the titles given to addCard(), as that is how a refusal finds its card.
// With positions but no client the result is just "Kunde".
QStringList DocumentEditorFrame::missingDocumentFields(bool hasClient, bool hasPositions)
{
    QStringList missing;
    if (!hasClient)
        missing.append(QStringLiteral("Kunde"));
    if (!hasPositions)
        missing.append(QStringLiteral("Positionen"));
    return missing;
}

void DocumentEditorFrame::showCappedDiscount(
    DiscountFieldRow* row, const EInvoiceAmounts& amounts, bool isPercentage, double value, bool withheld)
{
    if (!row)
        return;
    // The row is updated in each case: when the amount is withheld or nothing was capped, the
    // empty value clears an amount shown earlier.
    const std::optional<double> taken = withheld ? std::nullopt : amounts.cappedFixedDiscount(isPercentage, value);
    row->setCappedAmount(taken ? std::optional(CurrencyStore::format(*taken)) : std::nullopt);
}

// Returns as soon as the sheet is open; the choice arrives later through the callback, which is
// tied to the screen and is dropped if the screen goes first.
void DocumentEditorFrame::pickClient(
    QWidget& screen, const Services& services, Client* selected, std::function<void(Client*)> chosen)
{
    auto* sheet = new SheetDialog(&screen);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(450, 400);
    sheet->resize(520, 560);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picker = new ClientPickerView(
        services.context, services.scope, services.profile, services.defaults, selected, sheet);
    layout->addWidget(picker);
    // Shared by two handlers that run after this function has returned, so a local variable would
    // not do.
    auto picked = std::make_shared<bool>(false);
    QObject::connect(picker, &ClientPickerView::selectionChanged, &screen, [chosen = std::move(chosen), picked](Client* client) {
        *picked = true;
        chosen(client);
    });
    QObject::connect(picker, &ClientPickerView::finished, sheet, &QDialog::accept);
    // The card's buttons are built anew for the chosen client: the keyboard goes on to the field
    // after the card once a client was chosen or made, else back to the card it came from, instead
    // of nowhere, with the ring only if the keyboard had brought it there.
    QPointer<QWidget> origin;
    // Read before the sheet opens, since opening moves the focus. Without a card above the focused
    // widget the origin stays empty and the focus is not steered afterwards.
    for (QWidget* widget = QApplication::focusWidget(); widget && widget != &screen; widget = widget->parentWidget()) {
        if (qobject_cast<CardContainer*>(widget)) {
            origin = widget;
            break;
        }
    }
    const FocusRing* ring = FocusRing::current();
    const Qt::FocusReason reason = origin && ring && ring->isVisible() && origin->isAncestorOf(ring->widget())
        ? Qt::TabFocusReason
        : Qt::OtherFocusReason;
    QPointer<QWidget> root(&screen);
    // finished comes after accepting and after cancelling alike, so the keyboard returns in both
    // cases.
    QObject::connect(sheet, &QDialog::finished, &screen, [origin, reason, picked, root] {
        if (!origin)
            return;
        // Waits for the event loop, so that the card has rebuilt its buttons before one is
        // focused. The pointers are checked again because card and screen may be gone by then.
        QTimer::singleShot(0, origin.data(), [origin, reason, picked, root] {
            if (!origin)
                return;
            // Also falls back to the card when a client was chosen but nothing after the card
            // takes the focus.
            if (!*picked || !root || !ReadingOrder::focusAfter(root, origin, reason))
                ReadingOrder::focusFirst(origin, reason);
        });
    });
    sheet->open();
}

// Replaces the picker for all frames of the process; an empty one switches the catalog off.
void DocumentEditorFrame::setCatalogPicker(CatalogPicker picker)
{
    installedCatalogPicker() = std::move(picker);
}

void DocumentEditorFrame::pickCatalogItems(
    QWidget& screen, const CompanyScope& scope, std::function<void(const QList<const CatalogItem*>&)> add)
{
    pickCatalogItems(installedCatalogPicker(), screen, scope, std::move(add));
}

void DocumentEditorFrame::pickCatalogItems(
    const CatalogPicker& picker, QWidget& screen, const CompanyScope& scope,
    std::function<void(const QList<const CatalogItem*>&)> add)
{
    if (!picker)
        return;
    // The picker may answer after the editor was closed; the items are then dropped instead of
    // reaching a destroyed screen.
    QPointer<QWidget> alive(&screen);
    picker(&screen, scope, [alive, add = std::move(add)](const QList<const CatalogItem*>& items) {
        if (alive)
            add(items);
    });
}

// One sheet serves all requests of the list: each signal only sets a new request on it. The list
// is held as a plain pointer and has to live as long as the sheet can answer.
UnitCreationSheet* DocumentEditorFrame::unitCreation(QWidget& screen, ObjectContext& context, LineItemListView* list,
    CompanyProfile* profile, std::function<void(const UnitCreationRequest&, const QString& unit)> apply)
{
    auto* sheet = new UnitCreationSheet(&screen, context,
        [list, apply = std::move(apply)](const UnitCreationRequest& request, const QString& unit) {
            // The line gets its unit first, then the list reloads the custom units.
            apply(request, unit);
            list->reloadCustomUnits();
        });
    sheet->setProfile(profile);
    QObject::connect(list, &LineItemListView::unitCreationRequested, &screen,
        [sheet](const UnitCreationRequest& request) { sheet->setRequest(request); });
    return sheet;
}

// Does nothing when the request names no line or when that line was removed while the sheet was
// open.
void DocumentEditorFrame::applyCreatedUnit(
    LineItemEditing& editor, const UnitCreationRequest& request, const QString& unit)
{
    if (!request.target)
        return;
    std::optional<LineItemFormData> line = editor.lineItem(*request.target);
    if (!line)
        return;
    // Changes a copy, which takes effect only through updateLineItem().
    line->unit = unit;
    editor.updateLineItem(*line);
}

// One identifier is enough, and text of blanks alone counts as none. A profile with only a tax
// number is complete in most countries but incomplete in the Netherlands; a missing profile is
// incomplete.
bool DocumentEditorFrame::isProfileIncomplete(const CompanyProfile* profile)
{
    if (!profile)
        return true;
    const CompanyCountry country = CompanyCountry::fromStored(profile->country());
    // Decided before the identifiers are looked at, so a Swiss profile without any still counts as
    // complete.
    if (country == CompanyCountry::switzerland)
        return false;
    // The Dutch tax number is not a tax identifier of documents; only the VAT ID counts there.
    const bool hasTaxNumber
        = country != CompanyCountry::netherlands && TextTrimming::nonEmptyTrimmed(profile->taxNumber()).has_value();
    const bool hasVATID = TextTrimming::nonEmptyTrimmed(profile->vatID()).has_value();
    return !hasTaxNumber && !hasVATID;
}

