// The edit form of one position.
#include "invoices/editor_views/LineItemEditForm.h"

#include "catalog/views/UnitMenu.h"
#include "invoices/editor_views/PurchasePriceRow.h"
#include "ui/views/QuantityField.h"
#include "invoices/editor_views/VATRateMenu.h"
#include "store/LocalizedStrings.h"
#include "format/AmountInput.h"
#include "tax/CurrencyStore.h"
#include "tax/VATRate.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/FigureLabel.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/ToggleChip.h"
#include "ui/views/TypedInputCheck.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// Shows one invoice line for editing: the two text fields live as long as the form, while the
// amounts block below them is replaced whenever its shape changes. m_line is the single copy of
// the data. Input from the boxes goes through edit(), which stores the change in m_line, calls
// rebuildAmounts() and then emits lineChanged; data from outside comes in through setLine() and
// setInputs() and ends in the same rebuildAmounts(). There shape() decides between a mere
// refreshValues() and a new block. Text that a box refuses as a number is kept in the line, put
// back into new boxes, and withholds the sum. LineItemEditFormSpare passes a closed form on to the
// next row.
StyledLabel* caption(const QString& key, QWidget* parent)
{
    return new StyledLabel(LocalizedStrings::text(key), FontSpec(TextStyle::Caption), DesignTokens::secondary(), parent);
}

// The returned layout has no parent yet; the caller must add it to another layout, which then owns
// it. The key has to be the German text, since the caption looks it up in the string tables.
QVBoxLayout* captioned(const QString& key, QWidget* field, QWidget* parent)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(caption(key, parent));
    column->addWidget(field);
    return column;
}

// The total after the line's discount, as showSum() prints it when the figure isn't withheld.
QString sumText(const LineItemFormData& line)
{
    return CurrencyStore::format(line.discountedTotal());
}

} // namespace

// Whether the discount and purchase-price rows start open is read from the line here and in
// reuseFor(), not in setLine(). m_builtShape starts empty, so the closing rebuildAmounts() is sure
// to build a block.
LineItemEditForm::LineItemEditForm(const LineItemFormData& line, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_line(line)
    , m_inputs(std::move(inputs))
    , m_showLineDiscount(line.isStandard() && line.discountValue > 0)
    , m_showPurchasePrice(line.purchasePrice.has_value())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 12);
    column->setSpacing(12);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    column->addWidget(divider);

    m_name = new QLineEdit(line.name, this);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setPlaceholderText(LocalizedStrings::text(QStringLiteral("Bezeichnung")));
    // The forms' rounded, lightly filled box and their body text, like the description beside it.
    FieldFrame::styleLineEdit(m_name);
    AppScaledFontModifier::apply(m_name, { TextStyle::Body });
    m_description = new ModernTextArea(QString(), QStringLiteral("Optional – auch mehrzeilig, z. B. Stichpunkte"), this);
    // The text goes in before the signal is connected further down, so filling the form isn't
    // taken for an edit.
    m_description->setText(line.itemDescription);
    m_description->setMaximumHeight(110);
    auto* texts = new QBoxLayout(m_inputs.showsColumns ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    texts->setSpacing(m_inputs.showsColumns ? 12 : 10);
    // Kept so that setInputs() can turn the two text columns into a stack, or back, without making
    // the fields anew.
    m_texts = texts;
    QVBoxLayout* nameColumn = captioned(QStringLiteral("Bezeichnung"), m_name, this);
    // The description beside it can be taller; the stretch takes up the difference below the name
    // field and keeps it right under its caption.
    nameColumn->addStretch();
    texts->addLayout(nameColumn, 1);
    texts->addLayout(captioned(QStringLiteral("Beschreibung"), m_description, this), 1);
    column->addLayout(texts);

    // textEdited fires for the user's input but not for setText(), so setLine() and reuseFor() can
    // fill the field without reporting a change.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        edit([&](LineItemFormData& row) { row.name = text; });
    });
    connect(m_description, &ModernTextArea::textChanged, this, [this](const QString& text) {
        edit([&](LineItemFormData& row) { row.itemDescription = text; });
    });
    // A box of the line that holds no number withholds the line's sum.
    TypedInputCheck::onMarksChanged(this, [this] { showSum(); });
    rebuildAmounts();
}

// Chooses between the real sum and the placeholder. Two sources can withhold it: an unreadable box
// now in the block, or a refused text stored in the line. The second still counts when the block,
// such as the locked one, has no number boxes.
void LineItemEditForm::showSum()
{
    // The marks callback can run at a time when the block has no sum label.
    if (!m_sum)
        return;
    const bool withheld = TypedInputCheck::holdsUnreadable(m_amounts) || m_line.holdsRefusedText();
    m_sum->setText(withheld ? TypedInputCheck::withheldFigure() : sumText(m_line));
    // The capped discount is derived from the same figures as the sum, so it disappears together
    // with it.
    if (m_discount) {
        const std::optional<double> taken = withheld ? std::nullopt : m_line.cappedDiscount();
        m_discount->setCappedAmount(taken ? std::optional(CurrencyStore::format(*taken)) : std::nullopt);
    }
}

// Runs on each text change of a number box. The map is collected afresh, so a box that has become
// readable drops out of it and the sum can return. It goes through edit(), so lineChanged follows
// only if the map differs from the one stored.
void LineItemEditForm::recordRefusals()
{
    // A reading taken halfway through restoreRefusals() would miss the boxes not filled yet and
    // overwrite their stored texts.
    if (m_restoring)
        return;
    QMap<LineItemFormData::Box, QString> refused;
    const auto note = [&refused](LineItemFormData::Box box, const std::optional<QString>& text) {
        if (text)
            refused.insert(box, *text);
    };
    if (m_quantity)
        note(LineItemFormData::Box::quantity, m_quantity->refusedText());
    if (m_price)
        note(LineItemFormData::Box::unitPrice, m_price->refusedText());
    if (m_discount)
        note(LineItemFormData::Box::discount, m_discount->refusedText());
    // The purchase price sits in a row of its own, so its refused text is asked of the currency
    // field inside it.
    if (m_purchasePrice)
        note(LineItemFormData::Box::purchasePrice, m_purchasePrice->priceField()->refusedText());
    edit([&](LineItemFormData& row) { row.refusedTexts = refused; });
}

// Counterpart of recordRefusals() for a block just built: new boxes start from the line's numbers
// and know nothing of what was typed before. A text whose box isn't part of the block stays in the
// line untouched.
void LineItemEditForm::restoreRefusals()
{
    if (m_line.refusedTexts.isEmpty())
        return;
    // Sets the flag for this scope and puts the old value back on every way out.
    const QScopedValueRollback quiet(m_restoring, true);
    const auto text = [this](LineItemFormData::Box box) { return m_line.refusedTexts.value(box); };
    if (m_quantity && m_line.refusedTexts.contains(LineItemFormData::Box::quantity))
        m_quantity->restoreText(text(LineItemFormData::Box::quantity));
    if (m_price && m_line.refusedTexts.contains(LineItemFormData::Box::unitPrice))
        m_price->restoreText(text(LineItemFormData::Box::unitPrice));
    if (m_discount && m_line.refusedTexts.contains(LineItemFormData::Box::discount))
        m_discount->restoreText(text(LineItemFormData::Box::discount));
    if (m_purchasePrice && m_line.refusedTexts.contains(LineItemFormData::Box::purchasePrice))
        m_purchasePrice->priceField()->restoreText(text(LineItemFormData::Box::purchasePrice));
    // refreshValues() computed the sum before these texts were back in their boxes, so it's worked
    // out once more.
    showSum();
}

// Returns the German key, not the translated text. The price field takes it when it is built,
// which is why pricesIncludeVat is part of Shape: a change there needs a new field.
QString LineItemEditForm::priceLabel(bool pricesIncludeVat)
{
    return pricesIncludeVat ? QStringLiteral("Einzelpreis (brutto)") : QStringLiteral("Einzelpreis (netto)");
}

// Takes a line from outside without emitting lineChanged itself. A receiver that hands back the
// line it was just sent ends at the first comparison, which stops the two from calling each other
// in a circle. The open rows stay as they are: a discount arriving here doesn't open the discount
// row.
void LineItemEditForm::setLine(const LineItemFormData& line)
{
    if (line == m_line)
        return;
    m_line = line;
    // A field with the focus keeps its text, so that the cursor doesn't jump while the user types.
    if (m_name->text() != line.name && !m_name->hasFocus())
        m_name->setText(line.name);
    if (m_description->text() != line.itemDescription && !m_description->editor()->hasFocus())
        m_description->setText(line.itemDescription);
    m_description->setMaximumHeight(110);
    rebuildAmounts();
}

// Choices and units are handed to the existing menus here, because rebuildAmounts() keeps those
// menus when the shape is the same and refreshValues() passes on just the line's values.
void LineItemEditForm::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    m_texts->setDirection(m_inputs.showsColumns ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_texts->setSpacing(m_inputs.showsColumns ? 12 : 10);
    // The menu of a locked block has its own fixed zero-rate entries, which vatChoices must not
    // replace.
    if (m_vatMenu && !m_inputs.amountsLocked)
        m_vatMenu->setEntries(m_inputs.vatChoices);
    if (m_unitMenu)
        m_unitMenu->setCustomUnits(m_inputs.customUnits);
    rebuildAmounts();
}

void LineItemEditForm::takeFocusRequest(const std::function<void()>& handled)
{
    if (handled)
        handled();
    // Each request carries its own number, and only the latest one acts. If request 1 is waiting
    // and reuseFor() raises the counter to 2, the timer compares 1 with 2 and leaves the focus
    // alone. With the form as context, the call is also dropped when the form is destroyed first.
    QTimer::singleShot(0, this, [this, request = ++m_focusRequests] {
        if (request == m_focusRequests)
            m_name->setFocus(Qt::OtherFocusReason);
    });
}

// The form must already have its new parent, because the tab order is taken from window(). The
// line, the two row flags and the cleared shape have to be in place before setInputs() at the end,
// which builds the block from them.
void LineItemEditForm::reuseFor(const LineItemFormData& line, Inputs inputs)
{
    ++m_focusRequests;
    m_line = line;
    m_showLineDiscount = line.isStandard() && line.discountValue > 0;
    m_showPurchasePrice = line.purchasePrice.has_value();
    // Set even when equal: setting a text clears the field's undo history.
    m_name->setText(line.name);
    {
        // Blocks the text area's own signal, not that of the editor inside it, so the new text
        // isn't reported as an edit.
        const QSignalBlocker quiet(m_description);
        // setPlainText() on the editor also resets its undo history; otherwise undo could bring
        // back the previous line's text.
        m_description->editor()->setPlainText(line.itemDescription);
    }
    m_description->setMaximumHeight(110);
    // A new form's fields come last in the window's tab order, after the row that opens it: the text
    // fields move there, and the amounts block built anew follows them.
    QWidget* last = window()->previousInFocusChain();
    // The focus chain is a ring, so the widget before the window is its last one. Widgets that
    // can't take the focus are skipped, and the walk ends at the window if nothing else is found.
    while (last != window() && last->focusPolicy() == Qt::NoFocus)
        last = last->previousInFocusChain();
    QWidget::setTabOrder(last, m_name);
    QWidget::setTabOrder(m_name, m_description->editor());
    // Without a stored shape the comparison in rebuildAmounts() can't match, so a new block is
    // built even if the new line needs the same parts.
    m_builtShape.reset();
    setInputs(std::move(inputs));
}

// The path for changes made in the fields and menus. The change is applied to a copy, and an equal
// result ends here, so a setter in refreshValues() that signals the value just set causes neither
// a rebuild nor a report.
void LineItemEditForm::edit(const std::function<void(LineItemFormData&)>& change)
{
    LineItemFormData line = m_line;
    change(line);
    if (line == m_line)
        return;
    // Stored before the rebuild and the signal, since the rebuild reads m_line and a receiver may
    // call setLine() from its slot.
    m_line = line;
    rebuildAmounts();
    Q_EMIT lineChanged(m_line);
}

// Holds what decides which widgets exist or how they are laid out, not the values in them. With a
// margin scheme and no lock, either the purchase row or its chip is present: without a price and
// with the row unopened it's the chip; after openPurchasePrice() it's the row. A new part that
// depends on a condition needs that condition here, or it won't appear until something else
// changes the shape.
LineItemEditForm::Shape LineItemEditForm::shape() const
{
    const bool locked = m_inputs.amountsLocked;
    const bool regular = m_inputs.taxMode == TaxMode::regular;
    const bool margin = m_inputs.taxMode.isMarginScheme();
    return Shape {
        .locked = locked,
        .showsColumns = m_inputs.showsColumns,
        .regular = regular,
        .lockedVATMenu = locked && regular && m_line.isStandard() && m_line.vatRate == 0,
        .pricesIncludeVat = m_inputs.pricesIncludeVat,
        .discountRow = !locked && m_showLineDiscount,
        .purchaseRow = !locked && margin && (m_line.purchasePrice.has_value() || m_showPurchasePrice),
        .purchaseChip = !locked && margin && !m_line.purchasePrice.has_value() && !m_showPurchasePrice,
        .laborChip = !locked && m_inputs.offersLaborCost,
    };
}

// Called after every change of line, inputs or open rows. With an equal shape the widgets stay,
// and with them focus and cursor; typing a quantity of 3 therefore just refreshes values.
void LineItemEditForm::rebuildAmounts()
{
    const Shape wanted = shape();
    if (m_builtShape == wanted) {
        refreshValues();
        return;
    }
    // Set before building, because buildLocked() and buildEditable() read it.
    m_builtShape = wanted;
    // The call may come from a widget inside the old block, such as the discount row's remove
    // button, so the block must outlive that signal and is deleted later. Hiding it keeps it from
    // being shown beside the new one until then.
    if (m_amounts) {
        m_amounts->hide();
        m_amounts->deleteLater();
    }
    // These pointed into the old block. Since the rest of the class tests them for null to see
    // which parts exist, each pointer to a part of the block has to be reset here.
    m_quantity = nullptr;
    m_price = nullptr;
    m_vatMenu = nullptr;
    m_unitMenu = nullptr;
    m_sum = nullptr;
    m_lockedFigures = nullptr;
    m_lockMessage = nullptr;
    m_discount = nullptr;
    m_purchasePrice = nullptr;
    m_discountChip = nullptr;
    m_purchasePriceChip = nullptr;
    m_laborCostChip = nullptr;

    m_amounts = new QWidget(this);
    auto* block = new QVBoxLayout(m_amounts);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(12);
    if (wanted.locked)
        buildLocked(block);
    else
        buildEditable(block);
    layout()->addWidget(m_amounts);
    // Values first, since the sum and the locked figures are built empty, then the refused texts,
    // so that these are what the boxes show in the end.
    refreshValues();
    restoreRefusals();
    // Connected after filling and restoring, so neither counts as typing. The cast gives the list
    // one element type.
    for (QLineEdit* box : { static_cast<QLineEdit*>(m_quantity), m_price ? m_price->lineEdit() : nullptr,
             m_discount ? m_discount->lineEdit() : nullptr,
             m_purchasePrice ? m_purchasePrice->priceField()->lineEdit() : nullptr }) {
        if (box)
            connect(box, &QLineEdit::textChanged, this, &LineItemEditForm::recordRefusals);
    }
}

// Quantity and price are shown as plain text here, so the block has no box that could refuse an
// input.
void LineItemEditForm::buildLocked(QVBoxLayout* block)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_unitMenu = new UnitMenu(m_line.unit, m_line.quantity, m_inputs.customUnits, m_inputs.onCreateUnit, m_amounts);
    connect(m_unitMenu, &UnitMenu::unitChosen, this,
        [this](const QString& unit) { edit([&](LineItemFormData& row) { row.unit = unit; }); });
    QVBoxLayout* unitColumn = captioned(QStringLiteral("Einheit"), m_unitMenu, m_amounts);
    // Keeps the menu at its own width at the left instead of stretching it across the column.
    unitColumn->setAlignment(m_unitMenu, Qt::AlignLeft);
    row->addLayout(unitColumn);
    row->addStretch();
    auto* figures = new QVBoxLayout;
    figures->setSpacing(4);
    m_lockedFigures = new StyledLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary(), m_amounts);
    m_lockedFigures->setAlignment(Qt::AlignRight);
    figures->addWidget(m_lockedFigures);
    m_sum = new FigureLabel(FontSpec(TextStyle::Subheadline, QFont::Bold, true), DesignTokens::primary(), m_amounts);
    // As wide as the largest price a box takes: the price field beside it keeps its edge whatever
    // the sum says, and a larger sum is drawn smaller, whole.
    m_sum->setWidestFigures({ CurrencyStore::format(-AmountInput::largestAmount), TypedInputCheck::withheldFigure() });
    m_sum->setAlignment(Qt::AlignRight);
    figures->addWidget(m_sum);
    row->addLayout(figures);
    block->addLayout(row);

    if (m_builtShape->lockedVATMenu) {
        m_vatMenu = new VATRateMenu(m_line, VATRateMenu::lockedZeroRateEntries(), m_amounts);
        // The menu reports a whole line, but just the two VAT fields are taken over, so its copy
        // can't overwrite anything else in m_line.
        connect(m_vatMenu, &VATRateMenu::lineChanged, this, [this](const LineItemFormData& changed) {
            edit([&](LineItemFormData& row) {
                row.vatRate = changed.vatRate;
                row.vatCategoryRaw = changed.vatCategoryRaw;
            });
        });
        block->addWidget(m_vatMenu, 0, Qt::AlignLeft);
    }
    m_lockMessage = new StyledLabel(
        LocalizedStrings::format(QStringLiteral("lineItem.correctionLocked %@"), { VATRate::screenTaxWord() }),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), m_amounts);
    m_lockMessage->setWordWrap(true);
    block->addWidget(m_lockMessage);
}

// Creates the boxes, then the optional rows, then the chips that open those rows. The connections
// made here are for values; the ones for refused texts follow in rebuildAmounts().
void LineItemEditForm::buildEditable(QVBoxLayout* block)
{
    const bool columns = m_inputs.showsColumns;
    // The two layout classes need the cast to their common base for the conditional expression to
    // have a type.
    auto* amounts = columns ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    amounts->setSpacing(columns ? 12 : 10);

    // Quantity, unit and VAT.
    auto* quantityGroup = new QHBoxLayout;
    quantityGroup->setSpacing(12);
    auto* quantityBox = new RoundedBox(8, m_amounts);
    quantityBox->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.04));
    quantityBox->setBorder(DesignTokens::border());
    auto* boxLayout = new QHBoxLayout(quantityBox);
    boxLayout->setContentsMargins(8, 7, 8, 7);
    m_quantity = new QuantityField(m_line.quantity, quantityBox);
    m_quantity->setFixedWidth(50);
    boxLayout->addWidget(m_quantity);
    connect(m_quantity, &QuantityField::quantityChanged, this,
        [this](double quantity) { edit([&](LineItemFormData& row) { row.quantity = quantity; }); });
    m_unitMenu = new UnitMenu(m_line.unit, m_line.quantity, m_inputs.customUnits, m_inputs.onCreateUnit, m_amounts);
    connect(m_unitMenu, &UnitMenu::unitChosen, this,
        [this](const QString& unit) { edit([&](LineItemFormData& row) { row.unit = unit; }); });
    auto* quantityRow = new QHBoxLayout;
    quantityRow->setSpacing(4);
    quantityRow->addWidget(quantityBox);
    quantityRow->addWidget(m_unitMenu);
    auto* quantityColumn = new QVBoxLayout;
    quantityColumn->setSpacing(4);
    quantityColumn->addWidget(caption(QStringLiteral("Menge"), m_amounts));
    quantityColumn->addLayout(quantityRow);
    // Why a quantity is refused wraps under the box instead of widening the column and pushing the
    // VAT and price beside it.
    QSizePolicy hintPolicy = m_quantity->hint()->sizePolicy();
    hintPolicy.setHorizontalPolicy(QSizePolicy::Ignored);
    m_quantity->hint()->setSizePolicy(hintPolicy);
    quantityColumn->addWidget(m_quantity->hint());
    quantityColumn->addStretch();
    quantityGroup->addLayout(quantityColumn);
    if (m_builtShape->regular) {
        m_vatMenu = new VATRateMenu(m_line, m_inputs.vatChoices, m_amounts);
        connect(m_vatMenu, &VATRateMenu::lineChanged, this, [this](const LineItemFormData& changed) {
            edit([&](LineItemFormData& row) {
                row.vatRate = changed.vatRate;
                row.vatCategoryRaw = changed.vatCategoryRaw;
            });
        });
        quantityGroup->addWidget(m_vatMenu, 0, Qt::AlignTop);
    }
    amounts->addLayout(quantityGroup);

    // Price and sum.
    auto* priceGroup = new QHBoxLayout;
    priceGroup->setSpacing(12);
    m_price = new ModernCurrencyField(priceLabel(m_inputs.pricesIncludeVat), m_line.unitPrice,
        { .allowsNegative = true, .isOptional = false, .focusesOnAppear = false }, m_amounts);
    m_price->setMinimumWidth(120);
    // Without a value the line keeps its last price; the box's text is then recorded through
    // recordRefusals(), and the sum is withheld instead of using the old price unnoticed.
    connect(m_price, &ModernCurrencyField::valueChanged, this, [this](std::optional<double> value) {
        if (value)
            edit([&](LineItemFormData& row) { row.unitPrice = *value; });
    });
    // The columns keep room below for their hints, each of its own height: they line up by their
    // captions at the top, so that quantity, VAT, price and sum read as one row.
    priceGroup->addWidget(m_price, 1, Qt::AlignTop);
    auto* sumColumn = new QVBoxLayout;
    sumColumn->setSpacing(4);
    auto* sumCaption = caption(QStringLiteral("Summe"), m_amounts);
    sumCaption->setAlignment(Qt::AlignRight);
    sumColumn->addWidget(sumCaption);
    m_sum = new FigureLabel(FontSpec(TextStyle::Subheadline, QFont::Bold, true), DesignTokens::primary(), m_amounts);
    // As wide as the largest price a box takes: the price field beside it keeps its edge whatever
    // the sum says, and a larger sum is drawn smaller, whole.
    m_sum->setWidestFigures({ CurrencyStore::format(-AmountInput::largestAmount), TypedInputCheck::withheldFigure() });
    m_sum->setAlignment(Qt::AlignRight);
    m_sum->setContentsMargins(0, 6, 0, 0);
    sumColumn->addWidget(m_sum);
    sumColumn->addStretch();
    priceGroup->addLayout(sumColumn);
    amounts->addLayout(priceGroup, 1);
    block->addLayout(amounts);

    if (m_builtShape->discountRow) {
        m_discount = new DiscountFieldRow(m_line.discountValue, m_line.discountIsPercentage, std::nullopt, true, m_amounts);
        connect(m_discount, &DiscountFieldRow::valueChanged, this,
            [this](double value) { edit([&](LineItemFormData& row) { row.discountValue = value; }); });
        connect(m_discount, &DiscountFieldRow::percentageChanged, this,
            [this](bool percentage) { edit([&](LineItemFormData& row) { row.discountIsPercentage = percentage; }); });
        connect(m_discount, &DiscountFieldRow::removeRequested, this, &LineItemEditForm::removeDiscount);
        block->addWidget(m_discount);
    }
    if (m_builtShape->purchaseRow) {
        // The removal waits for the event loop, so the row's call has returned before the block
        // holding the row is replaced.
        m_purchasePrice = new PurchasePriceRow(m_line, !m_line.purchasePrice.has_value(),
            [this] { QTimer::singleShot(0, this, &LineItemEditForm::removePurchasePrice); }, m_amounts);
        connect(m_purchasePrice, &PurchasePriceRow::lineChanged, this, [this](const LineItemFormData& changed) {
            edit([&](LineItemFormData& row) { row.purchasePrice = changed.purchasePrice; });
        });
        block->addWidget(m_purchasePrice);
    }

    auto* chips = new QWidget(m_amounts);
    auto* flow = new CustomLayout(ChipFlowLayout(8), chips);
    flow->setContentsMargins(0, 0, 0, 0);
    // This block exists only when unlocked, so the chip is simply the opposite of the discount row
    // and needs no field in Shape.
    if (!m_builtShape->discountRow) {
        m_discountChip = new AddFieldChip(QStringLiteral("Rabatt"), chips);
        connect(m_discountChip, &AddFieldChip::clicked, this, &LineItemEditForm::openDiscount);
        // Looks up the member when called: while the chip exists m_discount is null, and the row
        // appears only with the rebuild that the click sets off.
        m_discountChip->setReveals(this, [this] { return m_discount; });
        flow->addWidget(m_discountChip);
    }
    if (m_builtShape->purchaseChip) {
        m_purchasePriceChip = new AddFieldChip(QStringLiteral("Einkaufspreis"), chips);
        connect(m_purchasePriceChip, &AddFieldChip::clicked, this, &LineItemEditForm::openPurchasePrice);
        m_purchasePriceChip->setReveals(this, [this] { return m_purchasePrice; });
        flow->addWidget(m_purchasePriceChip);
    }
    if (m_builtShape->laborChip) {
        m_laborCostChip = new ToggleChip(QStringLiteral("Arbeitskosten (§ 35a EStG)"), m_line.isLaborCost, chips);
        connect(m_laborCostChip, &ToggleChip::isOnChanged, this,
            [this](bool on) { edit([&](LineItemFormData& row) { row.isLaborCost = on; }); });
        flow->addWidget(m_laborCostChip);
    }
    // Without chips the widget isn't added to the layout and is hidden, so that it leaves no empty
    // gap and doesn't lie over the block.
    if (flow->count() > 0)
        block->addWidget(chips);
    else
        chips->hide();
}

// Brings the existing parts in line with m_line; parts the block lacks are null and skipped.
void LineItemEditForm::refreshValues()
{
    if (m_quantity)
        m_quantity->setQuantity(m_line.quantity);
    if (m_unitMenu) {
        m_unitMenu->setUnit(m_line.unit);
        m_unitMenu->setQuantity(m_line.quantity);
    }
    if (m_vatMenu)
        m_vatMenu->setLine(m_line);
    // Set only on a difference. When the user types a price of 12, edit() stores 12 and leads back
    // here, where the field already holds 12 and is left alone.
    if (m_price && m_price->value() != std::optional(m_line.unitPrice))
        m_price->setValue(m_line.unitPrice);
    showSum();
    if (m_lockedFigures)
        m_lockedFigures->setText(QuantityField::format(m_line.quantity) + QStringLiteral(" × ")
            + CurrencyStore::format(m_line.unitPrice));
    if (m_discount) {
        if (m_discount->value() != m_line.discountValue)
            m_discount->setValue(m_line.discountValue);
        if (m_discount->isPercentage() != m_line.discountIsPercentage)
            m_discount->setPercentage(m_line.discountIsPercentage);
    }
    if (m_purchasePrice)
        m_purchasePrice->setLine(m_line);
    if (m_laborCostChip && m_laborCostChip->isOn() != m_line.isLaborCost)
        m_laborCostChip->setOn(m_line.isLaborCost);
}

// Opening the row changes the display and not the line, so no signal is sent.
void LineItemEditForm::openDiscount()
{
    m_showLineDiscount = true;
    rebuildAmounts();
}

// Doesn't use edit(), because that returns without a rebuild when the line is unchanged, and the
// row would stay open. With a discount of 10 the line changes to 0 and is reported; with a row
// opened but never filled the value is 0 already, and the row just closes.
void LineItemEditForm::removeDiscount()
{
    m_showLineDiscount = false;
    LineItemFormData line = m_line;
    line.discountValue = 0;
    // A refused text left behind would go on withholding the sum with no box in which to correct
    // it.
    line.refusedTexts.remove(LineItemFormData::Box::discount);
    if (line == m_line) {
        rebuildAmounts();
        return;
    }
    m_line = line;
    rebuildAmounts();
    Q_EMIT lineChanged(m_line);
}

void LineItemEditForm::openPurchasePrice()
{
    m_showPurchasePrice = true;
    rebuildAmounts();
}

// Both the flag and the price have to go, since shape() keeps the row while either is present.
// Emits lineChanged in every case, even for a row that was opened and left empty.
void LineItemEditForm::removePurchasePrice()
{
    m_showPurchasePrice = false;
    LineItemFormData line = m_line;
    line.purchasePrice = std::nullopt;
    line.refusedTexts.remove(LineItemFormData::Box::purchasePrice);
    m_line = line;
    rebuildAmounts();
    Q_EMIT lineChanged(m_line);
}

// Keeping the same form twice is harmless, since only a different one is deleted. The QPointer
// turns null by itself if the row takes its form down with it, and take() then builds a new one.
void LineItemEditFormSpare::keep(LineItemEditForm* form)
{
    if (m_form && m_form != form)
        m_form->deleteLater();
    m_form = form;
}

LineItemEditForm* LineItemEditFormSpare::take(const LineItemFormData& line, LineItemEditForm::Inputs inputs, QWidget* parent)
{
    LineItemEditForm* form = m_form;
    // Let go of before the form is handed out, so that a later keep() can't delete a form in use.
    m_form = nullptr;
    if (!form)
        return new LineItemEditForm(line, std::move(inputs), parent);
    // Comes before reuseFor(), which looks up the tab order in the new parent's window.
    // setParent() leaves the form hidden; placing and showing it is up to the caller.
    form->setParent(parent);
    form->reuseFor(line, std::move(inputs));
    return form;
}
