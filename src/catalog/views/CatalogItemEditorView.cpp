// The catalog item editor screen.
#include "catalog/views/CatalogItemEditorView.h"

#include "catalog/CatalogItemEditorModel.h"
#include "catalog/CatalogRowsModel.h"
#include "catalog/views/CatalogItemDeletion.h"
#include "catalog/views/CustomUnitEditorSheet.h"
#include "catalog/views/UnitCreationSheet.h"
#include "company/views/CompanyContextLine.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/CardContainer.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/Hairline.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/QuantityField.h"
#include "ui/views/QuickPickChip.h"
#include "ui/views/CancelToolbarButton.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/SelectionBinding.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"
#include "ui/views/TypedInputCheck.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

// Builds the editor for one catalog item and keeps its widgets in step with a
// CatalogItemEditorModel, which holds the form. User input goes from the widgets into the model's
// setters; the model's formChanged leads to updateFromModel(), which writes the form back into the
// boxes, chips, banner and preview. m_updating is set during that pass so that handlers which test
// it ignore changes made by the code. The form is prepared on first show. Saving and deleting run
// through the model, and the dismiss callback closes the editor only when they succeed.
CatalogItemEditorView::CatalogItemEditorView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    CatalogItem* existingItem, ActiveCompany* activeCompany, std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_model(new CatalogItemEditorModel(context, scope, profile, existingItem, this))
    , m_onDismiss(std::move(onDismiss))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Toolbar: title, delete for an existing item, save.
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(24, 12, 24, 8);
    toolbar->setSpacing(10);
    m_title = new StyledLabel(text(existingItem ? "Position bearbeiten" : "Neue Position"), { TextStyle::Title2, QFont::Bold },
        DesignTokens::primary());
    toolbar->addWidget(m_title);
    toolbar->addStretch(1);
    // Only typed input needs a way out that asks first; without it the page's back bar leaves. It
    // comes in the cancelling place, ahead of the other buttons, so that none of them moves then.
    m_cancel = new CancelToolbarButton(this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setVisible(false);
    // The button asks through the guard instead of calling cancel() directly, because cancel()
    // itself closes the editor without a question.
    connect(m_cancel, &QPushButton::clicked, this, [this] { UnsavedChangesGuard::requestCancel(this); });
    toolbar->addWidget(m_cancel);
    // A new item gets no delete button at all, so m_delete stays null and deleteButton() returns
    // null for it.
    if (existingItem) {
        m_delete = new ModernActionButton(QStringLiteral("Löschen"), QStringLiteral("trash"),
            ModernActionButton::ActionStyle::Destructive);
        m_delete->setObjectName(QStringLiteral("delete"));
        toolbar->addWidget(m_delete);
        connect(m_delete, &ModernActionButton::clicked, this, &CatalogItemEditorView::requestDelete);
    }
    m_save = new SaveToolbarButton(true);
    toolbar->addWidget(m_save);
    outer->addLayout(toolbar);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    auto* centering = new QHBoxLayout(page);
    centering->setContentsMargins(24, 8, 24, 24);
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(900);
    m_form = columnWidget;
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The column takes the width first, up to its maximum of 900, and the side stretches share
    // what is left. With 952 pixels between the margins the column gets 900 and each side 26; with
    // 700 it fills the whole width.
    centering->addStretch(0);
    centering->addWidget(columnWidget, 1);
    centering->addStretch(0);
    scroll->setWidget(page);
    // The band sits in the outer layout above the scroll area, so it keeps its place while the
    // page scrolls. It is given the page's side margin of 24 and the column's maximum width, the
    // same measures that lay out the form; change them together.
    auto* band = new FormNoticeBand(*scroll, 24, columnWidget->maximumWidth(), this);
    m_noticeBand = band;
    outer->addWidget(band);
    outer->addWidget(scroll, 1);

    if (activeCompany)
        column->addWidget(new CompanyContextLine(*activeCompany, scope));
    m_banner = new MissingFieldsBanner;
    column->addWidget(m_banner);
    band->addWhenLate(m_banner, &MissingFieldsBanner::appearing);
    column->addWidget(buildTypeCard());

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(16);
    // The item card must be built before the free text card. Both call buildGroupField(), which
    // stores the first field it makes in m_group and the second in m_freeTextGroup; in the other
    // order groupField() would hand out the field of the free text card. The casts hold because
    // both builders create a CardContainer and merely return it as a QWidget.
    m_itemCard = static_cast<CardContainer*>(buildItemCard());
    m_freeTextCard = static_cast<CardContainer*>(buildFreeTextCard());
    left->addWidget(m_itemCard);
    left->addWidget(m_freeTextCard);
    // The preview stands in the left column, below both cards, so it remains available for either
    // item type while the right column is hidden for free text.
    m_previewCard = new CardContainer(QStringLiteral("Vorschau"), QStringLiteral("eye"));
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_previewName = new StyledLabel(QString(), { TextStyle::Body, QFont::Medium }, DesignTokens::primary());
        m_previewName->setWordWrap(true);
        m_previewDescription = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary());
        m_previewDescription->setWordWrap(true);
        texts->addWidget(m_previewName);
        texts->addWidget(m_previewDescription);
        row->addLayout(texts, 1);
        auto* amounts = new QVBoxLayout;
        amounts->setSpacing(2);
        m_previewPrice = new StyledLabel(QString(), { TextStyle::Body, QFont::Bold, true }, DesignTokens::primary());
        m_previewPrice->setAlignment(Qt::AlignRight);
        m_previewUnit = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
        m_previewUnit->setAlignment(Qt::AlignRight);
        amounts->addWidget(m_previewPrice);
        amounts->addWidget(m_previewUnit);
        row->addLayout(amounts);
        m_previewCard->contentLayout()->addLayout(row);
    }
    left->addWidget(m_previewCard);
    left->addStretch(1);
    columns->addLayout(left, 1);

    // Price and VAT share one wrapper widget so that a single setVisible() in updateFromModel()
    // removes both. A hidden widget takes no room in the layout, so the left column then gets the
    // full width.
    m_rightColumn = new QWidget;
    auto* right = new QVBoxLayout(m_rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(16);
    right->addWidget(buildPriceCard());
    m_vatCard = new CardContainer(m_model->vatCardTitle(), QStringLiteral("percent"));
    m_vatCards = new QWidget;
    auto* vatColumn = new QVBoxLayout(m_vatCards);
    vatColumn->setContentsMargins(0, 0, 0, 0);
    vatColumn->setSpacing(8);
    // The binding starts without a value and must exist before rebuildVATCards(), which passes it
    // to each card. Its first value comes from updateFromModel() at the end of this constructor.
    m_vatBinding = new SelectionBinding({}, this);
    m_vatCard->contentLayout()->addWidget(m_vatCards);
    right->addWidget(m_vatCard);
    right->addStretch(1);
    columns->addWidget(m_rightColumn, 1);
    column->addLayout(columns);
    column->addStretch(1);

    // Runs when the sheet delivers a new unit: the name becomes the item's unit first, and the
    // chips are rebuilt afterwards so that they read the updated options and mark the new unit.
    m_unitCreation = new UnitCreationSheet(this, context, [this](const UnitCreationRequest&, const QString& name) {
        m_model->setUnit(name);
        rebuildUnitChips();
    });
    m_unitCreation->setProfile(profile);

    connect(m_save, &SaveToolbarButton::saveRequested, this, &CatalogItemEditorView::save);
    connect(m_vatBinding, &SelectionBinding::valueChanged, this, [this](const QVariant& value) {
        // updateFromModel() sets the binding too, and that is not a choice by the user. Without
        // this test, showing the stored VAT would be written back to the model as if a card had
        // been clicked.
        if (m_updating)
            return;
        // The binding carries only an identity string, so the full choice is looked up again in
        // the model's list. A value that matches no identity, as "none" is meant for an empty
        // selection, changes nothing.
        for (const VATChoice& choice : m_model->vatChoices()) {
            if (choice.identity() == value.toString())
                m_model->chooseVAT(choice);
        }
    });
    connect(m_model, &CatalogItemEditorModel::formChanged, this, &CatalogItemEditorView::updateFromModel);
    // These three come last because they read widgets made above. updateFromModel() touches both
    // cards, the right column, the banner and the save button, so a new widget used there must be
    // created before this point.
    rebuildVATCards();
    rebuildUnitChips();
    updateFromModel();
}

// The clicks only pass "standard" or "text" to the model. Which chip looks selected, and which
// cards are visible, is decided in updateFromModel() from isFreeText(), so the chips and the cards
// cannot follow different answers.
QWidget* CatalogItemEditorView::buildTypeCard()
{
    auto* card = new CardContainer(QStringLiteral("Typ"), QStringLiteral("square.stack"));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_standardChip = new QuickPickChip(text("Position"), true);
    m_standardChip->setSymbol(QStringLiteral("cube"));
    m_freeTextChip = new QuickPickChip(text("Freitext"), false);
    m_freeTextChip->setSymbol(QStringLiteral("text.alignleft"));
    for (QuickPickChip* chip : { m_standardChip, m_freeTextChip }) {
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(chip, 1);
    }
    connect(m_standardChip, &QuickPickChip::clicked, this, [this] { m_model->setItemType(QStringLiteral("standard")); });
    connect(m_freeTextChip, &QuickPickChip::clicked, this, [this] { m_model->setItemType(QStringLiteral("text")); });
    card->contentLayout()->addLayout(row);
    return card;
}

// Called once for the item card and once for the free text card. Both fields edit the same
// form.groupName, and updateFromModel() copies a name typed in one into the other, so the group is
// the same whichever type is showing.
QWidget* CatalogItemEditorView::buildGroupField(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new StyledLabel(text("Produktgruppe (optional)"), { TextStyle::Subheadline }, DesignTokens::secondary()));
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("groupFrame"));
    frame->setStyleSheet(QStringLiteral("#groupFrame { border: 1px solid %1; border-radius: 8px; }")
                             .arg(DesignTokens::border().name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 4, 6, 4);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("folder"), { TextStyle::Body }, DesignTokens::secondary()));
    auto* edit = new QLineEdit;
    edit->setFrame(false);
    edit->setPlaceholderText(text("z. B. Dienstleistungen"));
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    row->addWidget(edit, 1);
    auto* menuButton = new QToolButton;
    menuButton->setIcon(SymbolIcon::icon(QStringLiteral("chevron.up.chevron.down"), DesignTokens::secondary()));
    menuButton->setAutoRaise(true);
    menuButton->setToolTip(text("Vorhandene Gruppe wählen"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    // The chevron icon is the button's only arrow: no second indicator from the style.
    menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* menu = new QMenu(menuButton);
    menuButton->setMenu(menu);
    // The menu is filled anew each time it opens, so it lists the groups the model knows at that
    // moment. Clearing first keeps the entries of the previous opening from piling up.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (const QString& name : m_model->groupNames())
            menu->addAction(name, this, [this, name] { m_model->setGroupName(name); });
        // A group name of nothing but spaces counts as no group, so the entry that clears it is
        // offered only when there is something to clear.
        if (!m_model->form().groupName.trimmed().isEmpty()) {
            menu->addSeparator();
            menu->addAction(text("Keine Gruppe"), this, [this] { m_model->setGroupName(QString()); });
        }
    });
    row->addWidget(menuButton);
    column->addWidget(frame);
    // textEdited fires for typing but not for setText(), so the name that updateFromModel() writes
    // into the box does not come back to the model as an edit.
    connect(edit, &QLineEdit::textEdited, m_model, &CatalogItemEditorModel::setGroupName);
    // Tells the two calls apart by order alone: m_group is null only until the first one has
    // finished. A third call would overwrite the pointers of the second field.
    if (!m_group) {
        m_group = edit;
        m_groupMenu = menuButton;
    } else {
        m_freeTextGroup = edit;
        m_freeTextGroupMenu = menuButton;
    }
    return box;
}

// The name box here and the free text editor are two views of one value, form.name;
// updateFromModel() fills both, including the one that is hidden. The boxes connect straight to
// the model's setters.
QWidget* CatalogItemEditorView::buildItemCard()
{
    auto* card = new CardContainer(QStringLiteral("Position"), QStringLiteral("cube"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(12);
    m_name = new ModernTextField(QStringLiteral("Bezeichnung *"), QStringLiteral("z. B. Webdesign, Beratung"), QStringLiteral("tag"));
    m_description = new ModernTextArea(QStringLiteral("Beschreibung (optional)"),
        QStringLiteral("Nähere Beschreibung der Leistung – auch mehrzeilig"));
    m_articleNumber = new ModernTextField(QStringLiteral("Artikelnummer (optional)"), QStringLiteral("ART-001"), QStringLiteral("number"));
    m_description->setMaximumHeight(150);
    column->addWidget(m_name);
    column->addWidget(m_description);
    column->addWidget(m_articleNumber);
    column->addWidget(buildGroupField(card));
    // The hairline and the toggle share this row widget, so that the line disappears together with
    // the toggle when the model's showsLaborCost() is false.
    m_laborCostRow = new QWidget;
    auto* laborColumn = new QVBoxLayout(m_laborCostRow);
    laborColumn->setContentsMargins(0, 0, 0, 0);
    laborColumn->setSpacing(10);
    laborColumn->addWidget(hairline());
    m_laborCost = new ModernToggle(QStringLiteral("Arbeitskosten (§ 35a EStG)"),
        QStringLiteral("Positionen aus diesem Artikel werden als Arbeitsleistung gekennzeichnet"), QString(), false);
    laborColumn->addWidget(m_laborCost);
    column->addWidget(m_laborCostRow);

    connect(m_name, &ModernTextField::textChanged, m_model, &CatalogItemEditorModel::setName);
    connect(m_description, &ModernTextArea::textChanged, m_model, &CatalogItemEditorModel::setItemDescription);
    connect(m_articleNumber, &ModernTextField::textChanged, m_model, &CatalogItemEditorModel::setArticleNumber);
    connect(m_laborCost, &ModernToggle::isOnChanged, m_model, &CatalogItemEditorModel::setIsLaborCost);
    return card;
}

QWidget* CatalogItemEditorView::buildFreeTextCard()
{
    auto* card = new CardContainer(QStringLiteral("Freitext"), QStringLiteral("text.alignleft"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(8);
    column->addWidget(new StyledLabel(text("Text *"), { TextStyle::Subheadline }, DesignTokens::secondary()));
    m_freeText = new QPlainTextEdit;
    m_freeText->setMinimumHeight(80);
    m_freeText->setMaximumHeight(180);
    m_freeText->setFrameShape(QFrame::NoFrame);
    m_freeText->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 8px; padding: 6px; }")
                                  .arg(DesignTokens::border().name(QColor::HexArgb)));
    m_freeText->setObjectName(QStringLiteral("freeText"));
    column->addWidget(m_freeText);
    column->addWidget(buildGroupField(card));
    connect(m_freeText, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText() emits textChanged just as typing does. The flag stops updateFromModel()
        // from sending the text it has just written back to the model.
        if (!m_updating)
            m_model->setName(m_freeText->toPlainText());
    });
    return card;
}

// Sets m_price and m_quantity, which updateFromModel() and updatePreview() use without a null
// check, so it must run before either of them. The unit chips are not made here;
// rebuildUnitChips() fills the empty grid.
QWidget* CatalogItemEditorView::buildPriceCard()
{
    m_priceCard = new CardContainer(QStringLiteral("Preis & Einheit"), QStringLiteral("eurosign.circle"));
    QVBoxLayout* column = m_priceCard->contentLayout();
    column->setSpacing(10);
    column->addWidget(new StyledLabel(text("Einheit"), { TextStyle::Subheadline }, DesignTokens::secondary()));
    m_unitGrid = new QWidget;
    // The layout is not kept in a variable: it is created on m_unitGrid, and rebuildUnitChips()
    // reaches it through m_unitGrid->layout() to add its chips.
    new CustomLayout(ChipFlowLayout(8), m_unitGrid);
    m_unitGridLayout = nullptr;
    column->addWidget(m_unitGrid);
    m_customUnit = new ModernActionButton(QStringLiteral("Eigene Einheit"), QStringLiteral("plus"),
        ModernActionButton::ActionStyle::Secondary);
    column->addWidget(m_customUnit, 0, Qt::AlignLeft);
    column->addWidget(hairline());
    ModernCurrencyField::Options options;
    options.allowsNegative = true;
    options.captionLikeTextFields = true;
    m_price = new ModernCurrencyField(m_model->priceLabel(), 0.0, options);
    column->addWidget(m_price);
    column->addWidget(new StyledLabel(text("Standardmenge"), { TextStyle::Subheadline }, DesignTokens::secondary()));
    auto* quantityRow = new QHBoxLayout;
    quantityRow->setSpacing(8);
    m_quantity = new QuantityField(1);
    m_quantity->setObjectName(QStringLiteral("quantity"));
    m_quantity->setMaximumWidth(90);
    m_quantity->setAlignment(Qt::AlignRight);
    m_quantity->setFrame(true);
    FieldFrame::styleLineEdit(m_quantity);
    quantityRow->addWidget(m_quantity);
    m_quantityUnit = new StyledLabel(QString(), { TextStyle::Body }, DesignTokens::secondary());
    quantityRow->addWidget(m_quantityUnit);
    quantityRow->addStretch(1);
    column->addLayout(quantityRow);

    // Opens the sheet with an empty request. The click changes nothing in the form; a created unit
    // comes back through the callback given to the sheet in the constructor.
    connect(m_customUnit, &ModernActionButton::clicked, this, [this] { m_unitCreation->setRequest(UnitCreationRequest{}); });
    connect(m_price, &ModernCurrencyField::valueChanged, m_model, &CatalogItemEditorModel::setUnitPrice);
    // Text that becomes unreadable, or readable again, can leave the stored price as it was, so
    // the preview listens to this signal as well and switches between the price and the withheld
    // figure.
    connect(m_price, &ModernCurrencyField::readabilityChanged, this, &CatalogItemEditorView::updatePreview);
    // hasChanges() also counts a refused text, which lives in a box and not in the form. The
    // answer therefore has to be worked out again when the marks change, not only after a refresh
    // from the model.
    TypedInputCheck::onMarksChanged(this, [this] { announceChanges(); });
    // While its text is no quantity the field holds the one from before the typing, which the
    // refused save never stores.
    connect(m_quantity, &QuantityField::quantityChanged, m_model, &CatalogItemEditorModel::setDefaultQuantity);
    column->addWidget(m_quantity->hint());
    return m_priceCard;
}

// Keeps the existing chips while their titles equal the model's options and then only moves the
// selection. The comparison includes the order: chips "A", "B" against options "B", "A" differ, so
// all are deleted and made again. The selection is set in a separate loop afterwards because it is
// needed in both cases.
void CatalogItemEditorView::rebuildUnitChips()
{
    const QStringList options = m_model->unitOptions();
    QStringList shown;
    for (const QuickPickChip* chip : m_unitChips)
        shown.append(chip->title());
    if (shown != options) {
        qDeleteAll(m_unitChips);
        m_unitChips.clear();
        for (const QString& unit : options) {
            auto* chip = new QuickPickChip(unit, false, m_unitGrid);
            chip->setMinimumWidth(90);
            m_unitGrid->layout()->addWidget(chip);
            connect(chip, &QuickPickChip::clicked, this, [this, unit] { m_model->setUnit(unit); });
            m_unitChips.append(chip);
        }
    }
    for (QuickPickChip* chip : m_unitChips)
        chip->setSelected(chip->title() == m_model->form().unit);
}

// Called once, from the constructor. All cards share m_vatBinding and each carries its choice's
// identity, so the selected card follows from the binding's value and no card needs to know the
// others.
void CatalogItemEditorView::rebuildVATCards()
{
    for (QObject* child : m_vatCards->children()) {
        if (auto* card = qobject_cast<ModernOptionCard*>(child))
            delete card;
    }
    const QList<VATRate> rates = m_model->vatRates();
    for (const VATChoice& choice : VATChoice::choices(rates)) {
        auto* card = new ModernOptionCard(choice.longLabel(rates), QString(), QString(), choice.identity(), m_vatBinding);
        m_vatCards->layout()->addWidget(card);
    }
}

// The one place that writes the whole form into the widgets. It may run while the user is typing,
// since typing changes the model, so text boxes are written only when their content really
// differs.
void CatalogItemEditorView::updateFromModel()
{
    m_updating = true;
    const CatalogItemEditorModel::Form& form = m_model->form();
    const bool freeText = m_model->isFreeText();
    m_standardChip->setSelected(!freeText);
    m_freeTextChip->setSelected(freeText);
    m_itemCard->setVisible(!freeText);
    m_freeTextCard->setVisible(freeText);
    m_rightColumn->setVisible(!freeText);
    // Setting a text again moves the cursor and can drop the undo history, even if the text is the
    // same. The comparison leaves the box being typed in alone, because the model already holds
    // its text.
    if (m_name->text() != form.name)
        m_name->setText(form.name);
    if (m_freeText->toPlainText() != form.name)
        m_freeText->setPlainText(form.name);
    if (m_description->text() != form.itemDescription)
        m_description->setText(form.itemDescription);
    if (m_articleNumber->text() != form.articleNumber)
        m_articleNumber->setText(form.articleNumber);
    for (QLineEdit* group : { m_group, m_freeTextGroup }) {
        if (group && group->text() != form.groupName)
            group->setText(form.groupName);
    }
    const bool hasGroups = !m_model->groupNames().isEmpty();
    m_groupMenu->setVisible(hasGroups);
    m_freeTextGroupMenu->setVisible(hasGroups);
    m_laborCostRow->setVisible(m_model->showsLaborCost());
    m_laborCost->setOn(form.isLaborCost);
    // While the price box has the focus its text belongs to the user: writing the value back could
    // reformat a half-typed amount. It is brought into line by a later refresh, once the focus is
    // elsewhere.
    if (m_price->value() != std::optional<double>(form.unitPrice) && !m_price->lineEdit()->hasFocus())
        m_price->setValue(form.unitPrice);
    m_quantity->setQuantity(form.defaultQuantity);
    m_quantityUnit->setText(form.unit);
    rebuildUnitChips();
    const std::optional<VATChoice> selection = m_model->vatSelection();
    // With no VAT selection the binding gets the word "none" instead of an identity, so that a
    // card chosen earlier does not stay marked.
    m_vatBinding->setValue(selection ? QVariant(selection->identity()) : QVariant(QStringLiteral("none")));
    // One list drives the banner's content, its visibility and the save button, so the button is
    // disabled exactly while the banner names a missing field. Refused texts are not part of this
    // list; save() checks them separately.
    const QStringList missing = m_model->missingFields();
    m_banner->setMissingFields(missing);
    m_banner->setVisible(!missing.isEmpty());
    m_save->setDisabledState(!missing.isEmpty());
    updatePreview();
    m_updating = false;
    // Comes after the flag is cleared, because the signal runs code of the host, which may call
    // back into the editor and should find it out of its updating state.
    announceChanges();
}

// Sets the button on each call but emits only on a change: answers false, true, true, false give
// two signals, at the second and the fourth call. The last answer starts as false, so an untouched
// form announces nothing.
void CatalogItemEditorView::announceChanges()
{
    const bool changes = hasChanges();
    m_cancel->setVisible(changes);
    if (changes != m_lastHasChanges) {
        // Stored before the signal goes out, so that a call made from a connected slot compares
        // with the new answer and does not emit it again.
        m_lastHasChanges = changes;
        Q_EMIT hasChangesChanged(changes);
    }
}

// Also runs by itself when the price text turns readable or unreadable, so it reads everything it
// needs from the model and the price box and does not depend on updateFromModel() having gone
// first.
void CatalogItemEditorView::updatePreview()
{
    const CatalogItemEditorModel::Form& form = m_model->form();
    // An item without a name has nothing to preview, so the whole card is hidden, not just its
    // labels.
    m_previewCard->setVisible(!form.name.isEmpty());
    const bool freeText = m_model->isFreeText();
    m_previewName->setText(form.name);
    m_previewName->setColor(freeText ? DesignTokens::secondary() : DesignTokens::primary());
    m_previewCard->icon()->setSymbol(freeText ? QStringLiteral("text.alignleft") : QStringLiteral("eye"));
    m_previewCard->icon()->setColor(freeText ? DesignTokens::blue() : DesignTokens::accent());
    m_previewDescription->setText(form.itemDescription);
    m_previewDescription->setVisible(!freeText && !form.itemDescription.isEmpty());
    m_previewPrice->setVisible(!freeText);
    m_previewUnit->setVisible(!freeText);
    // A price box that holds a refused text gives the card no price to show.
    m_previewPrice->setText(
        m_price->isTextReadable() ? CurrencyStore::format(form.unitPrice) : TypedInputCheck::withheldFigure());
    // "pro Stunde", as the catalog list reads, never "pro Stunden".
    m_previewUnit->setText(CatalogRowsModel::unitText(form.unit) + QStringLiteral(" · ") + m_model->vatLongLabel());
}

bool CatalogItemEditorView::hasChanges() const
{
    // A refused text leaves the item as loaded, but it is what the user typed.
    return m_model->hasChanges() || TypedInputCheck::holdsTypedRefusal(this);
}

StoredRecordWatch* CatalogItemEditorView::storedRecordWatch() const
{
    return &m_model->storedRecord();
}

// The model must be detached before save() runs, because save() itself does not know whether it is
// storing a new item or an existing one.
void CatalogItemEditorView::saveInputAsNew()
{
    m_model->detachFromStoredItem();
    save();
}

// Concerns the model's record of what was loaded; the editor stays open and the boxes are not
// written here.
void CatalogItemEditorView::forgetInput()
{
    m_model->acceptInputAsLoaded();
}

// Closes without asking, so callers that want the question go through the guard first. The
// callback is tested because calling an empty std::function throws.
void CatalogItemEditorView::cancel()
{
    if (m_onDismiss)
        m_onDismiss();
}

void CatalogItemEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once, for instance after being hidden by its host. The test
    // keeps later showings from preparing the form again over the user's input and from moving the
    // focus.
    if (!m_model->isPrepared()) {
        // The editor opens ready for typing in its first field, not on the toolbar's "Löschen".
        ReadingOrder::focusFirstFieldOnOpen(m_form);
        m_model->prepareForm();
    }
}

void CatalogItemEditorView::save()
{
    // "Als neu sichern" comes here without the toolbar's check of the boxes.
    if (!m_model->missingFields().isEmpty() || TypedInputCheck::refuse(this))
        return;
    // Follows the checks and precedes the model's save, so that a price still being typed is taken
    // over into the form before the form is stored. updateFromModel() leaves a focused price box
    // alone and would not do this.
    m_price->commit();
    // The order of the condition matters: a save that fails returns false and leaves the editor
    // open with the input still in it.
    if (m_model->save() && m_onDismiss)
        m_onDismiss();
}

void CatalogItemEditorView::requestDelete()
{
    // Keeps a second click from opening a second question. The QPointer turns null by itself when
    // the message box is destroyed, after which a new request can ask again.
    if (m_deleteConfirmation)
        return;
    m_deleteConfirmation = askToDeleteCatalogItem(this, [this] { deleteItem(); });
}

// Deletes at once; the question belongs to requestDelete(), which calls this as its confirmed
// action. If the model reports failure the editor stays open.
void CatalogItemEditorView::deleteItem()
{
    if (m_model->deleteItem() && m_onDismiss)
        m_onDismiss();
}
