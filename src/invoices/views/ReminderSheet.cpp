// The reminder sheet.
#include "invoices/views/ReminderSheet.h"

#include "ui/views/FieldNotation.h"
#include "invoices/ReminderLetter.h"
#include "invoices/views/InvoiceActionsPanels.h"

#include "format/AmountInput.h"
#include "format/DateFormatting.h"
#include "model/Invoice.h"
#include "model/Reminder.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "ui/DateShortcut.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ModernDateField.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernStepper.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/SelectionBinding.h"
#include "ui/views/SheetColumn.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"
#include "ui/views/TypedInputCheck.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Gathers the choices for a payment reminder in m_state and creates the letter from them. Input
// handlers write into m_state and then call showState(), which renews the derived texts and
// visibility, or just reportChanges(). refresh() goes the other way and pushes m_state into the
// inputs; m_updating is set meanwhile so that guarded handlers ignore the echo. createAndClose()
// leaves either m_created or m_pendingError behind before it accepts the sheet.
StyledLabel* reminderCaption(QWidget* parent = nullptr)
{
    auto* label = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary(), parent);
    label->setWordWrap(true);
    label->setMinimumSize(1, 1);
    return label;
}

} // namespace

// The state is prepared in the initialiser list because the title and both cards read it while
// they are built. The inputs are filled by refresh() only after all of them exist.
ReminderSheet::ReminderSheet(
    Invoice& invoice, ObjectContext& context, CompanyProfile* company, const Date& today, QWidget* parent)
    : EditorSheet(parent)
    , m_invoice(invoice)
    , m_context(context)
    , m_company(company)
    , m_today(today)
    , m_state(ReminderSheetState::prepared(invoice, company, today))
{
    setMinimumSize(minimumSheetSize);
    resize(540, 720);
    setWindowTitle(m_state.title(invoice));
    // The interest follows the rate box: while it holds no number, no interest is shown.
    TypedInputCheck::onMarksChanged(this, [this] {
        // Marks can be reported while the sheet is still being built. Of the widgets showState()
        // writes to, m_interestRow is the last to be created, so once it is set the others are
        // there too.
        if (m_interestRow)
            showState();
    });

    QVBoxLayout* column = SheetColumn::scrolling(this);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, 8, 0, 0);
    header->setSpacing(8);
    m_headerSymbol = new SymbolView(QStringLiteral("bell.fill"), { TextStyle::LargeTitle }, DesignTokens::blue());
    header->addWidget(m_headerSymbol, 0, Qt::AlignHCenter);
    m_title = new StyledLabel(QString(), { TextStyle::Title3, QFont::DemiBold }, DesignTokens::primary());
    header->addWidget(m_title, 0, Qt::AlignHCenter);
    header->addWidget(new StyledLabel(text("für Rechnung") + QLatin1Char(' ') + invoice.invoiceNumber(),
                          { TextStyle::Subheadline }, DesignTokens::secondary()),
        0, Qt::AlignHCenter);
    column->addLayout(header);
    column->addWidget(buildKindCard());
    column->addWidget(buildDetailsCard());

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new ModernActionButton(
        QStringLiteral("Abbrechen"), QStringLiteral("xmark"), ModernActionButton::ActionStyle::Secondary);
    m_create = new ModernActionButton(QStringLiteral("Erstellen & exportieren"),
        QStringLiteral("exclamationmark.bubble.fill"), ModernActionButton::ActionStyle::Primary);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_create, 1);
    column->addStretch(1);
    // The buttons stand below what scrolls, in view at any height of the sheet.
    SheetColumn::pinBelow(this, buttons);
    connect(m_cancel, &QAbstractButton::clicked, this, &ReminderSheet::requestCancel);
    connect(m_create, &QAbstractButton::clicked, this, &ReminderSheet::createAndClose);

    refresh();
    // A copy of the state the sheet opened with, taken before the user can change anything.
    m_openedWith = m_state;
    // At a larger text size the two kinds side by side need more than the usual width.
    resize(std::max(width(), SheetColumn::neededWidth(this)), height());
}

// Both option cards share one binding, false for the friendly reminder and true for the formal
// one, so choosing one card releases the other.
QWidget* ReminderSheet::buildKindCard()
{
    auto* card = new CardContainer(QStringLiteral("Art"), QStringLiteral("list.bullet"));
    m_kind = new SelectionBinding(m_state.isMahnung, this);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_reminderOption = new ModernOptionCard(QStringLiteral("Zahlungserinnerung"), QStringLiteral("Freundliche Erinnerung"),
        QStringLiteral("bell"), false, m_kind);
    // The number in the label is worked out once, when the card is built; later refreshes do not
    // renew it.
    m_mahnungOption = new ModernOptionCard(
        LocalizedStrings::format(QStringLiteral("%lld. Mahnung"), { ReminderSheetState::nextDunningNumber(m_invoice) }),
        QStringLiteral("Formelle Mahnung"), QStringLiteral("exclamationmark.triangle"), true, m_kind);
    row->addWidget(m_reminderOption, 1);
    row->addWidget(m_mahnungOption, 1);
    card->contentLayout()->addLayout(row);
    // refresh() sets this binding too. Without the check on m_updating, that echo would be taken
    // for a choice by the user and run chooseKind() again from inside refresh().
    connect(m_kind, &SelectionBinding::valueChanged, this, [this](const QVariant& value) {
        if (!m_updating)
            chooseKind(value.toBool());
    });
    return card;
}

// Creates every row whether or not it applies to this invoice. Rows with an empty text here are
// filled by showState(), which also hides those that do not apply, so no row has to be added or
// removed later.
QWidget* ReminderSheet::buildDetailsCard()
{
    auto* card = new CardContainer(QStringLiteral("Details"), QStringLiteral("doc.text"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(10);
    m_openRow = new ModernInfoRow(QStringLiteral("Offener Betrag"), QString(), true);
    m_paidRow = new ModernInfoRow(QStringLiteral("Bereits gezahlt"), QString(), true);
    m_overdueRow = new ModernInfoRow(QStringLiteral("Überfällig seit"), QString());
    column->addWidget(m_openRow);
    column->addWidget(m_paidRow);
    column->addWidget(new ModernInfoRow(
        QStringLiteral("Fällig seit"), DateFormatting::germanDate(m_invoice.dueDate())));
    column->addWidget(m_overdueRow);
    column->addWidget(InvoiceActionsPanels::dividerLine());

    m_fee = new ModernCurrencyField(ReminderSheetState::feeLabelKey(m_company), m_state.fee, {});
    column->addWidget(m_fee);
    connect(m_fee, &ModernCurrencyField::valueChanged, this, [this](std::optional<double> value) {
        // An emptied field keeps the last fee.
        if (value && !m_updating) {
            m_state.fee = *value;
            reportChanges();
        }
    });

    m_dutchHint = reminderCaption();
    m_dutchHint->setText(text("reminder.nl.fourteenDayHint"));
    m_dutchCosts = reminderCaption();
    column->addWidget(m_dutchHint);
    column->addWidget(m_dutchCosts);

    auto* rateRow = new QHBoxLayout;
    rateRow->setSpacing(8);
    rateRow->addWidget(new StyledLabel(text("Verzugszinsen (% p.a.)"), { TextStyle::Subheadline }, DesignTokens::primary()));
    rateRow->addStretch(1);
    m_rate = new QLineEdit;
    m_rate->setAlignment(Qt::AlignRight);
    m_rate->setFixedWidth(60 + 16);
    // A rounded box like the sheet's other inputs rather than the style's plain white field.
    FieldFrame::styleLineEdit(m_rate, 4, 8);
    // Its figure in the type of the fee's figure above it, not in the style's larger default.
    AppScaledFontModifier::apply(m_rate, { TextStyle::Subheadline, std::nullopt, true });
    m_rate->setAccessibleName(text("Verzugszinsen (% p.a.)"));
    rateRow->addWidget(m_rate);
    rateRow->addWidget(new StyledLabel(QStringLiteral("%"), { TextStyle::Subheadline }, DesignTokens::secondary()));
    column->addLayout(rateRow);
    // A refused rate ("5,5,5", "-2", "150") leaves the rate held before the user began to type, and
    // the interest it would give is withheld while the box holds it.
    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Set on the first keystroke only and kept until refresh() finds a readable rate. With 5
        // held, typing "150" gives 1, then 15, and then falls back to 5; without this copy the
        // half-typed 15 would remain as the rate.
        if (!m_rateBeforeTyping)
            m_rateBeforeTyping = m_state.ratePercent;
        const AmountInput::Reading reading = AmountInput::read(typed, AmountInput::percentLimits(), fieldNotation());
        // A box that is readable but holds no number counts as 0, which hides the interest rows.
        m_state.ratePercent = reading.isReadable() ? reading.number.value_or(0.0) : *m_rateBeforeTyping;
        showState();
    });
    // Leaving the box or pressing Return ends the typing: refresh() rewrites a readable rate in
    // the usual notation and drops the remembered one.
    connect(m_rate, &QLineEdit::editingFinished, this, [this] { refresh(); });
    QWidget* rateHint = TypedInputCheck::hintLabel(TypedInputCheck::Expected::percent);
    column->addWidget(rateHint);
    TypedInputCheck::watch(m_rate, TypedInputCheck::Expected::percent, AmountInput::percentLimits(), rateHint);
    TypedInputCheck::setBoxName(m_rate, text("Verzugszinsen (% p.a.)"));

    m_luxembourgCaption = reminderCaption();
    m_luxembourgCaption->setText(text("reminder.interest.luxembourgInvoicedLate"));
    column->addWidget(m_luxembourgCaption);

    // Start date, caption and amount sit in one widget so that showState() can hide them, or keep
    // their room, together.
    m_interestBlock = new QWidget;
    auto* interest = new QVBoxLayout(m_interestBlock);
    interest->setContentsMargins(0, 0, 0, 0);
    interest->setSpacing(5);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(new StyledLabel(text("Zinsen ab"), { TextStyle::Subheadline }, DesignTokens::primary()));
    startRow->addStretch(1);
    m_interestStart = new DateBinding(m_state.interestStart(m_invoice, m_company, m_today), this);
    ModernDateField::Options dateOptions;
    dateOptions.compact = true;
    dateOptions.partner = m_today;
    dateOptions.shortcuts = DateShortcuts { DateShortcut::today() };
    dateOptions.accessibilityTitle = text("Zinsen ab");
    startRow->addWidget(new ModernDateField(m_interestStart, dateOptions));
    interest->addLayout(startRow);
    m_interestCaption = reminderCaption();
    interest->addWidget(m_interestCaption);
    m_interestRow = new ModernInfoRow(QStringLiteral("Verzugszinsen"), QString(), true);
    interest->addWidget(m_interestRow);
    column->addWidget(m_interestBlock);
    connect(m_interestStart, &DateBinding::valueChanged, this, [this](const Date& value) {
        // showState() writes the worked-out start date into this binding. Without the check that
        // date would be stored as an override, as if the user had picked it, and would no longer
        // follow the other choices.
        if (m_updating)
            return;
        m_state.interestStartOverride = value;
        showState();
    });

    // The same bounds limit the stepper and are defined with the state, so the two cannot drift
    // apart.
    m_deadline = new ModernStepper(QStringLiteral("Neues Zahlungsziel"), m_state.paymentDays,
        ReminderSheetState::minimumPaymentDays, ReminderSheetState::maximumPaymentDays, text("Tage"));
    column->addWidget(m_deadline);
    connect(m_deadline, &ModernStepper::valueChanged, this, [this](int days) {
        // Skips the echo when refresh() sets the stepper; refresh() calls showState() itself at
        // its end.
        if (m_updating)
            return;
        m_state.paymentDays = days;
        showState();
    });
    column->addWidget(InvoiceActionsPanels::dividerLine());
    m_notes = new ModernTextField(QStringLiteral("Anmerkung (optional)"), QStringLiteral("z. B. bei Rückfragen …"));
    column->addWidget(m_notes);
    // Needs no check on m_updating: refresh() writes the text held in m_state.notes, so an echo
    // stores what is already there.
    connect(m_notes, &ModernTextField::textChanged, this, [this](const QString& typed) {
        m_state.notes = typed;
        reportChanges();
    });
    return card;
}

// Ends in refresh() and not just showState(), so that whatever choose() changes in the fee, the
// rate or the payment term also reaches the inputs.
void ReminderSheet::chooseKind(bool mahnung)
{
    m_state.choose(mahnung, m_invoice, m_company, m_today);
    refresh();
}

// Copies m_state into the inputs and then renews everything derived from it. It may run at any
// time after the cards are built, also while the rate box holds a refused text.
void ReminderSheet::refresh()
{
    m_updating = true;
    m_kind->setValue(m_state.isMahnung);
    m_fee->setValue(m_state.fee);
    // A refused rate stays as typed until the user mends it.
    if (AmountInput::read(m_rate->text(), AmountInput::percentLimits(), fieldNotation()).isReadable()) {
        // Ends the current typing, so the next edit remembers the rate held at that time.
        // setText() does not raise textEdited, which is why the rate handler needs no check on
        // m_updating.
        m_rateBeforeTyping.reset();
        m_rate->setText(AmountInput::amountText(m_state.ratePercent, fieldNotation()));
    }
    m_deadline->setValue(m_state.paymentDays);
    // Setting an equal text again would move the cursor to the end, so the field is written only
    // when it differs.
    if (m_notes->text() != m_state.notes)
        m_notes->setText(m_state.notes);
    // Cleared before showState(), which sets and clears the flag itself around the start date; a
    // flag still set here would be cleared there anyway.
    m_updating = false;
    showState();
}

// Renews what follows from the state and the invoice, and leaves the fee, rate, term and notes as
// they are, so handlers can call it on each keystroke. The start date is the one input it writes.
void ReminderSheet::showState()
{
    const bool mahnung = m_state.isMahnung;
    m_headerSymbol->setSymbol(mahnung ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("bell.fill"));
    m_headerSymbol->setColor(mahnung ? DesignTokens::orange() : DesignTokens::blue());
    m_title->setText(m_state.title(m_invoice));
    setWindowTitle(m_title->text());

    m_openRow->value()->setText(CurrencyStore::format(ReminderSheetState::openAmount(m_invoice)));
    const std::optional<double> paid = ReminderSheetState::alreadyPaid(m_invoice);
    // No value means nothing to show: the row is hidden and its text emptied, so no earlier amount
    // stays in it. The overdue row below works the same way.
    m_paidRow->setVisible(paid.has_value());
    m_paidRow->value()->setText(paid ? CurrencyStore::format(*paid) : QString());
    const std::optional<int> overdue = ReminderSheetState::daysOverdue(m_invoice, m_today);
    m_overdueRow->setVisible(overdue.has_value());
    m_overdueRow->value()->setText(overdue ? LocalizedStrings::plural(QStringLiteral("%lld Tagen"), *overdue) : QString());

    const bool dutchConsumer = ReminderSheetState::showsDutchConsumerHints(m_invoice, m_company);
    m_dutchHint->setVisible(dutchConsumer);
    // The costs are asked for only when the Dutch consumer hints apply. The hint can therefore
    // stand alone, but the costs caption never appears without it.
    const std::optional<ReminderRules::CollectionCostsDue> costs
        = dutchConsumer ? m_invoice.dutchCollectionCosts(m_company) : std::nullopt;
    m_dutchCosts->setVisible(costs.has_value());
    if (costs) {
        m_dutchCosts->setText(LocalizedStrings::format(QStringLiteral("reminder.nl.consumerCostsReady %@ %@"),
            { DateFormatting::numericDate(costs->date, std::nullopt), CurrencyStore::format(costs->amount) }));
    }
    m_luxembourgCaption->setVisible(m_state.showsLuxembourgLateCaption(m_invoice, m_company));

    // A formal reminder keeps the interest rows' room while its rate box is emptied or 0, so that
    // "Neues Zahlungsziel" below does not move under the pointer; the kind alone decides the room.
    QSizePolicy interestPolicy = m_interestBlock->sizePolicy();
    interestPolicy.setRetainSizeWhenHidden(m_state.isMahnung);
    m_interestBlock->setSizePolicy(interestPolicy);
    m_interestBlock->setVisible(m_state.ratePercent > 0);
    // Keeps the handler of m_interestStart from storing this date as an override and from calling
    // showState() again.
    m_updating = true;
    m_interestStart->setValue(m_state.interestStart(m_invoice, m_company, m_today));
    m_updating = false;
    m_interestCaption->setText(m_state.interestStartCaption(m_invoice, m_company, m_today));
    // The block can be visible while the figure is withheld: with "150" typed over a rate of 5,
    // the state is back at 5 and keeps the block open, but the amount would not belong to the text
    // in the box.
    m_interestRow->value()->setText(TypedInputCheck::formHoldsUnreadable(m_interestRow)
            ? TypedInputCheck::withheldFigure()
            : m_state.interestSummary(m_invoice, m_company, m_today));
    reportChanges();
}

// Runs in three steps: refuse unreadable input, require a company, then create the letter. Only
// the first keeps the sheet open; the other outcomes close it and are read from its members.
void ReminderSheet::createAndClose()
{
    // While an input holds unreadable text nothing is created, so the letter cannot go out with
    // the fallback rate in place of what was typed.
    if (TypedInputCheck::refuse(this))
        return;
    // The company pointer may be null, and create() takes a reference. The sheet closes with the
    // error stored for whoever opened it.
    if (!m_company) {
        m_pendingError = text("company.profileNotSetUp");
        accept();
        return;
    }
    const Result<ReminderLetter::Created> created
        = ReminderLetter::create(m_invoice, *m_company, m_state.request(m_invoice, m_company, m_today), m_context);
    if (!created) {
        // On failure only the error is stored, with the reason put into the message; m_created is
        // not touched.
        m_pendingError = LocalizedStrings::format(
            QStringLiteral("reminder.createFailed"), { SaveFailure::fromError(created.error()).errorDescription() });
    } else {
        m_created = created.value().reminder;
    }
    // Accepts after success and failure alike, so being accepted does not prove that a reminder
    // exists. The result is stored first because accept() notifies listeners and ends a modal run.
    accept();
}
