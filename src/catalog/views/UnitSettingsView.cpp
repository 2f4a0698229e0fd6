// The settings screen of the company's own units.
#include "catalog/views/UnitSettingsView.h"

#include "catalog/CustomUnitList.h"
#include "catalog/CustomUnitService.h"
#include "catalog/EInvoiceUnitCode.h"
#include "catalog/UnitVocabulary.h"
#include "catalog/views/CustomUnitEditorSheet.h"
#include "catalog/views/WrappedLabel.h"

#include "company/ActiveCompany.h"
#include "company/CurrentCompanyProfile.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "store/StoredRecordWatch.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ItemMoveButtons.h"
#include "ui/views/PageScrollArea.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"
#include "ui/views/WidgetDiscard.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using WrappedLabel::localized;

// The row of one unit: its name, its e-invoice code and a chevron; the whole row is the button.
class UnitRowButton : public QAbstractButton
{
public:
    explicit UnitRowButton(const CustomUnit& unit)
    {
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves; paintEvent() relies on that
        // for its highlight.
        setAttribute(Qt::WA_Hover);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_name = new StyledLabel(unit.name, { TextStyle::Body, QFont::Medium }, DesignTokens::primary());
        auto* code = new StyledLabel(
            LocalizedStrings::format(QStringLiteral("E-Rechnung: %@"), { EInvoiceUnitCode::displayText(unit.unitCode) }),
            { TextStyle::Caption }, DesignTokens::secondary());
        texts->addWidget(m_name);
        texts->addWidget(code);
        row->addLayout(texts, 1);
        auto* chevron = new SymbolView(
            QStringLiteral("chevron.right"), { TextStyle::Caption, QFont::DemiBold }, DesignTokens::tertiary());
        row->addWidget(chevron);
        // Presses on the texts and the chevron pass through to the button, so they count as clicks
        // on the row.
        for (QWidget* child : std::initializer_list<QWidget*> { m_name, code, chevron })
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The button has no text of its own, only child labels, so assistive tools need the name
        // set here.
        setAccessibleName(unit.name);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // At rest the row paints nothing and the card shows through; hovering tints it lightly,
        // pressing twice as strongly.
        if (!underMouse() && !isDown())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignTokens::withOpacity(DesignTokens::secondary(), isDown() ? 0.1 : 0.05));
        painter.drawRoundedRect(rect(), 6, 6);
    }

private:
    StyledLabel* m_name;
};

// A fixed unit as a chip: its word and its code, without an action.
QWidget* fixedUnitChip(const QString& text)
{
    auto* chip = new RoundedBox(0);
    chip->setCapsule(true);
    chip->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.06));
    chip->setBorder(DesignTokens::withOpacity(DesignTokens::secondary(), 0.12), 1);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 4, 10, 4);
    auto* label = new StyledLabel(text, { TextStyle::Subheadline }, DesignTokens::primary());
    label->setWordWrap(false);
    row->addWidget(label);
    return chip;
}

} // namespace

UnitSettingsView::UnitSettingsView(ObjectContext& context, ActiveCompany& activeCompany, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_activeCompany(activeCompany)
    , m_currentProfile(new CurrentCompanyProfile(this))
    , m_storedUnit(new StoredRecordWatch(this))
{
    setWindowTitle(localized("Einheiten"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = pageScrollArea();
    outer->addWidget(scroll);
    auto* canvas = new QWidget;
    auto* centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(24, 20, 24, 24);
    m_page = new QWidget;
    m_page->setMaximumWidth(maximumContentWidth);
    // The column grows up to its maximum width and stays centred beyond it.
    centring->addStretch(1);
    // With stretches of 1, 100 and 1, a width of 1020 px gives the page about 1000 and each side
    // about 10. Once the page reaches its maximum, the rest is shared equally by the two sides.
    centring->addWidget(m_page, 100);
    centring->addStretch(1);
    scroll->setWidget(canvas);
    auto* pageLayout = new QVBoxLayout(m_page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(16);
    // The navigation title starts where the cards and the company line start.
    auto* title = new StyledLabel(localized("Einheiten"), { TextStyle::Title2, QFont::Bold }, DesignTokens::primary());
    pageLayout->addWidget(title);
    // The body is separate from the title: rebuild() empties only its column, and visibleTexts()
    // searches only its labels, so the title stays in place and is not among the texts.
    m_body = new QWidget;
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(20);
    pageLayout->addWidget(m_body, 1);

    // These signals and the one below all lead to scheduleRebuild(), so several of them arriving
    // together cost one rebuild.
    connect(m_currentProfile, &CurrentCompanyProfile::profileChanged, this, &UnitSettingsView::scheduleRebuild);
    connect(&activeCompany, &ActiveCompany::companiesChanged, this, &UnitSettingsView::scheduleRebuild);
    connect(&activeCompany, &ActiveCompany::scopeChanged, this, &UnitSettingsView::scheduleRebuild);
    // The list is read from the profile on every change of it, also after saves of other windows.
    connect(&context, &ObjectContext::objectsDidChange, this, [this](const ObjectChanges& changes) {
        // The profile is asked for at each signal, not captured once, because the active company
        // can change while the view lives.
        CompanyProfile* current = profile();
        if (current && changes.all().contains(current))
            scheduleRebuild();
    });
    // Called after the connections are made, so a profile change it signals is not missed. The
    // direct rebuild() then fills the page without waiting for the event loop.
    m_currentProfile->followActiveCompany(activeCompany, context);
    rebuild();
}

UnitSettingsView::~UnitSettingsView()
{
    // The sheet's handlers capture this view, so it must not outlive it. Deleting a null pointer
    // does nothing, so no check is needed.
    delete m_sheet;
}

CustomUnitEditorSheet* UnitSettingsView::sheet() const
{
    return m_sheet;
}

CompanyProfile* UnitSettingsView::profile() const
{
    return m_currentProfile->profile();
}

void UnitSettingsView::scheduleRebuild()
{
    // Rebuilding inside a button's own click would delete the button under it.
    if (m_rebuildPending)
        return;
    // Further calls return early until the queued rebuild() has begun, so any number of changes in
    // one turn of the event loop ends in a single rebuild.
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, &UnitSettingsView::rebuild, Qt::QueuedConnection);
}

void UnitSettingsView::rebuild()
{
    // Cleared first, so that a change arriving while the page is being built schedules another
    // rebuild instead of being dropped.
    m_rebuildPending = false;
    // takeAt() hands over the layout item, and deleting the item does not delete its widget, so
    // the two are disposed of separately. The stretch at the end has no widget, and only its item
    // is deleted.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the page at once, so that nothing of the old state is found or drawn again.
            WidgetDiscard::later(widget);
        }
        delete item;
    }
    // The buttons recorded here belong to the discarded cards. Clearing them along with the cards
    // keeps dangling pointers out of the view.
    m_listed.clear();
    m_rowButtons.clear();
    m_moveButtons.clear();
    m_addButton = nullptr;
    m_chips.clear();

    CompanyProfile* current = profile();
    // Without a profile the page holds the hint alone: the lists stay empty and m_addButton stays
    // null.
    if (!current) {
        auto* missing = WrappedLabel::make(
            localized("Bitte zuerst das Unternehmensprofil einrichten."), { TextStyle::Body }, DesignTokens::secondary());
        missing->setAlignment(Qt::AlignCenter);
        missing->setContentsMargins(0, 40, 0, 0);
        m_column->addWidget(missing);
        m_column->addStretch(1);
        return;
    }
    // With a single company the line is left out. If no entry is active, it is shown with an empty
    // name.
    if (m_activeCompany.companies().size() >= 2) {
        // The company context line of the company views names the window's company.
        const std::optional<CompanyEntry> entry = m_activeCompany.activeEntry();
        m_column->addWidget(new StyledLabel(
            LocalizedStrings::format(QStringLiteral("company.context %@"), { entry ? entry->name : QString() }),
            { TextStyle::Subheadline }, DesignTokens::secondary()));
    }
    // The stored form is passed on, not just the units, because the card must tell an unreadable
    // list from an empty one.
    m_column->addWidget(makeCustomUnitsCard(CustomUnitList::stored(*current)));
    m_column->addWidget(makeFixedUnitsCard());
    m_column->addStretch(1);
}

QWidget* UnitSettingsView::makeCustomUnitsCard(const CustomUnit::Stored& stored)
{
    auto* card = new CardContainer(QStringLiteral("Eigene Einheiten"), QStringLiteral("ruler"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(12);
    // Rows, move buttons and m_listed share the order of this list, so index i means the same unit
    // in all three. The stored units can include entries marked as removed, which is why they are
    // not listed directly.
    m_listed = CustomUnitList { stored.units }.activeUnits();
    if (stored.unreadable) {
        column->addWidget(WrappedLabel::make(localized("customUnit.unreadableList"), { TextStyle::Subheadline },
            DesignTokens::orange()));
    } else if (m_listed.isEmpty()) {
        column->addWidget(
            WrappedLabel::make(localized("customUnit.empty"), { TextStyle::Subheadline }, DesignTokens::secondary()));
    } else {
        auto* rows = new QVBoxLayout;
        rows->setSpacing(0);
        for (int i = 0; i < m_listed.size(); ++i) {
            const CustomUnit unit = m_listed.at(i);
            if (i > 0) {
                auto* divider = new QFrame;
                divider->setFixedHeight(1);
                divider->setStyleSheet(
                    QStringLiteral("background: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
                auto* indented = new QHBoxLayout;
                indented->setContentsMargins(36, 0, 0, 0);
                indented->addWidget(divider);
                rows->addLayout(indented);
            }
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            // The first row cannot move up and the last cannot move down: of three units the first
            // gets (false, true), the second (true, true) and the third (true, false). A single
            // unit gets (false, false).
            auto* move = new ItemMoveButtons(i > 0, i < m_listed.size() - 1, [this, unit] { moveUnit(unit, true); },
                [this, unit] { moveUnit(unit, false); });
            auto* button = new UnitRowButton(unit);
            // The lambdas hold their own copy of the unit, since m_listed is cleared by the next
            // rebuild. Editing therefore starts from the values this row shows.
            connect(button, &QAbstractButton::clicked, this, [this, unit] { startEditing(unit); });
            row->addWidget(move, 0, Qt::AlignVCenter);
            row->addWidget(button, 1);
            rows->addLayout(row);
            m_moveButtons.append(move);
            m_rowButtons.append(button);
        }
        column->addLayout(rows);
    }
    auto* add = new AddFieldChip(QStringLiteral("Einheit anlegen"));
    // Nothing may be added to a list that cannot be read: the chip is neither offered nor usable.
    add->setEnabled(!stored.unreadable);
    if (stored.unreadable)
        add->hide();
    connect(add, &QAbstractButton::clicked, this, &UnitSettingsView::startCreating);
    column->addWidget(add, 0, Qt::AlignLeft);
    m_addButton = add;
    column->addWidget(
        WrappedLabel::make(localized("customUnit.settingsHint"), { TextStyle::Caption }, DesignTokens::secondary()));
    return card;
}

QWidget* UnitSettingsView::makeFixedUnitsCard()
{
    auto* card = new CardContainer(QStringLiteral("Feste Einheiten"), QStringLiteral("list.bullet"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(12);
    auto* chipArea = new QWidget;
    auto* flow = new CustomLayout(ChipFlowLayout(8), chipArea);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& unit : UnitVocabulary::fixedUnits()) {
        // A unit without a code is shown with C62, the UN/ECE code for a plain count, so each chip
        // has a word, a middle dot and a code.
        const QString text = LocalizedStrings::text(unit) + QStringLiteral(" \u00b7 ")
            + UnitVocabulary::unECECode(unit).value_or(QStringLiteral("C62"));
        m_chips.append(text);
        flow->addWidget(fixedUnitChip(text));
    }
    column->addWidget(chipArea);
    column->addWidget(
        WrappedLabel::make(localized("customUnit.fixedHint"), { TextStyle::Caption }, DesignTokens::secondary()));
    return card;
}

QStringList UnitSettingsView::visibleTexts() const
{
    QStringList texts;
    // The search goes through all levels below the body, so the labels within the cards are found
    // as well.
    for (const QLabel* label : m_body->findChildren<QLabel*>()) {
        // A label counts unless it was hidden on purpose (new ones are shown by the next turn).
        const bool hidden = label->isHidden() && label->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (!label->text().isEmpty() && !hidden)
            texts.append(label->text());
    }
    return texts;
}

void UnitSettingsView::startCreating()
{
    // An editing without a unit stands for creating; setEditing() and saveUnit() both branch on
    // that.
    setEditing(CustomUnitEditing {});
}

void UnitSettingsView::startEditing(const CustomUnit& unit)
{
    // The editing holds a copy of the unit as the row showed it. Saving and deleting find the
    // stored entry by the unit's id, so they do not depend on its position.
    setEditing(CustomUnitEditing { QUuid::createUuid(), unit });
}

void UnitSettingsView::setEditing(const std::optional<CustomUnitEditing>& editing)
{
    // This is often called from a handler of the sheet itself, so the sheet is hidden at once but
    // destroyed only after that handler has returned.
    if (m_sheet) {
        CustomUnitEditorSheet* sheet = m_sheet;
        m_sheet = nullptr;
        sheet->hide();
        sheet->deleteLater();
    }
    m_editing = editing;
    // Ends the watch on the unit edited before, also when the sheet is merely closed. A new watch
    // starts below only for an existing unit.
    m_storedUnit->watch(nullptr);
    CompanyProfile* current = profile();
    // Without a profile the editing is recorded but no sheet opens.
    if (!editing || !current)
        return;
    CustomUnitEditorSheet::Handlers handlers;
    handlers.onCancel = [this] { setEditing(std::nullopt); };
    handlers.onSave = [this](const QString& name, const QString& code) { saveUnit(name, code); };
    // Only an existing unit can be deleted or saved as a new one; when creating, these two
    // handlers stay unset.
    if (editing->unit) {
        handlers.onDelete = [this] { deleteEditedUnit(); };
        handlers.onSaveAsNew = [this](const QString& name, const QString& code) { saveUnitAsNew(name, code); };
        // The unit lives in its company's list: only a change of that entry concerns the sheet.
        m_storedUnit->watch(current, [current, id = editing->unit->id]() -> QVariant {
            for (const CustomUnit& unit : CustomUnitList::stored(*current).units) {
                if (unit.id == id && !unit.isRemoved)
                    return QStringList { unit.name, unit.unitCode };
            }
            return {};
        });
    }
    m_sheet = new CustomUnitEditorSheet(
        editing->unit, CustomUnitList::of(*current), std::move(handlers), window(), editing->unit ? m_storedUnit : nullptr);
    m_sheet->setMinimumSize(460, 440);
    m_sheet->resize(520, 500);
    // open() returns at once; the outcome arrives through the handlers set above.
    m_sheet->open();
}

void UnitSettingsView::saveUnit(const QString& name, const QString& code)
{
    CompanyProfile* current = profile();
    if (!m_editing || !current)
        return;
    if (m_editing->unit && m_storedUnit->isDeletedElsewhere()) {
        // Writing into a unit deleted elsewhere would store a name no list offers; the input stays.
        reportSaveFailure(Error::rule(LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.unit"))),
            QStringLiteral("Aktion"), AfterSaveFailure::InputKept);
        return;
    }
    // What counts is the lifetime of this object: it has to exist before the service is called and
    // lives until the method returns, so it spans both the save and the closing of the sheet.
    const StoredRecordWatch::OwnSave own(*m_storedUnit);
    // create() gives a Result and update() a Status; both are brought down to one status so that
    // failures are handled in one place. A successful create() leaves the default value, which
    // therefore has to read as success.
    Status status;
    if (!m_editing->unit) {
        const Result<QString> created = CustomUnitService::create(name, code, *current, m_context);
        if (!created)
            status = created.error();
    } else {
        status = CustomUnitService::update(m_editing->unit->id, name, code, *current, m_context);
    }
    if (!status) {
        reportSaveFailure(status.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
        return;
    }
    // Reached only after a successful save; each failure above returns with the sheet still open.
    // The rows are not touched here: a change of the profile reaches rebuild() through the
    // connections made in the constructor.
    setEditing(std::nullopt);
}

void UnitSettingsView::saveUnitAsNew(const QString& name, const QString& code)
{
    CompanyProfile* current = profile();
    if (!m_editing || !current)
        return;
    // The sheet checked the name against the list it opened with; the list may have changed since.
    const CustomUnitNameCheck check = CustomUnitList::of(*current).checkName(name, std::nullopt);
    if (!check.isAvailable()) {
        // Nothing has been written at this point, hence InputKept; Reverted is for a service call
        // that was tried and failed.
        reportSaveFailure(Error::rule(check.message(name.trimmed()).value_or(QString())), QStringLiteral("Aktion"),
            AfterSaveFailure::InputKept);
        return;
    }
    // The edited entry is left as it is and its id is not used, so this also works when that entry
    // has been deleted elsewhere, a case in which saveUnit() refuses.
    const Result<QString> created = CustomUnitService::create(name, code, *current, m_context);
    if (!created) {
        reportSaveFailure(created.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
        return;
    }
    setEditing(std::nullopt);
}

void UnitSettingsView::deleteEditedUnit()
{
    CompanyProfile* current = profile();
    // The sheet gets no delete handler when creating, but the method dereferences the unit and so
    // checks for it itself.
    if (!m_editing || !m_editing->unit || !current)
        return;
    const Status status = CustomUnitService::remove(m_editing->unit->id, *current, m_context);
    if (!status) {
        reportSaveFailure(status.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
        return;
    }
    setEditing(std::nullopt);
}

void UnitSettingsView::moveUnit(const CustomUnit& unit, bool up)
{
    CompanyProfile* current = profile();
    if (!current)
        return;
    // The move goes by id and direction, not by row number, because the list may have changed
    // since the row was built. On success nothing is redrawn here: the rebuild that follows a
    // profile change is queued, so the move button is not destroyed during its own click.
    const Status status = CustomUnitService::move(unit.id, up, *current, m_context);
    if (!status)
        reportSaveFailure(status.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
}
