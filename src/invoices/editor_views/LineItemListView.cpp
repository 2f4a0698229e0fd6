// The position list of the invoice editor.
#include "invoices/editor_views/LineItemListView.h"

#include "ui/views/TypedInputCheck.h"

#include "catalog/CustomUnitList.h"
#include "invoices/editor_views/FlatRateMismatchHint.h"
#include "invoices/editor_views/LineItemRow.h"
#include "invoices/editor_views/PageBreakRow.h"
#include "invoices/editor_views/TextItemRow.h"
#include "invoices/editor_views/VATChoiceHint.h"
#include "invoices/editor_views/VATExemptionPicker.h"
#include "model/CompanyProfile.h"
#include "model/DocumentLine.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QTimer>
#include <QFrame>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// These strings select the row widget in makeEntry and are kept in Entry::kind. refreshRows
// compares that stored kind with the line's present one, so a line whose kind changes gets a new
// row.
constexpr char standardKind[] = "standard";
constexpr char textKind[] = "text";
constexpr char pageBreakKind[] = "pageBreak";

// An item type that matches neither of the two special kinds counts as standard, so a line with an
// unfamiliar type still gets a LineItemRow instead of no row at all.
QString kindOf(const LineItemFormData& line)
{
    if (line.itemType == QLatin1String(pageBreakKind))
        return QString::fromLatin1(pageBreakKind);
    if (line.itemType == QLatin1String(textKind))
        return QString::fromLatin1(textKind);
    return QString::fromLatin1(standardKind);
}

// The header's tinted ground.
class HeaderRow : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), DesignTokens::withOpacity(DesignTokens::secondary(), 0.06));
    }
};

// One row of the list with the hairline under it, inset 12 points on both sides and painted
// directly (a style sheet per row costs too much in long lists). The frame remembers its row's
// sizes for the last few widths asked: the list's layout and the scrolling view around it ask for
// the height at more than one width, and a row's own layout remembers only one, so without this
// every row would lay out its texts again whenever any row of the list came or went.
class RowFrame : public QWidget
{
public:
    explicit RowFrame(QWidget* parent)
        : QWidget(parent)
    { }

    // Must run before the frame is measured or placed: until then m_item is empty, hints are
    // invalid sizes and there is no height for width. The row has to be a child of this frame
    // already, because QWidgetItem only measures and places a widget and does not own it.
    void setRow(QWidget* row)
    {
        m_row = row;
        m_item.emplace(row);
        forget();
        followPolicy();
    }

    QSize sizeHint() const override { return hinted(m_sizeHint, [this] { return m_item->sizeHint(); }); }
    QSize minimumSizeHint() const override
    {
        return hinted(m_minimumSizeHint, [this] { return m_item->minimumSize(); });
    }
    bool hasHeightForWidth() const override { return m_item && m_item->hasHeightForWidth(); }
    // The result includes the divider, so a row that needs 47 at some width makes the frame answer
    // 48. While the frame is hidden nothing is remembered: Qt posts layout requests to a parent
    // without a layout only while that parent is visible, so a height kept from then could go
    // stale unnoticed.
    int heightForWidth(int width) const override
    {
        if (!hasHeightForWidth())
            return -1;
        if (!isVisible())
            return m_item->heightForWidth(width) + dividerHeight;
        for (const auto& [knownWidth, height] : m_heights) {
            if (knownWidth == width)
                return height;
        }
        const int height = m_item->heightForWidth(width) + dividerHeight;
        // The widths are kept in the order they were first asked. With four known, a fifth pushes
        // out the oldest one, which is measured afresh if it is asked for again.
        if (m_heights.size() == remembered)
            m_heights.removeFirst();
        m_heights.append({ width, height });
        return height;
    }

protected:
    // The frame has no QLayout, so it answers the row's layout requests itself. The remembered
    // sizes have to go first, since updateGeometry makes the parent layout ask for them again. The
    // row is placed here too, because a frame that keeps its own size gets no resize event to do
    // it.
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::LayoutRequest:
            // The row's sizes changed: the list asks again.
            forget();
            followPolicy();
            updateGeometry();
            placeRow();
            return true;
        // Sizes asked for while the frame was hidden may have been stored by hinted, and changes
        // to the row in that time were not reported. Showing the frame therefore starts with
        // nothing remembered, as does a new font or style, which alters text sizes.
        case QEvent::Show:
        case QEvent::ShowToParent:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            forget();
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent*) override { placeRow(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(12, height() - dividerHeight, width() - 24, dividerHeight), DesignTokens::border());
    }

private:
    static constexpr int dividerHeight = 1;
    static constexpr qsizetype remembered = 4;

    // Shared by both hints: measures through the given function, adds the divider and stores the
    // result, but trusts a stored value only while the frame is visible. A negative height means
    // "no size" in Qt and is passed on as it is; adding the divider would turn -1 into 0, a real
    // height.
    template <typename Measure> QSize hinted(std::optional<QSize>& known, Measure measure) const
    {
        if (!m_item)
            return {};
        if (known && isVisible())
            return *known;
        const QSize size = measure();
        const QSize withDivider(size.width(), size.height() < 0 ? size.height() : size.height() + dividerHeight);
        known = withDivider;
        return withDivider;
    }
    // The three stores are always dropped together, as one change in the row can alter both hints
    // and the height at every width.
    void forget()
    {
        m_heights.clear();
        m_sizeHint.reset();
        m_minimumSizeHint.reset();
    }
    // The row's policy, growing where the row's layout grows, as a frame laid out around it would.
    void followPolicy()
    {
        QSizePolicy policy = m_row->sizePolicy();
        const Qt::Orientations grows = m_item->expandingDirections();
        if (grows & Qt::Horizontal)
            policy.setHorizontalPolicy(QSizePolicy::Expanding);
        if (grows & Qt::Vertical)
            policy.setVerticalPolicy(QSizePolicy::Expanding);
        if (policy != sizePolicy())
            setSizePolicy(policy);
    }
    // The bottom pixel line stays free for the divider that paintEvent draws. The lower bound
    // matters for a frame of height 0, where the row would otherwise be given a height of -1.
    void placeRow()
    {
        if (m_item)
            m_item->setGeometry(QRect(0, 0, width(), std::max(0, height() - dividerHeight)));
    }

    QWidget* m_row = nullptr;
    // Optional because a QWidgetItem needs its widget when it is constructed, and the row is made
    // only after the frame that is its parent.
    std::optional<QWidgetItem> m_item;
    // Mutable, as the stores are filled from the const size functions Qt calls.
    mutable QList<std::pair<int, int>> m_heights;
    mutable std::optional<QSize> m_sizeHint;
    mutable std::optional<QSize> m_minimumSizeHint;
};

// The invoice editor's model as the list's source.
class InvoiceLineItems : public LineItemListSource
{
public:
    // Keeps only a reference, so the model has to outlive this adapter and the list view that owns
    // it.
    explicit InvoiceLineItems(InvoiceEditorViewModel& model)
        : m_model(model)
    { }

    const QList<LineItemFormData>& lineItems() const override { return m_model.lineItems(); }
    void updateLineItem(const LineItemFormData& row) override { m_model.updateLineItem(row); }
    void addLineItem() override { m_model.addLineItem(); }
    void addTextItem() override { m_model.addTextItem(); }
    void addPageBreak() override { m_model.addPageBreak(); }
    void moveLineItemUp(qsizetype index) override { m_model.moveLineItemUp(index); }
    void moveLineItemDown(qsizetype index) override { m_model.moveLineItemDown(index); }
    void removeLineItem(qsizetype index) override { m_model.removeLineItems({ index }); }
    TaxMode taxMode() const override { return m_model.taxMode(); }
    bool pricesIncludeVat() const override { return m_model.pricesIncludeVat(); }
    QList<VATChoice> vatChoices() const override { return m_model.vatChoices(); }
    bool hasZeroRateLineWithoutCategory() const override { return m_model.hasZeroRateLineWithoutCategory(); }
    std::optional<Date> flatRateMismatchDate() const override
    {
        // The date is given only while at least one rate in use is not a flat rate. An empty
        // optional is what makes refreshHints take the hint away.
        return m_model.nonFlatRatesInUse().isEmpty() ? std::nullopt : std::optional(m_model.taxReferenceDate());
    }
    void applyFlatRates() override { m_model.applyCurrentFlatRates(); }
    bool needsExemptionReason() const override { return m_model.needsExemptionReason(); }
    std::optional<VATExemption> vatExemption() const override { return m_model.vatExemption(); }
    void setVatExemption(const std::optional<VATExemption>& exemption) override { m_model.setVatExemption(exemption); }
    // Only the document type decides the lock, which is why documentType is among the fields that
    // observe listens for.
    bool isLocked() const override { return m_model.documentType() == DocumentType::correction; }
    void observe(QObject* receiver, std::function<void()> refresh) override
    {
        // The receiver is the connection's context object, so Qt drops the connection when it is
        // destroyed and `refresh` is not called on a dead view. Only the fields named here cause a
        // refresh; if a row or hint comes to show something else from the model, its field has to
        // be added to this list.
        QObject::connect(&m_model, &InvoiceEditorViewModel::changed, receiver,
            [refresh = std::move(refresh)](InvoiceEditorViewModel::Field field) {
                using Field = InvoiceEditorViewModel::Field;
                switch (field) {
                case Field::lineItems:
                case Field::taxMode:
                case Field::flatRateScheme:
                case Field::pricesIncludeVat:
                case Field::documentType:
                case Field::vatExemption:
                case Field::invoiceDate:
                case Field::deliveryDate:
                case Field::hasDeliveryDate:
                case Field::deliveryIsPeriod:
                case Field::servicePeriodStart:
                case Field::servicePeriodEnd:
                case Field::deliveryIsMonth:
                case Field::deliveryIsDays:
                case Field::serviceDayDrafts:
                case Field::profile:
                    refresh();
                    break;
                default:
                    break;
                }
            });
    }

private:
    InvoiceEditorViewModel& m_model;
};

// A width of 0 leaves the label free to stretch, as the name column does. A given width makes a
// fixed, right-aligned column, so that headings end where the amounts below them do; the callers
// pass the column widths of LineItemRow for this.
StyledLabel* headerText(const QString& key, QWidget* parent, int width = 0)
{
    auto* label = new StyledLabel(
        LocalizedStrings::text(key), FontSpec(TextStyle::Caption, QFont::Medium), DesignTokens::secondary(), parent);
    if (width > 0) {
        label->setFixedWidth(width);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return label;
}

} // namespace

// Wraps the model in an adapter that the view owns. The source pointer stays null, which tells the
// shared constructor to use the owned one.
LineItemListView::LineItemListView(InvoiceEditorViewModel& model, const CompanyProfile* profile, QWidget* parent)
    : LineItemListView(std::make_unique<InvoiceLineItems>(model), nullptr, profile, parent)
{
}

// The source is borrowed: the caller keeps ownership and has to keep it alive as long as the view.
LineItemListView::LineItemListView(LineItemListSource& source, const CompanyProfile* profile, QWidget* parent)
    : LineItemListView(nullptr, &source, profile, parent)
{
}

// Exactly one of `owned` and `source` is set. The reference m_model is bound from m_ownedSource
// when no source is given, so m_ownedSource has to be declared before m_model in the class;
// members are initialised in the order of declaration, not in the order written here.
LineItemListView::LineItemListView(std::unique_ptr<LineItemListSource> owned, LineItemListSource* source,
    const CompanyProfile* profile, QWidget* parent)
    : QWidget(parent)
    , m_ownedSource(std::move(owned))
    , m_model(source ? *source : *m_ownedSource)
    , m_profile(profile)
{
    if (profile)
        m_customUnits = CustomUnitList::of(*profile).names();

    // When rows come or go, the list is laid out once more at its old height before it gets its new
    // one: the stretch at the end takes up the difference, so nothing above moves in between; and the
    // list paints only what a new height uncovers, so rows that keep their place are not drawn again.
    setAttribute(Qt::WA_StaticContents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new HeaderRow(this);
    auto* header = new QHBoxLayout(m_header);
    // The name column starts where the rows' names start, after their move arrows.
    header->setContentsMargins(12 + 28 + 8, 8, 12, 8);
    header->setSpacing(8);
    header->addWidget(headerText(QStringLiteral("Bezeichnung"), m_header), 1);
    header->addWidget(headerText(QStringLiteral("Menge"), m_header, LineItemRow::quantityColumnWidth));
    header->addWidget(headerText(QStringLiteral("Einzelpreis"), m_header, LineItemRow::amountColumnWidth));
    header->addWidget(headerText(QStringLiteral("Gesamt"), m_header, LineItemRow::amountColumnWidth));
    // Empty room above the rows' delete buttons, without which the amount headings would sit too
    // far right.
    header->addSpacing(PositionRowParts::deleteColumnWidth);
    column->addWidget(m_header);

    m_hintsLayout = new QVBoxLayout;
    m_hintsLayout->setSpacing(0);
    m_vatChoiceHint = new VATChoiceHint(this);
    m_hintsLayout->addWidget(m_vatChoiceHint);
    column->addLayout(m_hintsLayout);

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    column->addLayout(m_rowsLayout);

    m_empty = new QWidget(this);
    auto* empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 24, 0, 24);
    empty->setSpacing(8);
    empty->addWidget(new SymbolView(QStringLiteral("tray"), FontSpec(TextStyle::Title), DesignTokens::secondary(), m_empty),
        0, Qt::AlignHCenter);
    auto* emptyText = new StyledLabel(LocalizedStrings::text(QStringLiteral("Noch keine Positionen hinzugefügt")),
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), m_empty);
    empty->addWidget(emptyText, 0, Qt::AlignHCenter);
    column->addWidget(m_empty);

    m_exemptionLayout = new QVBoxLayout;
    m_exemptionLayout->setContentsMargins(0, 12, 0, 0);
    column->addLayout(m_exemptionLayout);

    // The notice of a correction stands in the add buttons' room: one cell holds both, each keeping
    // its room while hidden, so the cell has the taller one's height and nothing below the list
    // moves whichever shows.
    auto* footer = new QGridLayout;
    footer->setContentsMargins(0, 12, 0, 0);
    m_lockNotice = new StyledLabel(LocalizedStrings::text(QStringLiteral(
                                       "Positionen und Beträge sind bei einer Rechnungsberichtigung gesperrt – nur "
                                       "Bezeichnungen, Beschreibungen und Einheiten können berichtigt werden.")),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    m_lockNotice->setWordWrap(true);
    m_addBar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_addBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    // The order here is the index that addButton takes: 0 is the position, 1 the catalog, 2 the
    // free text, 3 the page break. The position has to stay first, since the shortcut and its
    // tooltip below use the first button. An entry without an action emits catalogRequested
    // instead of adding a line itself.
    const struct
    {
        const char* title;
        const char* symbol;
        void (LineItemListView::*action)();
    } buttons[] = {
        { "Position", "plus", &LineItemListView::addPosition },
        { "Katalog", "list.bullet.rectangle.portrait", nullptr },
        { "Freitext", "text.alignleft", &LineItemListView::addFreeText },
        { "Umbruch", "arrow.down.to.line", &LineItemListView::addPageBreak },
    };
    for (const auto& spec : buttons) {
        auto* button = new ModernActionButton(QString::fromUtf8(spec.title), QString::fromLatin1(spec.symbol),
            ModernActionButton::ActionStyle::Secondary, m_addBar);
        if (spec.action)
            connect(button, &ModernActionButton::clicked, this, spec.action);
        else
            connect(button, &ModernActionButton::clicked, this, &LineItemListView::catalogRequested);
        bar->addWidget(button);
        m_addButtons.append(button);
    }
    bar->addStretch();
    // From anywhere in the editor, the client field included, one chord adds a position and puts
    // the cursor into it: the long way by Tab passes every field of the head.
    QAbstractButton* addPositionButton = m_addButtons.first();
    addPositionButton->setToolTip(LocalizedStrings::text(QStringLiteral("Neue Position (Strg+Umschalt+P)")));
    auto* addPositionKeys = new QShortcut(addPositionShortcut(), this);
    addPositionKeys->setContext(Qt::WindowShortcut);
    // Goes through the button so that its state decides. The visibility test is needed because
    // click() still works on a hidden button: on a locked document the whole add bar is hidden,
    // and the chord must then add nothing.
    connect(addPositionKeys, &QShortcut::activated, this, [addPositionButton] {
        if (addPositionButton->isVisible() && addPositionButton->isEnabled())
            addPositionButton->click();
    });
    for (QWidget* part : { static_cast<QWidget*>(m_lockNotice), m_addBar }) {
        QSizePolicy kept = part->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        part->setSizePolicy(kept);
        footer->addWidget(part, 0, 0, Qt::AlignTop);
    }
    column->addLayout(footer);
    column->addStretch(1);

    // These two steps come last because refresh touches the header, the hints, the empty notice,
    // the lock notice and the add bar, all of which have to exist by then. The first refresh is
    // called by hand, as observe only reports later changes.
    m_model.observe(this, [this] { refresh(); });
    refresh();
}

// Acts only when the width crosses the column threshold, not on every resize step. The whole list
// is refreshed because the header follows m_showsColumns as well as the rows. When refreshRows
// makes the list taller from in here, the nested resize keeps the width and ends at the
// comparison.
void LineItemListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool fits = width() >= columnLayoutMinimumWidth;
    if (fits == m_showsColumns)
        return;
    m_showsColumns = fits;
    refresh();
}

// Compares pointers, not contents: a profile edited in place needs reloadCustomUnits for its units
// to arrive. The exemption picker is deleted because it receives the company's country only when
// it is created; refresh makes a new one if a reason is still needed.
void LineItemListView::setProfile(const CompanyProfile* profile)
{
    if (profile == m_profile)
        return;
    m_profile = profile;
    m_customUnits = profile ? CustomUnitList::of(*profile).names() : QStringList();
    delete m_exemptionPicker;
    m_exemptionPicker = nullptr;
    refresh();
}

// The names are part of the row context, so a changed list makes refreshRows update every row,
// while an equal list leaves the rows as they are.
void LineItemListView::reloadCustomUnits()
{
    m_customUnits = m_profile ? CustomUnitList::of(*m_profile).names() : QStringList();
    refreshRows();
}

// An index outside the buttons gives a null pointer.
ModernActionButton* LineItemListView::addButton(int index) const
{
    return m_addButtons.value(index);
}

bool LineItemListView::isLocked() const
{
    return m_model.isLocked();
}

CompanyCountry LineItemListView::companyCountry() const
{
    return m_profile ? CompanyCountry::fromStored(m_profile->country()) : CompanyCountry(CompanyCountry::germany);
}

// The labor cost option disappears only for a profile whose country is recognised and is not
// Germany. No profile, or a country that cannot be recognised, keeps it. The stored code is put in
// upper case first, so its spelling in small letters makes no difference.
bool LineItemListView::offersLaborCost(const CompanyProfile* profile)
{
    if (!profile)
        return true;
    const std::optional<CompanyCountry> country = CompanyCountry::fromRawValue(profile->country().toUpper());
    return !country || *country == CompanyCountry::germany;
}

// Counts the standard lines up to and including the one asked for. With a position, a text and
// another position, the answers are 1, 1 and 2, so a text line gets the number of the position
// before it. An unknown id gives 0, as does a text line ahead of the first position.
int LineItemListView::positionNumber(const QUuid& id, const QList<LineItemFormData>& lines)
{
    int count = 0;
    for (const LineItemFormData& line : lines) {
        if (line.isStandard())
            ++count;
        if (line.id == id)
            return count;
    }
    return 0;
}

// Sets the two permissions but no callbacks. Of three unlocked lines, the first may only go down,
// the middle one both ways and the last only up; a single line may not move at all. An id that is
// not in the list is at neither end, so it gets both moves unless the list is locked.
PositionRowMoves LineItemListView::movePermission(const QUuid& id, const QList<LineItemFormData>& lines, bool locked)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).id == id) {
            index = i;
            break;
        }
    }
    PositionRowMoves moves;
    moves.canMoveUp = !locked && index != 0;
    moves.canMoveDown = !locked && (index < 0 || index != lines.size() - 1);
    return moves;
}

qsizetype LineItemListView::indexOf(const QUuid& id) const
{
    const QList<LineItemFormData>& lines = m_model.lineItems();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).id == id)
            return i;
    }
    return -1;
}

// Passing an empty optional closes the open line. At most one line is open, so opening another
// closes the first, and refreshRows updates the rows whose editing state changed.
void LineItemListView::setEditingLineItemID(const std::optional<QUuid>& id)
{
    if (id == m_editingID)
        return;
    m_editingID = id;
    refreshRows();
}

// True only if this call opened a line. If the first refusing line is already open, the answer is
// false, since there is nothing left to open.
bool LineItemListView::openFirstRefusal()
{
    const std::optional<LineItemFormData> refusing = LineItemFormData::firstRefusing(m_model.lineItems());
    if (!refusing || m_editingID == refusing->id)
        return false;
    setEditingLineItemID(refusing->id);
    return true;
}

// True means that the save must not go on. Boxes already on screen are asked first; only if none
// refuses are the lines searched for one whose values refuse, and that line is opened. `lines` may
// be null for an editor without a list. The timer is tied to the editor, so the delayed check is
// dropped if the editor is gone by then.
bool LineItemListView::refuseSave(QWidget* editor, LineItemListView* lines)
{
    if (TypedInputCheck::refuse(editor))
        return true;
    if (!lines || !lines->openFirstRefusal())
        return false;
    // The opened line lays its form out on a later turn; the refusal waits for its box.
    QTimer::singleShot(0, editor, [editor] { TypedInputCheck::refuse(editor); });
    return true;
}

// The new line is expected at the end of the list. Its id is known only after the model has added
// it, too late for a refresh that the change itself set off, so refreshRows runs again here to
// open the row and give it the focus. Both members are set directly so that one pass covers both.
void LineItemListView::addPosition()
{
    m_model.addLineItem();
    const QList<LineItemFormData>& lines = m_model.lineItems();
    m_focusID = lines.isEmpty() ? std::nullopt : std::optional(lines.last().id);
    m_editingID = m_focusID;
    refreshRows();
}

void LineItemListView::addFreeText()
{
    m_model.addTextItem();
    const QList<LineItemFormData>& lines = m_model.lineItems();
    m_focusID = lines.isEmpty() ? std::nullopt : std::optional(lines.last().id);
    m_editingID = m_focusID;
    refreshRows();
}

// A page break has nothing to type into, so no focus or editing state is set, and its row appears
// through the refresh that follows the model's change.
void LineItemListView::addPageBreak()
{
    m_model.addPageBreak();
}

// Rows hand over the line's id, not its index, because indices shift whenever lines before them
// come or go. The index is looked up at the moment of the click, and a line that is gone or
// already first is left alone.
void LineItemListView::moveUp(const QUuid& id)
{
    const qsizetype index = indexOf(id);
    if (index > 0 && !isLocked())
        m_model.moveLineItemUp(index);
}

// The last line is not caught here; the source itself does nothing at the end of the list.
void LineItemListView::moveDown(const QUuid& id)
{
    const qsizetype index = indexOf(id);
    if (index >= 0 && !isLocked())
        m_model.moveLineItemDown(index);
}

void LineItemListView::remove(const QUuid& id)
{
    const qsizetype index = indexOf(id);
    if (index >= 0)
        m_model.removeLineItem(index);
}

// The focus request has to be set before setEditingLineItemID, which refreshes the rows at once
// and reads m_focusID while doing so. A click on the open line closes it and asks for no focus.
void LineItemListView::toggleEditing(const QUuid& id)
{
    // A line opened by a click is opened to be typed into, as one opened by a key or just added.
    if (m_editingID != id)
        m_focusID = id;
    setEditingLineItemID(m_editingID == id ? std::nullopt : std::optional(id));
}

void LineItemListView::writeLine(const LineItemFormData& line)
{
    m_model.updateLineItem(line);
}

void LineItemListView::refresh()
{
    refreshHints();
    refreshRows();
    refreshExemption();
    const bool locked = isLocked();
    m_lockNotice->setVisible(locked);
    m_addBar->setVisible(!locked);
}

void LineItemListView::refreshHints()
{
    const bool hasLines = !m_model.lineItems().isEmpty();
    m_header->setVisible(hasLines && m_showsColumns);
    m_empty->setVisible(!hasLines);
    // Any line may come to need it.
    m_vatChoiceHint->setShown(hasLines && m_model.hasZeroRateLineWithoutCategory(), hasLines);

    // The date doubles as the hint's identity: while it stays the same, the existing hint widget
    // is kept, and a new date replaces it. Without lines the date is empty, which removes the
    // hint.
    const std::optional<Date> date = hasLines ? m_model.flatRateMismatchDate() : std::nullopt;
    if (date != m_flatRateHintDate) {
        m_flatRateHintDate = date;
        delete m_flatRateHint;
        m_flatRateHint = nullptr;
        if (date) {
            m_flatRateHint = new FlatRateMismatchHint(*date, [this] { m_model.applyFlatRates(); }, this);
            m_hintsLayout->addWidget(m_flatRateHint);
        }
    }
}

// The picker exists only while a reason is needed. Once there, it is updated in place instead of
// being rebuilt, so a refresh caused by the user's own choice does not replace the widget being
// used.
void LineItemListView::refreshExemption()
{
    const bool needed = m_model.needsExemptionReason();
    if (!needed) {
        delete m_exemptionPicker;
        m_exemptionPicker = nullptr;
        return;
    }
    if (!m_exemptionPicker) {
        m_exemptionPicker = new VATExemptionPicker(
            m_model.vatExemption(), companyCountry(), QStringLiteral("vatExemption.none"), this);
        connect(m_exemptionPicker, &VATExemptionPicker::exemptionChanged, this,
            [this](const std::optional<VATExemption>& exemption) { m_model.setVatExemption(exemption); });
        m_exemptionLayout->addWidget(m_exemptionPicker);
    } else {
        m_exemptionPicker->setExemption(m_model.vatExemption());
    }
}

// Builds the frame and a row with empty moves or inputs. The same pass of refreshRows fills them
// in: a new entry has no shown line yet, so showsSame is false and updateEntry runs. Text and page
// break rows learn the lock only here, which is why refreshRows rebuilds rows when the lock
// changes.
LineItemListView::Entry LineItemListView::makeEntry(const LineItemFormData& line, bool locked)
{
    Entry entry;
    entry.kind = kindOf(line);
    auto* frame = new RowFrame(this);
    entry.frame = frame;
    const QUuid id = line.id;
    const PositionRowMoves moves;
    auto onDelete = [this, id] { remove(id); };
    if (entry.kind == QLatin1String(textKind)) {
        auto* row = new TextItemRow(line, moves, locked, onDelete, frame);
        connect(row, &TextItemRow::lineChanged, this, &LineItemListView::writeLine);
        entry.row = row;
    } else if (entry.kind == QLatin1String(pageBreakKind)) {
        entry.row = new PageBreakRow(moves, locked, onDelete, frame);
    } else {
        auto* row = new LineItemRow(line, LineItemRow::Inputs {}, frame);
        connect(row, &LineItemRow::lineChanged, this, &LineItemListView::writeLine);
        entry.row = row;
    }
    frame->setRow(entry.row);
    return entry;
}

// The full update, for a row whose line, editing state, context or focus changed. The callbacks
// capture the line's id and not its index, so they stay right when the row later moves and only
// movePlace runs.
void LineItemListView::updateEntry(
    Entry& entry, const LineItemFormData& line, qsizetype index, int number, const RowContext& context)
{
    const QUuid id = line.id;
    const bool locked = context.locked;
    PositionRowMoves moves;
    moves.canMoveUp = !locked && index != 0;
    moves.canMoveDown = !locked && index != m_model.lineItems().size() - 1;
    moves.onMoveUp = [this, id] { moveUp(id); };
    moves.onMoveDown = [this, id] { moveDown(id); };
    const bool requestsFocus = m_focusID == id;
    // The row calls this once it has dealt with the focus request. Until m_focusID is cleared,
    // refreshRows treats the row as changed and passes the request on again.
    auto handled = [this] { m_focusID = std::nullopt; };
    if (auto* row = qobject_cast<LineItemRow*>(entry.row)) {
        LineItemRow::Inputs inputs;
        inputs.number = number;
        inputs.taxMode = m_model.taxMode();
        inputs.isEditing = m_editingID == id;
        inputs.showsColumns = m_showsColumns;
        inputs.moves = moves;
        inputs.vatChoices = context.vatChoices;
        inputs.pricesIncludeVat = m_model.pricesIncludeVat();
        inputs.amountsLocked = locked;
        inputs.offersLaborCost = context.offersLaborCost;
        inputs.requestsFocus = requestsFocus;
        inputs.onFocusRequestHandled = handled;
        inputs.customUnits = m_customUnits;
        inputs.onCreateUnit = [this, id] { Q_EMIT unitCreationRequested(UnitCreationRequest { QUuid::createUuid(), id }); };
        inputs.onTap = [this, id] { toggleEditing(id); };
        inputs.onDelete = [this, id] { remove(id); };
        inputs.spareForm = &m_spareForm;
        row->setLine(line);
        row->setInputs(std::move(inputs));
    } else if (auto* text = qobject_cast<TextItemRow*>(entry.row)) {
        text->setLine(line);
        text->setMoves(moves);
        if (requestsFocus)
            text->takeFocusRequest(handled);
    } else if (auto* pageBreak = qobject_cast<PageBreakRow*>(entry.row)) {
        pageBreak->setMoves(moves);
    }
}

// The cheap update for a row that only moved. It compares against entry.index and entry.last, so
// refreshRows may store the new place only afterwards. In a list of five, a row going from index 1
// to 2 keeps both moves and its buttons are left alone; one going from 0 to 1 gains the move up
// and gets new moves.
void LineItemListView::movePlace(Entry& entry, const LineItemFormData& line, qsizetype index, int number, bool last)
{
    const bool locked = m_context.locked;
    const bool canMoveUp = !locked && index != 0;
    const bool canMoveDown = !locked && !last;
    const bool movesChanged = (entry.index != 0) != (index != 0) || entry.last != last;
    if (auto* row = qobject_cast<LineItemRow*>(entry.row)) {
        row->setLine(line);
        row->setPlace(number, canMoveUp, canMoveDown);
        return;
    }
    if (auto* text = qobject_cast<TextItemRow*>(entry.row))
        text->setLine(line);
    if (!movesChanged)
        return;
    const QUuid id = line.id;
    PositionRowMoves moves;
    moves.canMoveUp = canMoveUp;
    moves.canMoveDown = canMoveDown;
    moves.onMoveUp = [this, id] { moveUp(id); };
    moves.onMoveDown = [this, id] { moveDown(id); };
    if (auto* text = qobject_cast<TextItemRow*>(entry.row))
        text->setMoves(moves);
    else if (auto* pageBreak = qobject_cast<PageBreakRow*>(entry.row))
        pageBreak->setMoves(moves);
}

// Equality without regard to the position. A line shown at position 3 that now has position 4 and
// is otherwise unchanged counts as the same, so its row goes through movePlace. The copy is made
// only when the positions differ.
bool LineItemListView::showsSame(const std::optional<LineItemFormData>& shown, const LineItemFormData& line)
{
    if (!shown)
        return false;
    if (shown->position == line.position)
        return *shown == line;
    LineItemFormData moved = *shown;
    moved.position = line.position;
    return moved == line;
}

void LineItemListView::refreshRows()
{
    // A call that arrives during a pass returns at once. A nested pass could insert or erase
    // entries while the loops below hold iterators into m_entries.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const QList<LineItemFormData>& lines = m_model.lineItems();
    const bool locked = isLocked();
    QList<QUuid> order;
    order.reserve(lines.size());
    QHash<QUuid, qsizetype> present;
    present.reserve(lines.size());
    for (qsizetype index = 0; index < lines.size(); ++index) {
        order.append(lines.at(index).id);
        present.insert(lines.at(index).id, index);
    }
    // Rows of lines that are gone, or whose kind or lock changed, are dropped; a line that stays
    // gets its new row placed below, though the order of the lines is the same.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const qsizetype index = present.value(it.key(), -1);
        if (index < 0 || kindOf(lines.at(index)) != it->kind || it->locked != locked) {
            // The frame leaves the layout and is hidden now but deleted only later, since this
            // pass may have been started by a button inside that very row, whose code is still
            // running. Clearing m_shownOrder forces the placement below: a line that changed its
            // kind keeps its id, so the order alone would look unchanged.
            m_rowsLayout->removeWidget(it->frame);
            it->frame->hide();
            it->frame->deleteLater();
            it = m_entries.erase(it);
            m_shownOrder.clear();
        } else {
            ++it;
        }
    }
    // Gathers what rows show beyond their own line. When any of it differs from the last pass, the
    // version goes up, and each row, still carrying the older version, gets a full update.
    // m_context has to be stored before the loop, as movePlace reads the lock from it.
    const RowContext context { locked, offersLaborCost(m_profile), m_model.vatChoices(), m_model.taxMode(),
        m_model.pricesIncludeVat(), m_showsColumns, m_customUnits };
    if (!(context == m_context)) {
        m_context = context;
        ++m_contextVersion;
    }
    int number = 0;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const LineItemFormData& line = lines.at(index);
        if (line.isStandard())
            ++number;
        auto it = m_entries.find(line.id);
        if (it == m_entries.end()) {
            it = m_entries.insert(line.id, makeEntry(line, locked));
            it->locked = locked;
        }
        const bool editing = m_editingID == line.id;
        const bool last = index == lines.size() - 1;
        // A row whose line only moved (rows before it came or went) keeps what it shows and only
        // learns its new place: its number and whether it may move up or down.
        const bool sameContent = showsSame(it->shownLine, line) && it->editing == editing
            && it->contextVersion == m_contextVersion && m_focusID != line.id;
        if (sameContent) {
            // A row with the same content and place is skipped entirely, which keeps typing in one
            // line of a long list from touching the others. Reading shownLine is valid here
            // because showsSame is false while it is empty.
            if (it->index == index && it->number == number && it->last == last && it->shownLine->position == line.position)
                continue;
            movePlace(*it, line, index, number, last);
        } else {
            updateEntry(*it, line, index, number, context);
            it->editing = editing;
            it->contextVersion = m_contextVersion;
        }
        // Records what the row now shows, for the comparison in the next pass. The stored line
        // includes the new position, so an unmoved row is skipped next time.
        it->shownLine = line;
        it->index = index;
        it->number = number;
        it->last = last;
    }
    if (order != m_shownOrder) {
        // Only the frames out of place move, so a move or an added row touches one or two frames.
        // Showing a frame would lay the list out at once, at its old height, squeezing every row
        // for a moment: the layout waits until the list has grown to hold the new rows.
        layout()->setEnabled(false);
        // After each step the frames up to this index are in their final order. Going from A B C
        // to A C B, index 0 fits, index 1 finds B and puts C there, and index 2 then already holds
        // B: one frame moved.
        for (qsizetype index = 0; index < order.size(); ++index) {
            QWidget* frame = m_entries.value(order.at(index)).frame;
            QLayoutItem* item = m_rowsLayout->itemAt(int(index));
            if (item && item->widget() == frame)
                continue;
            m_rowsLayout->removeWidget(frame);
            m_rowsLayout->insertWidget(int(index), frame);
            // A new frame waits below the rows until the layout places it, not over the first ones.
            if (frame->isHidden())
                frame->move(0, height());
            frame->setVisible(true);
        }
        // The layout has to be on again before growToContent, whose resize would otherwise place
        // none of the rows.
        layout()->setEnabled(true);
        growToContent();
        m_shownOrder = order;
    }
    m_refreshing = false;
}

void LineItemListView::growToContent()
{
    // Whoever holds the list gives it this height too once it learns the list's new size; growing
    // first means the rows are laid out once, where they end up. A list that got shorter keeps its
    // height until then: the stretch at the end takes up the difference.
    if (!isVisible())
        return;
    // The height is measured for the present width, as wrapped texts make it depend on that. If
    // 420 is needed and the list has 360, it grows to 420; if only 300 is needed, it stays at 360.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

QWidget* LineItemListView::rowWidget(const QUuid& id) const
{
    return m_entries.value(id).row;
}

LineItemRow* LineItemListView::positionRow(const QUuid& id) const
{
    // The cast also checks the kind: the id of a text line or page break gives null here, and the
    // two functions below work the same way for their kinds.
    return qobject_cast<LineItemRow*>(rowWidget(id));
}

TextItemRow* LineItemListView::textRow(const QUuid& id) const
{
    return qobject_cast<TextItemRow*>(rowWidget(id));
}

PageBreakRow* LineItemListView::pageBreakRow(const QUuid& id) const
{
    return qobject_cast<PageBreakRow*>(rowWidget(id));
}

// Follows the order last placed on screen by refreshRows, not the model's list, so it matches what
// the user sees.
QList<QWidget*> LineItemListView::orderedRows() const
{
    QList<QWidget*> rows;
    for (const QUuid& id : m_shownOrder)
        rows.append(m_entries.value(id).row);
    return rows;
}
