// The sections of the expense editor's form: the review bar, the company row, the notices, and the
// cards "Beleg", "Beträge", "Zahlung" and the note. Each control is bound to the form model; what a
// section shows depends on the form and on the editor's reveal flags.
#include "expenses/editor_views/ExpenseEditorView.h"

#include "company/ActiveCompany.h"
#include "company/ExpenseCategory.h"
#include "company/views/CompanyContextLine.h"
#include "company/views/CompanyMonogram.h"
#include "company/views/IdentifierHints.h"
#include "expenses/ExpenseAmountFormatter.h"
#include "expenses/ExpenseEditorRules.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/ExpenseNoticeTexts.h"
#include "expenses/views/ExpenseAmountField.h"
#include "expenses/views/ExpenseHintText.h"
#include "expenses/views/ExpenseNoticeCard.h"
#include "expenses/views/ExpenseVATLineFields.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/Supplier.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "partners/views/PartnerFormControls.h"
#include "payments/views/MenuChoiceButton.h"
#include "store/LocalizedStrings.h"
#include "tax/VATRate.h"
#include "ui/ChipFlowLayout.h"
#include "ui/DateShortcut.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernDateRangeFields.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/ModernMenuField.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"
#include "ui/views/TypedInputCheck.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using LocalizedStrings::text;

namespace {

// Below this form width the review bar stacks its title above the buttons.
constexpr int narrowReviewBar = 440;

// Names a widget and returns it with its own type, so it can be created, named and added in one
// expression.
template <typename Widget> Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Gives a condition as one character for the block keys below, where a changed key stands for
// content that has to be built again.
QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

ExpenseHintText* infoHint(const QString& message)
{
    return new ExpenseHintText(message, QStringLiteral("info.circle"), DesignTokens::secondary());
}

// Also called with an empty message, for hints whose text is set later by a refresh function.
ExpenseHintText* warningHint(const QString& message)
{
    return new ExpenseHintText(message, QStringLiteral("exclamationmark.triangle"), DesignTokens::orange());
}

// A row of add-field chips that wrap; none when no title is offered. A chip's field takes the focus
// once `form` shows it.
QWidget* chipRow(QWidget* form, const QStringList& titles, const std::function<void(const QString&)>& add)
{
    // The null result spares an empty row its spacing; callers test it before they add the row.
    if (titles.isEmpty())
        return nullptr;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("chips"));
    new CustomLayout(ChipFlowLayout(8), row);
    for (const QString& title : titles) {
        // The title doubles as the chip's object name and as the argument of the callback, so
        // changing a title here also changes what the receiver is told.
        auto* chip = named(new AddFieldChip(title, row), title);
        // The callback and the title are captured by copy, as both references end with this
        // function. With the row as context, the connection ends when the row is deleted.
        QObject::connect(chip, &QAbstractButton::clicked, row, [add, title] { add(title); });
        chip->setReveals(form, ExpenseEditorView::addedSection(title));
        row->layout()->addWidget(chip);
    }
    return row;
}

// Keeps a picker on the entry carrying the value without reporting it as the user's choice.
void select(QComboBox* picker, const QVariant& value)
{
    // The pickers in these sections listen to activated(), which Qt emits for a user's choice and
    // not for setCurrentIndex(). A value without an entry gives index -1 and leaves the picker
    // without a selection.
    const int index = picker->findData(value);
    if (picker->currentIndex() != index)
        picker->setCurrentIndex(index);
}

QFrame* divider()
{
    return PartnerFormControls::divider();
}

// Identifies a line by its id and by whether it is a VAT line. Rate and amounts are left out on
// purpose: with them in the key, typing would rebuild the very field being typed in.
QString lineKey(const ExpenseVATLineInput& line)
{
    return line.id.toString() + flag(line.isVATLine());
}

} // namespace

// ---- Above the form ------------------------------------------------------------------------------

void ExpenseEditorView::buildReviewHeader(QVBoxLayout* column)
{
    // Shows the position in the review with the buttons to skip or discard. Without a review the
    // key is empty and the block stays without content.
    addBlock(column, QStringLiteral("reviewHeader"),
        [this] {
            const bool narrow = formWidth() < narrowReviewBar;
            // The second of five receipts in a wide form gives "2/5/0". The last part is there
            // because the arrangement changes at the narrow limit, so crossing 440 has to change
            // the key too.
            return m_inputs.review ? QStringLiteral("%1/%2/%3").arg(m_inputs.review->position).arg(m_inputs.review->total).arg(flag(narrow))
                                   : QString();
        },
        [this](QVBoxLayout* block) {
            if (!m_inputs.review)
                return;
            auto* bar = new RoundedBox(10);
            bar->setObjectName(QStringLiteral("reviewBar"));
            bar->setFill(DesignTokens::withOpacity(DesignTokens::orange(), 0.08));
            // The position goes in twice: as the number that selects the plural form, and in the
            // list with the total that fills the two placeholders.
            const QString position = LocalizedStrings::plural(QStringLiteral("expense.review.position %lld %lld"),
                double(m_inputs.review->position), { m_inputs.review->position, m_inputs.review->total });
            auto* titleRow = new QHBoxLayout;
            titleRow->setSpacing(6);
            titleRow->addWidget(new SymbolView(QStringLiteral("tray.full"), { TextStyle::Subheadline }, DesignTokens::primary()));
            titleRow->addWidget(named(new StyledLabel(position, { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary()),
                QStringLiteral("reviewPosition")));
            auto* skip = named(new ModernActionButton(QStringLiteral("Überspringen"), QString(),
                                   ModernActionButton::ActionStyle::Secondary),
                QStringLiteral("skip"));
            connect(skip, &QAbstractButton::clicked, this, &ExpenseEditorView::skipReview);
            auto* discard = named(new ModernActionButton(QStringLiteral("Verwerfen"), QStringLiteral("trash"),
                                      ModernActionButton::ActionStyle::Destructive),
                QStringLiteral("discard"));
            discard->setToolTip(text(QStringLiteral("expense.review.discard.help")));
            connect(discard, &QAbstractButton::clicked, this, &ExpenseEditorView::discardReview);
            // A narrow editor stacks the title above the buttons, which go on to a further row when
            // they do not fit side by side.
            if (formWidth() < narrowReviewBar) {
                // The layout is set on the bar in one of the two branches, since a widget can hold
                // just one layout. The title row and both buttons exist already and are merely
                // placed differently.
                auto* stack = new QVBoxLayout(bar);
                stack->setContentsMargins(12, 12, 12, 12);
                stack->setSpacing(10);
                stack->addLayout(titleRow);
                auto* buttons = new QWidget;
                auto* flow = new CustomLayout(ChipFlowLayout(10), buttons);
                flow->addWidget(skip);
                flow->addWidget(discard);
                stack->addWidget(buttons);
            } else {
                auto* buttons = new QHBoxLayout;
                buttons->setSpacing(10);
                buttons->addWidget(skip);
                buttons->addWidget(discard);
                auto* row = new QHBoxLayout(bar);
                row->setContentsMargins(12, 12, 12, 12);
                row->setSpacing(10);
                row->addLayout(titleRow);
                row->addStretch(1);
                row->addSpacing(8);
                row->addLayout(buttons);
            }
            block->addWidget(bar);
        });
}

// Lets the user assign a new expense to a company. The row has three forms: nothing with fewer
// than two companies, a plain line for a stored expense, and otherwise a menu.
void ExpenseEditorView::buildCompanyRow(QVBoxLayout* column)
{
    addBlock(column, QStringLiteral("companyRow"),
        [this] {
            // The same condition opens the build function below, so an empty key and an empty
            // block go together.
            if (!m_environment.activeCompany || m_environment.activeCompany->companies().size() < 2)
                return QString();
            // Holds what the row shows: the chosen company, whether the expense is stored or
            // locked, and the names, so that renaming a company also renews the menu.
            QStringList parts { companyScope().storedValue(), flag(m_inputs.existingExpense != nullptr),
                flag(m_form->existingExpense() && m_form->existingExpense()->isLocked()) };
            for (const CompanyEntry& entry : m_environment.activeCompany->companies())
                parts << entry.name;
            return parts.join(QLatin1Char('|'));
        },
        [this](QVBoxLayout* block) {
            ActiveCompany* companies = m_environment.activeCompany;
            if (!companies || companies->companies().size() < 2)
                return;
            if (m_inputs.existingExpense) {
                // A stored expense stays in its company: the line only names it.
                block->addWidget(named(new CompanyContextLine(*companies, companyScope()), QStringLiteral("companyLine")));
                return;
            }
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("companyMenu"));
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(4, 0, 4, 0);
            layout->setSpacing(10);
            layout->addWidget(new StyledLabel(text(QStringLiteral("company.expense.label")), { TextStyle::Subheadline },
                DesignTokens::secondary()));
            const QList<CompanyEntry> entries = companies->companies();
            QStringList names;
            for (const CompanyEntry& entry : entries)
                names << entry.name;
            auto* menuButton = named(new MenuChoiceButton(names), QStringLiteral("companyChoice"));
            // The menu is disabled for a locked expense, in keeping with the lock notice further
            // up or down the form.
            menuButton->setEnabled(!(m_form->existingExpense() && m_form->existingExpense()->isLocked()));
            const CompanyScope current = companyScope();
            // Sets the monogram and the menu's selection from the same match. The monogram lands
            // left of the menu because the menu button is added after the loop; if no company
            // matches, neither is set.
            for (qsizetype index = 0; index < entries.size(); ++index) {
                if (entries.at(index).scope == current) {
                    layout->addWidget(new CompanyMonogram(entries.at(index), 20));
                    menuButton->setCurrentIndex(int(index));
                }
            }
            // The list is captured by copy, so the index is read against the same entries the menu
            // was built from, even if the companies have changed in the meantime.
            connect(menuButton, &MenuChoiceButton::chosen, this, [this, entries](int index) {
                // An index outside the list, such as -1 for no choice, is ignored.
                if (index >= 0 && index < entries.size())
                    chooseCompany(entries.at(index).scope);
            });
            layout->addWidget(menuButton);
            layout->addStretch(1);
            block->addWidget(row);
        });
}

// Places two blocks with keys of their own, so a change in the recognition notice does not rebuild
// the e-invoice notices, and the other way round.
void ExpenseEditorView::buildFileNotices(QVBoxLayout* column)
{
    addBlock(column, QStringLiteral("fileNotices"), [this] { return noticesKey(); },
        [this](QVBoxLayout* block) {
            const std::optional<PendingOriginal>& pending = m_form->pendingOriginal();
            // Shown for a pending file whose e-invoice data could not be read. The card gives the
            // reason if there is one and a general sentence if it is empty.
            if (pending && pending->hasUnreadableEInvoiceData)
                block->addWidget(named(new ExpenseNoticeCard(QStringLiteral("exclamationmark.triangle"), DesignTokens::orange(),
                                           text(QStringLiteral("expense.eInvoice.unreadable.title")),
                                           pending->unreadableEInvoiceReason.isEmpty()
                                               ? text(QStringLiteral("expense.eInvoice.unreadable.message"))
                                               : LocalizedStrings::format(QStringLiteral("expense.eInvoice.unreadable.reason %@"),
                                                   { pending->unreadableEInvoiceReason })),
                    QStringLiteral("unreadableEInvoice")));
            // Shares the block with the card above, so noticesKey() has to change for either of
            // them.
            buildEInvoiceCard(block);
        });
    addBlock(
        column, QStringLiteral("recognitionNotice"), [this] { return recognitionKey(); },
        [this](QVBoxLayout* block) { buildRecognitionCard(block); });
}

void ExpenseEditorView::buildLockedNotice(QVBoxLayout* column)
{
    // The key is "1" for a locked expense and "0" otherwise, including when no stored expense
    // exists; the build function tests the same condition.
    addBlock(column, QStringLiteral("lockedNotice"),
        [this] { return flag(m_form->existingExpense() && m_form->existingExpense()->isLocked()); },
        [this](QVBoxLayout* block) {
            if (!m_form->existingExpense() || !m_form->existingExpense()->isLocked())
                return;
            auto* row = new QHBoxLayout;
            row->setSpacing(6);
            row->addWidget(new SymbolView(QStringLiteral("lock.fill"), { TextStyle::Subheadline }, DesignTokens::secondary()));
            auto* notice = named(new StyledLabel(text(QStringLiteral("expense.editor.locked")), { TextStyle::Subheadline },
                                     DesignTokens::secondary()),
                QStringLiteral("lockedText"));
            notice->setWordWrap(true);
            row->addWidget(notice, 1);
            block->addLayout(row);
        });
}

// ---- "Beleg" -------------------------------------------------------------------------------------

void ExpenseEditorView::buildDocumentSection(QVBoxLayout* column)
{
    auto* documentCard = named(PartnerFormControls::card(QStringLiteral("Beleg"), QStringLiteral("doc.text")), QStringLiteral("Beleg"));
    m_cards.append(documentCard);
    column->addWidget(documentCard);
    QVBoxLayout* content = documentCard->contentLayout();

    // The kind is the whole key, because both the selected entry and the hint for an own receipt
    // depend on it.
    addBlock(content, QStringLiteral("kindBlock"),
        [this] { return m_form->documentKind().rawValue(); },
        [this](QVBoxLayout* block) {
            QComboBox* picker = named(PartnerFormControls::menuPicker(), QStringLiteral("documentKind"));
            for (const ExpenseDocumentKind& kind : ExpenseDocumentKind::allCases())
                picker->addItem(kind.localizedName(), kind.rawValue());
            select(picker, m_form->documentKind().rawValue());
            connect(picker, &QComboBox::activated, this, [this, picker](int index) {
                // The entry carries the raw value, not the translated name, so the choice does not
                // depend on the language. A value that is no known kind leaves the form as it is.
                if (const auto kind = ExpenseDocumentKind::fromRawValue(picker->itemData(index).toString()))
                    m_form->setDocumentKind(*kind);
            });
            block->addWidget(PartnerFormControls::menuField(QStringLiteral("Belegart"), QStringLiteral("doc.plaintext"), picker));
            if (m_form->documentKind() == ExpenseDocumentKind::ownReceipt)
                block->addWidget(named(infoHint(text(QStringLiteral("expense.hint.ownReceipt"))), QStringLiteral("ownReceiptHint")));
        });
    buildSupplierField(content);
    // Keyed by the label and not by the kind: two kinds with the same label share the field, and
    // the number being typed is not part of the key.
    addBlock(content, QStringLiteral("numberBlock"),
        [this] { return ExpenseEditorRules::numberLabel(m_form->documentKind()); },
        [this](QVBoxLayout* block) {
            auto* number = named(new ModernTextField(ExpenseEditorRules::numberLabel(m_form->documentKind()),
                                     QStringLiteral("laut Beleg"), QStringLiteral("number")),
                QStringLiteral("supplierInvoiceNumber"));
            // Filled before the signal is connected, so the first text is not reported back to the
            // form as an edit.
            number->setText(m_form->supplierInvoiceNumber());
            connect(number, &ModernTextField::textChanged, m_form, &ExpenseFormModel::setSupplierInvoiceNumber);
            // Writes only a differing text. Setting a line edit's text moves its cursor to the
            // end, so writing back an equal one would disturb somebody typing in the middle of the
            // number.
            onRefresh([this, number] {
                if (number->text() != m_form->supplierInvoiceNumber())
                    number->setText(m_form->supplierInvoiceNumber());
            });
            block->addWidget(number);
        });
    // With a constant key the date rows are built once. Later changes, for instance from an
    // applied draft, arrive through the refresh function below.
    addBlock(content, QStringLiteral("datesBlock"), [] { return QStringLiteral("dates"); },
        [this](QVBoxLayout* block) {
            block->setSpacing(12);
            auto* invoiceDate = new DateBinding(m_form->invoiceDate(), block->parentWidget());
            connect(invoiceDate, &DateBinding::valueChanged, m_form, &ExpenseFormModel::setInvoiceDate);
            auto* receivedDate = new DateBinding(m_form->receivedDate(), block->parentWidget());
            connect(receivedDate, &DateBinding::valueChanged, m_form, &ExpenseFormModel::setReceivedDate);
            const DateShortcuts shortcuts { DateShortcut::today(), DateShortcut::yesterday() };
            block->addWidget(named(new ModernDateRow(QStringLiteral("Belegdatum"), invoiceDate, QStringLiteral("calendar"),
                                       std::nullopt, shortcuts),
                QStringLiteral("invoiceDate")));
            block->addWidget(named(new ModernDateRow(QStringLiteral("Eingangsdatum"), receivedDate,
                                       QStringLiteral("tray.and.arrow.down"), std::nullopt, shortcuts),
                QStringLiteral("receivedDate")));
            // The reverse direction of the two connections above: bindings report the user's dates
            // to the form, and this brings the form's dates back to the rows.
            onRefresh([this, invoiceDate, receivedDate] {
                invoiceDate->setValue(m_form->invoiceDate());
                receivedDate->setValue(m_form->receivedDate());
            });
        });
    buildCategoryField(content);
    buildServiceSection(content);
    // The key and the build function ask the same question, so the section appears and vanishes
    // with showsPrecedingNumber().
    addBlock(content, QStringLiteral("precedingBlock"), [this] { return flag(showsPrecedingNumber()); },
        [this](QVBoxLayout* block) {
            if (!showsPrecedingNumber())
                return;
            auto* field = named(new ModernTextField(QString(), QStringLiteral("Nummer der ursprünglichen Rechnung"),
                                    QStringLiteral("arrow.uturn.backward")),
                QStringLiteral("precedingInvoiceNumber"));
            field->setText(m_form->precedingInvoiceNumber());
            connect(field, &ModernTextField::textChanged, m_form, &ExpenseFormModel::setPrecedingInvoiceNumber);
            onRefresh([this, field] {
                if (field->text() != m_form->precedingInvoiceNumber())
                    field->setText(m_form->precedingInvoiceNumber());
            });
            auto* section = named(new OptionalFieldSection(QStringLiteral("Bezug auf Rechnung"),
                                      QStringLiteral("expense.preceding.caption"), field),
                QStringLiteral("precedingSection"));
            connect(section, &OptionalFieldSection::removeRequested, this, &ExpenseEditorView::removePrecedingNumber);
            block->addWidget(section);
        });
    // The supplier's name is part of the key because it serves as the placeholder, which is set
    // when the field is built.
    addBlock(content, QStringLiteral("sellerNameBlock"),
        [this] { return flag(showsSellerName()) + (m_form->supplier() ? m_form->supplier()->name() : QString()); },
        [this](QVBoxLayout* block) {
            if (!showsSellerName())
                return;
            auto* field = named(new ModernTextField(QString(), QString(), QStringLiteral("character.cursor.ibeam")),
                QStringLiteral("sellerNameField"));
            // Set directly on the inner line edit, because this is a supplier's name and not a
            // text key like the placeholders given to the constructor elsewhere. Without a
            // supplier it is empty.
            field->lineEdit()->setPlaceholderText(m_form->supplier() ? m_form->supplier()->name().trimmed() : QString());
            field->setText(m_form->sellerName());
            connect(field, &ModernTextField::textChanged, m_form, &ExpenseFormModel::setSellerName);
            onRefresh([this, field] {
                if (field->text() != m_form->sellerName())
                    field->setText(m_form->sellerName());
            });
            auto* section = named(new OptionalFieldSection(QStringLiteral("Name laut Beleg"),
                                      QStringLiteral("expense.sellerName.caption"), field),
                QStringLiteral("sellerNameSection"));
            connect(section, &OptionalFieldSection::removeRequested, this, &ExpenseEditorView::removeSellerName);
            block->addWidget(section);
        });
    buildDocumentChips(content);
}

void ExpenseEditorView::buildSupplierField(QVBoxLayout* column)
{
    // The suffix keeps a supplier with an empty name apart from no supplier at all: the first
    // gives "|s", the second an empty key. Otherwise choosing such a supplier would not renew the
    // block.
    addBlock(column, QStringLiteral("supplierBlock"),
        [this] { return m_form->supplier() ? m_form->supplier()->name() + QStringLiteral("|s") : QString(); },
        [this](QVBoxLayout* block) {
            block->setSpacing(8);
            block->addWidget(new StyledLabel(text(QStringLiteral("Lieferant")), { TextStyle::Subheadline }, DesignTokens::secondary()));
            auto* button = named(new QPushButton, QStringLiteral("supplierButton"));
            button->setFlat(true);
            button->setCursor(Qt::PointingHandCursor);
            // The button has no text of its own; its face is a layout with symbol, name and arrow
            // inside it.
            auto* face = new QHBoxLayout(button);
            face->setContentsMargins(12, 10, 12, 10);
            face->setSpacing(8);
            auto* symbol = new SymbolView(QStringLiteral("truck.box"), { TextStyle::Body }, DesignTokens::secondary());
            symbol->setFixedWidth(20);
            face->addWidget(symbol);
            Supplier* supplier = m_form->supplier();
            auto* label = supplier
                ? new StyledLabel(supplier->name().trimmed(), { TextStyle::Body }, DesignTokens::primary())
                : new StyledLabel(text(QStringLiteral("Lieferant wählen")), { TextStyle::Body }, DesignTokens::accent());
            label->setObjectName(QStringLiteral("supplierName"));
            // Lets clicks on the name pass through to the button beneath, which would otherwise
            // react only beside the label.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            face->addWidget(label, 1);
            face->addWidget(new SymbolView(QStringLiteral("chevron.up.chevron.down"), { TextStyle::Caption }, DesignTokens::secondary()));
            // A push button's own size hint goes by its text and icon, which are empty here, so
            // the height comes from the label. The 22 covers the margins of 10 above and below and
            // 2 more: a label 20 high makes a button of at least 42.
            button->setMinimumHeight(label->sizeHint().height() + 22);
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                      .arg(DesignTokens::withOpacity(DesignTokens::secondary(), 0.06).name(QColor::HexArgb),
                                          DesignTokens::border().name(QColor::HexArgb)));
            connect(button, &QPushButton::clicked, this, &ExpenseEditorView::showSupplierPicker);
            block->addWidget(button);
            // With a supplier chosen, a differing name on the receipt is edited in the optional
            // section "Name laut Beleg" instead. Both fields read and write the same seller name
            // of the form.
            if (supplier)
                return;
            // Without a supplier the seller is typed here.
            auto* seller = named(new ModernTextField(QString(), QStringLiteral("expense.sellerName.placeholder"),
                                     QStringLiteral("character.cursor.ibeam")),
                QStringLiteral("sellerName"));
            seller->setText(m_form->sellerName());
            connect(seller, &ModernTextField::textChanged, m_form, &ExpenseFormModel::setSellerName);
            onRefresh([this, seller] {
                if (seller->text() != m_form->sellerName())
                    seller->setText(m_form->sellerName());
            });
            block->addWidget(seller);
        });
}

void ExpenseEditorView::buildCategoryField(QVBoxLayout* column)
{
    // The flag keeps a missing key apart from one that is stored but empty: the first gives "|0",
    // the second "|1".
    addBlock(column, QStringLiteral("categoryBlock"),
        [this] { return m_form->categoryKey().value_or(QString()) + QLatin1Char('|') + flag(m_form->categoryKey().has_value()); },
        [this](QVBoxLayout* block) {
            block->setSpacing(8);
            const std::optional<QString>& key = m_form->categoryKey();
            // Empty both when no key is set and when the key is not a known category; the lines
            // below therefore test the key itself where the two cases differ.
            const std::optional<ExpenseCategory> known = key ? ExpenseCategory::fromRawValue(*key) : std::nullopt;
            QComboBox* picker = named(PartnerFormControls::menuPicker(), QStringLiteral("category"));
            picker->addItem(text(QStringLiteral("Ohne Kategorie")), QString());
            for (const ExpenseCategory& category : ExpenseCategory::allCases())
                picker->addItem(category.localizedName(), category.rawValue());
            // A stored key that is no known category stays selected and visible.
            if (key && !known)
                picker->addItem(*key, *key);
            // Without a key this looks for the empty value, which the entry "Ohne Kategorie"
            // carries, so that entry is selected rather than none.
            select(picker, key.value_or(QString()));
            connect(picker, &QComboBox::activated, this, [this, picker](int index) {
                const QString value = picker->itemData(index).toString();
                // Choosing "Ohne Kategorie" removes the key from the form instead of storing an
                // empty one.
                m_form->setCategoryKey(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
            });
            block->addWidget(PartnerFormControls::menuField(QStringLiteral("Kategorie"),
                known ? known->symbolName() : QStringLiteral("square.grid.2x2"), picker));
            // An unknown category has neither a symbol nor a hint of its own: the field above
            // falls back to a general symbol and the block ends here.
            if (!known)
                return;
            // The hint depends on the company's country as well as the category, and a category
            // may have none.
            if (const std::optional<QString> hint = ExpenseHintTexts::categoryHint(*known, companyCountry()))
                block->addWidget(named(infoHint(*hint), QStringLiteral("categoryHint")));
        });
}

void ExpenseEditorView::buildServiceSection(QVBoxLayout* column)
{
    // Keyed by the mode, since date and period need different fields. The dates themselves are
    // left to the refresh functions, so choosing one does not rebuild the section.
    addBlock(column, QStringLiteral("serviceBlock"),
        [this] { return QString::number(int(m_form->serviceMode())); },
        [this](QVBoxLayout* block) {
            const ExpenseServiceMode mode = m_form->serviceMode();
            if (mode == ExpenseServiceMode::none)
                return;
            auto* content = new QWidget;
            auto* stack = new QVBoxLayout(content);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(10);
            auto* modes = named(new SegmentedPicker({ text(QStringLiteral("Leistungsdatum")), text(QStringLiteral("Leistungszeitraum")) }),
                QStringLiteral("serviceMode"));
            // Segment 1 is the period and segment 0 the date; the handler below uses the same
            // order in the other direction.
            modes->setCurrentIndex(mode == ExpenseServiceMode::period ? 1 : 0);
            // The new mode goes to the form, and the changed key then swaps the fields. The
            // section is not altered from here.
            connect(modes, &SegmentedPicker::segmentChosen, this, [this](int index) {
                m_form->setServiceMode(index == 1 ? ExpenseServiceMode::period : ExpenseServiceMode::date);
            });
            stack->addWidget(modes);
            if (mode == ExpenseServiceMode::period) {
                auto* start = new DateBinding(m_form->servicePeriodStart(), content);
                auto* end = new DateBinding(m_form->servicePeriodEnd(), content);
                connect(start, &DateBinding::valueChanged, m_form, &ExpenseFormModel::setServicePeriodStart);
                connect(end, &DateBinding::valueChanged, m_form, &ExpenseFormModel::setServicePeriodEnd);
                stack->addWidget(named(new ModernDateRangeFields(QStringLiteral("Von"), QStringLiteral("Bis"), start, end,
                                           { DateShortcut::today(), DateShortcut::startOfMonth() },
                                           { DateShortcut::today(), DateShortcut::endOfMonth() }),
                    QStringLiteral("servicePeriod")));
                // Registered within the branch that made the bindings, so the function touches
                // just the widgets that exist in this mode.
                onRefresh([this, start, end] {
                    start->setValue(m_form->servicePeriodStart());
                    end->setValue(m_form->servicePeriodEnd());
                });
            } else {
                auto* date = new DateBinding(m_form->serviceDate(), content);
                connect(date, &DateBinding::valueChanged, m_form, &ExpenseFormModel::setServiceDate);
                stack->addWidget(named(new ModernDateRow(QStringLiteral("Leistungsdatum"), date, QStringLiteral("calendar"),
                                           std::nullopt, { DateShortcut::today() }),
                    QStringLiteral("serviceDate")));
                onRefresh([this, date] { date->setValue(m_form->serviceDate()); });
            }
            auto* section = named(new OptionalFieldSection(QStringLiteral("Leistung"), QString(), content),
                QStringLiteral("serviceSection"));
            connect(section, &OptionalFieldSection::removeRequested, this, &ExpenseEditorView::removeService);
            block->addWidget(section);
        });
}

void ExpenseEditorView::buildDocumentChips(QVBoxLayout* column)
{
    // Used both for the key and for the chips, so the two cannot drift apart. With no service
    // date, the invoice reference showing and a supplier without a differing name, the key reads
    // "Leistungsdatum|Name laut Beleg".
    const auto titles = [this] {
        QStringList offered;
        if (m_form->serviceMode() == ExpenseServiceMode::none)
            offered << QStringLiteral("Leistungsdatum");
        if (!showsPrecedingNumber())
            offered << QStringLiteral("Bezug auf Rechnung");
        // Offered with a supplier only: without one, the seller's name already has its field in
        // the supplier block.
        if (m_form->supplier() && !showsSellerName())
            offered << QStringLiteral("Name laut Beleg");
        return offered;
    };
    addBlock(
        column, QStringLiteral("documentChips"), [titles] { return titles().join(QLatin1Char('|')); },
        [this, titles](QVBoxLayout* block) {
            // chipRow() returns null when no field is left to add, and the block then stays empty.
            if (QWidget* row = chipRow(this, titles(), [this](const QString& title) { addField(title); }))
                block->addWidget(row);
        });
}

// Returns to the mode without service dates. No reveal flag has to be reset here, because the
// section's key and the chip both read the form's mode.
void ExpenseEditorView::removeService()
{
    if (m_form->serviceMode() != ExpenseServiceMode::none)
        m_form->setServiceMode(ExpenseServiceMode::none);
}

// Hides the section and empties its value together, so no number stays behind in the form once its
// field is gone. The flag belongs to the editor and not to the form, hence the refresh() at the
// end.
void ExpenseEditorView::removePrecedingNumber()
{
    m_showPrecedingNumber = false;
    m_form->setPrecedingInvoiceNumber(QString());
    refresh();
}

// Works like removePrecedingNumber(): the flag and the name are both reset before the refresh, so
// the keys are read against the finished state.
void ExpenseEditorView::removeSellerName()
{
    m_showSellerName = false;
    m_form->setSellerName(QString());
    refresh();
}

// ---- "Beträge" -----------------------------------------------------------------------------------

void ExpenseEditorView::buildAmountsSection(QVBoxLayout* column)
{
    auto* amountsCard = named(PartnerFormControls::card(QStringLiteral("Beträge"), QStringLiteral("eurosign.circle")),
        QStringLiteral("Beträge"));
    m_cards.append(amountsCard);
    column->addWidget(amountsCard);
    QVBoxLayout* content = amountsCard->contentLayout();
    buildVATLines(content);
    content->addWidget(divider());
    buildTreatmentBlock(content);
    buildForeignCurrency(content);
}

// Builds one row per tax line with a rate menu, the amount fields and a question for a missing
// rate, then the chip for a further line, the mismatch hint and the totals.
void ExpenseEditorView::buildVATLines(QVBoxLayout* column)
{
    addBlock(column, QStringLiteral("vatLines"),
        [this] {
            // A wide editor with two VAT lines gives "0", then for each line its id followed by
            // "1", joined with bars. Adding or removing a line changes the key, editing an amount
            // does not.
            QStringList keys { flag(width() < compactWidth) };
            for (const ExpenseVATLineInput& line : m_form->vatLines())
                keys << lineKey(line);
            return keys.join(QLatin1Char('|'));
        },
        [this](QVBoxLayout* block) {
            const QList<ExpenseVATLineInput> lines = m_form->vatLines();
            const bool compact = width() < compactWidth;
            for (qsizetype index = 0; index < lines.size(); ++index) {
                // Handlers and refresh functions hold the line's id and look the line up when they
                // run. An index could point to another line after one has been removed; here it
                // merely names the row.
                const QUuid id = lines.at(index).id;
                const bool otherTax = !lines.at(index).isVATLine();
                auto* row = named(new QWidget, QStringLiteral("vatLine%1").arg(index));
                auto* stack = new QVBoxLayout(row);
                stack->setContentsMargins(0, 0, 0, 0);
                stack->setSpacing(8);
                auto* header = new QHBoxLayout;
                header->setSpacing(8);
                auto* rateChip = named(new QToolButton, QStringLiteral("rateChip"));
                rateChip->setPopupMode(QToolButton::InstantPopup);
                rateChip->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: %2; border: none; border-radius: 11px;"
                                                       " padding: 5px 10px; font-weight: 600; }"
                                                       " QToolButton::menu-indicator { image: none; width: 0; }")
                                            .arg(DesignTokens::accent().name(),
                                                DesignTokens::withOpacity(DesignTokens::accent(), 0.1).name(QColor::HexArgb)));
                auto* menu = new QMenu(rateChip);
                MenuPickerBox::applyMenuStyle(menu);
                // The menu lists the offered rates and the lines' own, highest first, when it opens.
                connect(menu, &QMenu::aboutToShow, this, [this, menu, id] {
                    // The entries of the last opening are deleted first, as the list would
                    // otherwise grow with each opening.
                    menu->clear();
                    const QList<ExpenseVATLineInput>& current = m_form->vatLines();
                    // Looked up on opening, because the line's rate may have changed since the row
                    // was built.
                    const auto found = std::find_if(current.cbegin(), current.cend(),
                        [&id](const ExpenseVATLineInput& l) { return l.id == id; });
                    const CompanyCountry country = companyCountry();
                    for (const double rate : m_form->rateChoices()) {
                        QAction* choice = menu->addAction(VATRate::screenLabel(rate, country));
                        choice->setCheckable(true);
                        // Ticks the line's present rate. While the rate is unread no entry is
                        // ticked, even if one equals the number stored in the line.
                        choice->setChecked(found != current.cend() && found->rate == rate && !found->rateUnread);
                        connect(choice, &QAction::triggered, this, [this, rate, id] { m_form->setRate(rate, id); });
                    }
                    menu->addSeparator();
                    // The way to a rate that is not in the list; it passes on the id so that the
                    // answer reaches this line.
                    connect(menu->addAction(text(QStringLiteral("Anderer Satz …"))), &QAction::triggered, this,
                        [this, id] { requestCustomRate(id); });
                });
                rateChip->setMenu(menu);
                header->addWidget(rateChip);
                auto* derived = named(new StyledLabel(text(QStringLiteral("aus Brutto gerechnet")), { TextStyle::Caption },
                                          DesignTokens::secondary()),
                    QStringLiteral("derivedFromGross"));
                header->addWidget(derived);
                header->addStretch(1);
                // With a single line there is no such button, so the last tax line cannot be
                // removed from here.
                if (lines.size() >= 2) {
                    auto* remove = named(new QToolButton, QStringLiteral("removeLine"));
                    remove->setText(QStringLiteral("✕"));
                    remove->setAutoRaise(true);
                    remove->setAccessibleName(text(QStringLiteral("Entfernen")));
                    remove->setToolTip(text(QStringLiteral("Entfernen")));
                    connect(remove, &QToolButton::clicked, this, [this, id] { m_form->removeVATLine(id); });
                    header->addWidget(remove);
                }
                stack->addLayout(header);
                // A receipt's total without a rate read: the line asks for the rate printed on the paper.
                auto* question = named(warningHint(QString()), QStringLiteral("rateQuestion"));
                MissingFieldsBanner::setFieldBox(question, QStringLiteral("Steuersatz"));
                stack->addWidget(question);
                stack->addWidget(new ExpenseVATLineFields(*m_form, id, compact));
                // Brings the parts of the row that depend on the line's values up to date without
                // building it again. The label for another tax is fixed at build time, which works
                // because that property is part of the key.
                onRefresh([this, id, rateChip, derived, question, otherTax] {
                    const QList<ExpenseVATLineInput>& current = m_form->vatLines();
                    const auto found = std::find_if(current.cbegin(), current.cend(),
                        [&id](const ExpenseVATLineInput& l) { return l.id == id; });
                    // The line may have left the form while its row still exists; the row is then
                    // left as it is.
                    if (found == current.cend())
                        return;
                    // An unread rate is shown as a request to choose one, so the number stored in
                    // the line is not taken for a rate read from the receipt.
                    const QString rate = found->rateUnread ? text(QStringLiteral("expense.vatLine.chooseRate"))
                                                           : VATRate::screenLabel(found->rate, companyCountry());
                    rateChip->setText((otherTax ? text(QStringLiteral("Andere Steuer")) : rate) + QStringLiteral("  ▾"));
                    // Shown if net and tax really were worked out from the gross amount: at 19 % a
                    // gross of 119 splits into 100 and 19. At rate 0 there is nothing to split,
                    // and a tax amount entered by hand, an empty line or an unread rate rules the
                    // note out as well.
                    derived->setVisible(found->source == ExpenseVATLineInput::Source::gross && !found->vatOverridden
                        && found->rate != 0 && !found->isAllZero() && !found->rateUnread);
                    question->setVisible(found->rateUnread);
                    // The question is worded only while it is visible; a hidden one keeps its
                    // former text.
                    if (found->rateUnread)
                        question->label()->setText(LocalizedStrings::format(
                            QStringLiteral("expense.vatLine.rateQuestion %@"), { m_form->rateQuestion() }));
                });
                block->addWidget(row);
                // Places dividers between lines and none after the last: two lines get one, a
                // single line gets none.
                if (index + 1 < lines.size())
                    block->addWidget(divider());
            }
            auto* addRow = new QHBoxLayout;
            auto* addLine = named(new AddFieldChip(QStringLiteral("Weiterer Steuersatz")), QStringLiteral("addVATLine"));
            connect(addLine, &QAbstractButton::clicked, m_form, &ExpenseFormModel::addVATLine);
            // The new rate's line is the last one.
            addLine->setReveals(this, [this] { return AddFieldChip::shownChild<ExpenseVATLineFields>(this); });
            addRow->addWidget(addLine);
            addRow->addStretch(1);
            block->addLayout(addRow);
            // Built in any case and shown or hidden on refresh, since whether the tax is plausible
            // changes with the amounts, which are not part of the key.
            auto* mismatch = named(warningHint(companyCountry().localizedText(QStringLiteral("expense.hint.vatMismatch"))), QStringLiteral("vatMismatch"));
            block->addWidget(mismatch);
            onRefresh([this, mismatch] { mismatch->setVisible(m_form->hasImplausibleVAT()); });
            // With one line the totals would merely repeat its figures. The number of lines is
            // settled by the key, so this can be decided at build time.
            if (lines.size() < 2)
                return;
            auto* totals = named(new RoundedBox(8), QStringLiteral("totalsBox"));
            totals->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.05));
            auto* rows = new QVBoxLayout(totals);
            rows->setContentsMargins(12, 12, 12, 12);
            rows->setSpacing(6);
            // Builds one row of the totals box. The amount comes as a function and not as a
            // number, so each refresh asks the form for the present sum.
            const auto totalRow = [this, rows](const QString& title, bool emphasized, std::function<double()> amount) {
                auto* row = new QHBoxLayout;
                row->addWidget(new StyledLabel(companyCountry().localizedText(title),
                    emphasized ? FontSpec(TextStyle::Subheadline, QFont::DemiBold) : FontSpec(TextStyle::Subheadline),
                    emphasized ? DesignTokens::primary() : DesignTokens::secondary()));
                row->addStretch(1);
                // The object name joins "total" and the untranslated title, as in "totalNetto", so
                // it stays the same in other languages.
                auto* value = named(new StyledLabel(QString(),
                                        emphasized ? FontSpec(TextStyle::Body, QFont::Bold, true)
                                                   : FontSpec(TextStyle::Subheadline, std::nullopt, true),
                                        DesignTokens::primary()),
                    QStringLiteral("total") + title);
                row->addWidget(value);
                rows->addLayout(row);
                onRefresh([this, value, amount] { value->setText(figure(value, amount())); });
            };
            totalRow(QStringLiteral("Netto"), false, [this] { return m_form->linesNetTotal(); });
            totalRow(QStringLiteral("Umsatzsteuer"), false, [this] { return m_form->linesInputTax(); });
            // The gross total is the emphasised row, set in a bolder and larger style than the two
            // above it.
            totalRow(QStringLiteral("Brutto"), true, [this] { return m_form->linesGrossTotal(); });
            block->addWidget(totals);
        });
}

// Formats a sum in the expense's currency, or withholds it. The widget is not written to; it tells
// the check which form to look through.
QString ExpenseEditorView::figure(const QWidget* shown, double amount) const
{
    // While a typed amount cannot be read, a sum would be based on something other than what the
    // user sees in the fields, so a placeholder stands in its place.
    if (TypedInputCheck::formHoldsUnreadable(shown))
        return TypedInputCheck::withheldFigure();
    return ExpenseAmountFormatter::format(m_form->currencyCode(), amount);
}

void ExpenseEditorView::buildTreatmentBlock(QVBoxLayout* column)
{
    // A constant key keeps this block in place for as long as the card exists. What varies in it
    // is set by the one refresh function at the end.
    addBlock(column, QStringLiteral("treatmentBlock"), [] { return QStringLiteral("treatment"); },
        [this](QVBoxLayout* block) {
            QComboBox* picker = named(PartnerFormControls::menuPicker(), QStringLiteral("taxTreatment"));
            for (const ExpenseTaxTreatment& treatment : ExpenseTaxTreatment::allCases())
                picker->addItem(treatment.localizedName(), treatment.rawValue());
            // Maps the choice back through the raw value; a value without a matching treatment
            // changes nothing in the form.
            connect(picker, &QComboBox::activated, this, [this, picker](int index) {
                if (const auto treatment = ExpenseTaxTreatment::fromRawValue(picker->itemData(index).toString()))
                    m_form->setTaxTreatment(*treatment);
            });
            block->addWidget(PartnerFormControls::menuField(QStringLiteral("Steuerliche Behandlung"),
                QStringLiteral("building.columns"), picker));
            auto* treatmentHint = named(infoHint(QString()), QStringLiteral("treatmentHint"));
            block->addWidget(treatmentHint);

            auto* inputTax = new QHBoxLayout;
            inputTax->addWidget(new StyledLabel(text(QStringLiteral("Vorsteuer laut Beleg")), { TextStyle::Subheadline },
                DesignTokens::secondary()));
            inputTax->addStretch(1);
            auto* inputTaxAmount = named(new StyledLabel(QString(), { TextStyle::Subheadline, QFont::DemiBold, true },
                                             DesignTokens::primary()),
                QStringLiteral("inputTax"));
            inputTax->addWidget(inputTaxAmount);
            block->addLayout(inputTax);
            auto* smallBusiness = named(infoHint(text(QStringLiteral("expense.hint.smallBusiness"))), QStringLiteral("smallBusinessHint"));
            block->addWidget(smallBusiness);
            auto* flatRate = named(new ModernToggle(QStringLiteral("expense.inputTaxFlatRate.title"),
                                       QStringLiteral("expense.inputTaxFlatRate.subtitle"), QStringLiteral("leaf"),
                                       m_form->inputTaxFlatRate()),
                QStringLiteral("inputTaxFlatRate"));
            connect(flatRate, &ModernToggle::isOnChanged, m_form, &ExpenseFormModel::setInputTaxFlatRate);
            block->addWidget(flatRate);
            // Also gives the picker its selection and the hint and amount their text, which are
            // left open when the widgets are created.
            onRefresh([this, picker, treatmentHint, inputTaxAmount, smallBusiness, flatRate] {
                select(picker, m_form->taxTreatment().rawValue());
                const bool ownReceipt = m_form->documentKind() == ExpenseDocumentKind::ownReceipt;
                const bool standard = m_form->taxTreatment() == ExpenseTaxTreatment::standard;
                // An own receipt gets no tax hint. Otherwise the hint depends on the treatment and
                // on whether the own company is a small business, and it can be absent.
                const std::optional<QString> hint = ownReceipt
                    ? std::nullopt
                    : ExpenseHintTexts::taxHint(m_form->taxTreatment(), m_form->ownSmallBusiness());
                // The text is set even when there is no hint, so a hidden label does not keep an
                // outdated sentence.
                treatmentHint->label()->setText(hint.value_or(QString()));
                treatmentHint->setVisible(hint.has_value());
                // Goes through figure() like the totals, so it too is withheld while an amount
                // cannot be read.
                inputTaxAmount->setText(figure(inputTaxAmount, m_form->deductibleInputTax()));
                // Needs input tax on the lines and the standard treatment, so a small business
                // sees this hint when the receipt does show tax.
                smallBusiness->setVisible(m_form->ownSmallBusiness() && m_form->linesInputTax() != 0 && standard);
                // The toggle and the hint above rule each other out: one needs a small business,
                // the other needs none. The toggle also requires that the form offers the flat
                // rate, the standard treatment and a receipt that is not an own one.
                flatRate->setVisible(m_form->offersInputTaxFlatRate() && !m_form->ownSmallBusiness() && standard && !ownReceipt);
                flatRate->setOn(m_form->inputTaxFlatRate());
            });
        });
}

// Shows either a chip that adds the foreign currency or the section with the currency, the amount
// in the base currency and a reminder while that amount is missing.
void ExpenseEditorView::buildForeignCurrency(QVBoxLayout* column)
{
    addBlock(column, QStringLiteral("foreignCurrencyBlock"),
        [this] {
            // The choices are part of the key because they depend on the expense's currency as
            // well as the base currency. The base code stands on its own too, since it appears in
            // the labels.
            return flag(showsForeignCurrency()) + m_form->baseCurrencyCode()
                + ExpenseEditorRules::currencyChoices(m_form->baseCurrencyCode(), m_form->currencyCode()).join(QLatin1Char(','));
        },
        [this](QVBoxLayout* block) {
            if (!showsForeignCurrency()) {
                if (QWidget* row = chipRow(
                        this, { QStringLiteral("Fremdwährung") }, [this](const QString& title) { addField(title); }))
                    block->addWidget(row);
                // Ends the block after the chip; what follows is built for the opened section.
                return;
            }
            auto* content = new QWidget;
            auto* stack = new QVBoxLayout(content);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(10);
            QComboBox* picker = named(PartnerFormControls::menuPicker(), QStringLiteral("currency"));
            const QString language = LocalizedStrings::interfaceLanguage();
            for (const QString& code : ExpenseEditorRules::currencyChoices(m_form->baseCurrencyCode(), m_form->currencyCode()))
                picker->addItem(ExpenseEditorRules::currencyChoiceTitle(code, language), code);
            connect(picker, &QComboBox::activated, this,
                [this, picker](int index) { m_form->setCurrencyCode(picker->itemData(index).toString()); });
            stack->addWidget(PartnerFormControls::menuField(QStringLiteral("Währung des Belegs"),
                QStringLiteral("coloncurrencysign.circle"), picker));
            const QString base = m_form->baseCurrencyCode();
            // The field deals in plain numbers and the form in an optional amount, so 0 stands for
            // "not entered" in both directions: no amount is shown as 0, and 0 typed becomes no
            // amount.
            auto* baseAmount = named(new ExpenseAmountField(m_form->grossInBaseCurrency().value_or(0), base,
                                         { LocalizedStrings::format(QStringLiteral("Betrag in %@ laut Kontoauszug"), { base }) },
                                         [this](double amount) {
                                             const std::optional<double> value
                                                 = amount == 0 ? std::nullopt : std::optional<double>(amount);
                                             // Writes only a real change. A report of the amount
                                             // the form already holds, such as 0 while none is
                                             // set, leaves the form alone.
                                             if (value != m_form->grossInBaseCurrency())
                                                 m_form->setGrossInBaseCurrency(value);
                                         }),
                QStringLiteral("grossInBaseCurrency"));
            stack->addWidget(baseAmount);
            auto* unconverted = named(warningHint(LocalizedStrings::format(QStringLiteral("expense.hint.unconverted %@"), { base })),
                QStringLiteral("unconverted"));
            stack->addWidget(unconverted);
            onRefresh([this, picker, baseAmount, unconverted] {
                // The currency code is trimmed and put in capitals for the lookup, so " usd "
                // finds the entry "USD". The form's own text is not altered by this.
                select(picker, m_form->currencyCode().trimmed().toUpper());
                // The converted amount is asked for if the currency differs from the base and the
                // lines do not add up to zero, since there is nothing to convert otherwise.
                const bool asked = m_form->isForeignCurrency() && !ExpenseFormModel::hasZeroTotal(m_form->vatLines());
                baseAmount->setVisible(asked);
                baseAmount->setValue(m_form->grossInBaseCurrency().value_or(0));
                // Warns for as long as an amount is asked for and none has been entered; entering
                // one hides the warning on the next refresh.
                unconverted->setVisible(asked && !m_form->grossInBaseCurrency());
            });
            auto* section = named(new OptionalFieldSection(QStringLiteral("Fremdwährung"),
                                      QStringLiteral("expense.foreignCurrency.caption"), content),
                QStringLiteral("foreignCurrencySection"));
            connect(section, &OptionalFieldSection::removeRequested, this, &ExpenseEditorView::removeForeignCurrency);
            block->addWidget(section);
        });
}

// Goes back to the base currency and drops the converted amount along with it, which would
// otherwise stay in the form without a field. The refresh comes last, when the form and the flag
// agree.
void ExpenseEditorView::removeForeignCurrency()
{
    m_form->setCurrencyCode(m_form->baseCurrencyCode());
    m_form->setGrossInBaseCurrency(std::nullopt);
    m_showForeignCurrency = false;
    refresh();
}

// ---- "Zahlung" and the note ----------------------------------------------------------------------

void ExpenseEditorView::buildPaymentSection(QVBoxLayout* column)
{
    auto* paymentCard = named(PartnerFormControls::card(QStringLiteral("Zahlung"), QStringLiteral("creditcard")),
        QStringLiteral("Zahlung"));
    m_cards.append(paymentCard);
    column->addWidget(paymentCard);
    QVBoxLayout* content = paymentCard->contentLayout();

    // Built once. The method is left out of the key because the refresh function moves the
    // selection on the existing picker.
    addBlock(content, QStringLiteral("paymentMethodBlock"), [] { return QStringLiteral("method"); },
        [this](QVBoxLayout* block) {
            QComboBox* picker = named(PartnerFormControls::menuPicker(), QStringLiteral("paymentMethod"));
            picker->addItem(text(QStringLiteral("Keine Angabe")), QString());
            for (const ExpensePaymentMethod& method : ExpensePaymentMethod::allCases())
                picker->addItem(method.localizedName(), method.rawValue());
            // Here the result is passed on without a test, since having no payment method is a
            // valid state of the form.
            connect(picker, &QComboBox::activated, this, [this, picker](int index) {
                m_form->setPaymentMethod(ExpensePaymentMethod::fromRawValue(picker->itemData(index).toString()));
            });
            block->addWidget(PartnerFormControls::menuField(QStringLiteral("Zahlungsart"), QStringLiteral("creditcard"), picker));
            onRefresh([this, picker] {
                select(picker, m_form->paymentMethod() ? m_form->paymentMethod()->rawValue() : QString());
            });
        });
    // For a credit note the money comes back, so the toggle speaks of a refund. It is a function
    // because the kind can change after this section was built.
    const auto paidTitle = [this] {
        return m_form->documentKind() == ExpenseDocumentKind::creditNote ? QStringLiteral("Erstattet") : QStringLiteral("Bezahlt");
    };
    // The note depends on the present time as well as on the form, so it is worked out when asked
    // for and not stored.
    const auto note = [this] {
        return ExpenseEditorRules::paymentNote(m_form->isPaid(), m_form->paidDate(), m_form->paymentMethod(), Date::now());
    };
    // The title and the note are handed to the toggle's constructor, so both have to be in the
    // key: a new payment date that changes the note brings a new toggle. The paid state is set on
    // refresh.
    addBlock(content, QStringLiteral("paidBlock"),
        [paidTitle, note] { return paidTitle() + QLatin1Char('|') + note().value_or(QString()); },
        [this, paidTitle, note](QVBoxLayout* block) {
            auto* paid = named(new ModernToggle(paidTitle(), note().value_or(QString()), QStringLiteral("checkmark.circle"),
                                   m_form->isPaid()),
                QStringLiteral("isPaid"));
            connect(paid, &ModernToggle::isOnChanged, m_form, &ExpenseFormModel::setIsPaid);
            onRefresh([this, paid] { paid->setOn(m_form->isPaid()); });
            block->addWidget(paid);
        });
    // The two flags are "paid" and "direct debit": "11" labels the date "Abbuchung am", "10"
    // labels it "Bezahlt am". With a leading 0 the block is empty whatever the method.
    addBlock(content, QStringLiteral("paidDateBlock"),
        [this] { return flag(m_form->isPaid()) + flag(m_form->paymentMethod() == ExpensePaymentMethod::directDebit); },
        [this](QVBoxLayout* block) {
            if (!m_form->isPaid())
                return;
            // Made after the early return, so there is a binding for the payment date only while
            // the expense counts as paid.
            auto* date = new DateBinding(m_form->paidDate(), block->parentWidget());
            connect(date, &DateBinding::valueChanged, m_form, &ExpenseFormModel::setPaidDate);
            const bool debit = m_form->paymentMethod() == ExpensePaymentMethod::directDebit;
            block->addWidget(named(new ModernDateRow(debit ? QStringLiteral("Abbuchung am") : QStringLiteral("Bezahlt am"), date,
                                       QStringLiteral("calendar"), std::nullopt,
                                       { DateShortcut::today(), DateShortcut::yesterday() }),
                QStringLiteral("paidDate")));
            onRefresh([this, date] { date->setValue(m_form->paidDate()); });
        });
    // The invoice date is in the key because the shortcuts below count from it; without it they
    // would go on offering dates based on the former one. The due date itself is left to the
    // refresh.
    addBlock(content, QStringLiteral("dueDateBlock"),
        [this] { return flag(m_form->hasDueDate()) + QString::number(m_form->invoiceDate().secondsSinceReference()); },
        [this](QVBoxLayout* block) {
            if (!m_form->hasDueDate())
                return;
            auto* date = new DateBinding(m_form->dueDate(), block->parentWidget());
            connect(date, &DateBinding::valueChanged, m_form, &ExpenseFormModel::setDueDate);
            const Date from = m_form->invoiceDate();
            // Offers due dates 14 and 30 days after the invoice date and not after today: an
            // invoice of 1 March gets 15 March and 31 March.
            auto* row = named(new ModernDateRow(QStringLiteral("Fällig am"), date, QStringLiteral("calendar.badge.clock"),
                                  std::nullopt, { DateShortcut::daysAfter(14, from), DateShortcut::daysAfter(30, from) }),
                QStringLiteral("dueDate"));
            onRefresh([this, date] { date->setValue(m_form->dueDate()); });
            auto* section = named(new OptionalFieldSection(QStringLiteral("Fälligkeit"), QString(), row),
                QStringLiteral("dueDateSection"));
            // The due date has no reveal flag of the editor; whether it shows is a property of the
            // form, so the form is all that has to change.
            connect(section, &OptionalFieldSection::removeRequested, this, [this] { m_form->setHasDueDate(false); });
            block->addWidget(section);
        });
    // Depends on nothing but whether the section is shown; the three values reach their fields
    // through refresh functions.
    addBlock(content, QStringLiteral("bankBlock"), [this] { return flag(showsBankDetails()); },
        [this](QVBoxLayout* block) {
            if (!showsBankDetails())
                return;
            auto* fields = new QWidget;
            auto* stack = new QVBoxLayout(fields);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(10);
            // Builds one field from a pair of member functions, so reading, writing and refreshing
            // are written once for all three. The last argument names the identifier check that
            // belongs to the field; it is left out where there is none.
            const auto textField = [this, stack](const QString& label, const QString& placeholder, const QString& icon,
                                       const QString& (ExpenseFormModel::*read)() const,
                                       void (ExpenseFormModel::*write)(const QString&), bool plain,
                                       const QString& checkedAs = QString()) {
                auto* field = named(new ModernTextField(label, placeholder, icon), label);
                // Switches off word suggestions and automatic capitals, which would get in the way
                // of account identifiers.
                if (plain)
                    field->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
                // Set before the connection for the same reason as in the number field: the first
                // text is no edit.
                field->setText((m_form->*read)());
                connect(field, &ModernTextField::textChanged, m_form, write);
                // The supplier's account goes through the checks every form shares.
                const QList<IdentifierChecks::Field> checks = m_form->identifierFields();
                // Finds the check by its name. The name is captured by reference here because the
                // search ends at once, and by copy in the refresh function, which outlives this
                // call.
                const auto check = std::find_if(checks.cbegin(), checks.cend(),
                    [&checkedAs](const IdentifierChecks::Field& checked) { return checked.name == checkedAs; });
                if (check != checks.cend())
                    IdentifierHints::prepare(field, check->kind);
                // Does two jobs: it takes over a value changed elsewhere, without touching an
                // equal text, and it renews the hint below the field.
                onRefresh([this, field, read, checkedAs] {
                    if (field->text() != (m_form->*read)())
                        field->setText((m_form->*read)());
                    // The checks are fetched from the form again on each run, so the hint speaks
                    // of the value held now and not of the one at build time.
                    for (const IdentifierChecks::Field& checked : m_form->identifierFields()) {
                        if (checked.name == checkedAs)
                            IdentifierHints::show(field, checked);
                    }
                });
                stack->addWidget(field);
            };
            textField(QStringLiteral("IBAN"), QStringLiteral("DE89 3704 0044 0532 0130 00"), QStringLiteral("creditcard"),
                &ExpenseFormModel::supplierIBAN, &ExpenseFormModel::setSupplierIBAN, true, QStringLiteral("supplierIBAN"));
            textField(QStringLiteral("BIC"), QStringLiteral("COBADEFFXXX"), QStringLiteral("building.columns"),
                &ExpenseFormModel::supplierBIC, &ExpenseFormModel::setSupplierBIC, true, QStringLiteral("supplierBIC"));
            // A payment reference is free text, so it keeps the normal input hints and names no
            // check.
            textField(QStringLiteral("Verwendungszweck"), QStringLiteral("laut Beleg"), QStringLiteral("text.alignleft"),
                &ExpenseFormModel::paymentReference, &ExpenseFormModel::setPaymentReference, false);
            auto* section = named(new OptionalFieldSection(QStringLiteral("Bankverbindung"),
                                      QStringLiteral("expense.bank.caption"), fields),
                QStringLiteral("bankSection"));
            connect(section, &OptionalFieldSection::removeRequested, this, &ExpenseEditorView::removeBankDetails);
            block->addWidget(section);
        });
    // Serves as key and as content, like the list of chips in the document card. With neither
    // field shown the key reads "Fälligkeit|Bankverbindung", with both shown it is empty.
    const auto titles = [this] {
        QStringList offered;
        if (!m_form->hasDueDate())
            offered << QStringLiteral("Fälligkeit");
        if (!showsBankDetails())
            offered << QStringLiteral("Bankverbindung");
        return offered;
    };
    addBlock(
        content, QStringLiteral("paymentChips"), [titles] { return titles().join(QLatin1Char('|')); },
        [this, titles](QVBoxLayout* block) {
            // The title goes back to addField() as it stands, so both chip rows share one handler.
            if (QWidget* row = chipRow(this, titles(), [this](const QString& title) { addField(title); }))
                block->addWidget(row);
        });
}

// Empties all three values of the section before hiding it, so no account detail remains in the
// form without a field that shows it.
void ExpenseEditorView::removeBankDetails()
{
    m_form->setSupplierIBAN(QString());
    m_form->setSupplierBIC(QString());
    m_form->setPaymentReference(QString());
    m_showBankDetails = false;
    refresh();
}

// Builds the note's card inside its block, unlike the other cards, which stand outside theirs. The
// card itself is therefore replaced when the kind of document turns into an own receipt or back.
void ExpenseEditorView::buildNotesSection(QVBoxLayout* column)
{
    addBlock(column, QStringLiteral("notesBlock"),
        [this] { return flag(m_form->documentKind() == ExpenseDocumentKind::ownReceipt); },
        [this](QVBoxLayout* block) {
            const bool ownReceipt = m_form->documentKind() == ExpenseDocumentKind::ownReceipt;
            // An own receipt asks for a reason, marked with an asterisk. The title is also the
            // card's object name, on which the removal below relies.
            const QString titleKey = ownReceipt ? QStringLiteral("Begründung *") : QStringLiteral("Notiz");
            auto* notesCard = named(PartnerFormControls::card(titleKey, QStringLiteral("note.text")), titleKey);
            // Set here because this card can be created long after the others, when the editor
            // already has its width.
            notesCard->setCompact(width() < compactWidth);
            // Takes the former card out of the list before the new one goes in, so the list does
            // not keep a pointer to a replaced card. Both names are tested because a change of
            // kind swaps one for the other. The former card must still exist at this point, as its
            // name is read.
            m_cards.removeIf([](CardContainer* c) { return c->objectName() == QLatin1String("Notiz")
                                                         || c->objectName() == QLatin1String("Begründung *"); });
            m_cards.append(notesCard);
            auto* notes = named(new ModernTextArea(QString(),
                                    ownReceipt ? QStringLiteral("expense.notes.ownReceipt.placeholder")
                                               : QStringLiteral("expense.notes.placeholder")),
                QStringLiteral("notes"));
            // The text comes from the form, so what was typed survives the change from note to
            // reason. It is set before the connection and thus not reported back.
            notes->setText(m_form->notes());
            connect(notes, &ModernTextArea::textChanged, m_form, &ExpenseFormModel::setNotes);
            // An equal text is not set again, which leaves the cursor in place while somebody
            // types.
            onRefresh([this, notes] {
                if (notes->text() != m_form->notes())
                    notes->setText(m_form->notes());
            });
            notesCard->contentLayout()->addWidget(notes);
            block->addWidget(notesCard);
        });
}
