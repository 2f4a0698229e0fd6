// The payment entry sheet and its host part.
#include "payments/views/PaymentEntrySheet.h"
#include "payments/PaymentBooking.h"

#include "payments/views/MenuChoiceButton.h"
#include "payments/views/PaymentColors.h"
#include "payments/views/PaymentMethodMenu.h"
#include "payments/views/SymbolTextRow.h"

#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CurrencyStore.h"
#include "ui/DateShortcut.h"
#include "ui/views/DateBinding.h"
#include "ui/views/AppSizedFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FittingScrollArea.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/Motion.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/ScrollPage.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/SheetFooter.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"
#include "ui/views/TypedInputCheck.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QGridLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Collects one payment for an invoice and books it after the sheet has closed. The inputs write
// into a PaymentEntryState, and refresh() derives from it and the invoice which texts, panels and
// buttons are shown or enabled. Confirming emits confirmed() and closes the sheet; present()
// listens, copies the state and has recordConfirmed() book it one turn of the event loop later. A
// snapshot of the opening state lets hasChanges() recognise edits. Form and bar must be built
// before connectInputs() and refresh(), which use their widgets without a null check.
const QList<SettlementReason> offeredReasons { SettlementReason::skonto, SettlementReason::fees,
    SettlementReason::writeOff };

using LocalizedStrings::text;

// Centred and at most the given width, yet as wide as that where the sheet has the room. A centring
// alignment would instead leave wrapping texts their height at the column's full width, cut short.
QHBoxLayout* centred(QWidget* widget, int maximumWidth)
{
    // The widget's stretch of 1000 against 1 on each side gives it nearly the whole row until it
    // reaches its maximum; only then do the sides grow. In a row 500 wide with a maximum of 300,
    // each side gets 100.
    widget->setMaximumWidth(maximumWidth);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(widget, 1000);
    row->addStretch(1);
    return row;
}

} // namespace

PaymentEntrySheet::PaymentEntrySheet(Invoice& invoice, const PaymentEntryState& state, QWidget* parent)
    : EditorSheet(parent)
    , m_invoice(invoice)
    , m_state(state)
{
    setWindowTitle(text("Zahlung erfassen"));
    setMinimumSize(minimumSheetSize);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* content = new ScrollPage;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(sheetPadding, 12, sheetPadding, sheetPadding);
    column->setSpacing(20);
    buildForm(*column);
    column->addStretch(1);
    // The bar follows the form and stays in view when the sheet is too low for both; spare
    // height goes below it, as on the other sheets, not between the form and its buttons.
    m_scroll = new FittingScrollArea(content);
    outer->addWidget(m_scroll);
    outer->addWidget(buildButtonBar());
    outer->addStretch(1);

    connectInputs();
    // The invoice can change while the sheet is open, which moves the open amount and may lock the
    // confirmation, so changes and saves of its context redraw the sheet.
    if (ObjectContext* context = invoice.managedObjectContext()) {
        connect(context, &ObjectContext::objectsDidChange, this, [this] { refresh(); });
        connect(context, &ObjectContext::didSave, this, [this] { refresh(); });
    }
    // As shown: the proposal for the rest is made when the sheet appears.
    m_openedWith = m_state;
    // The proposal is applied to the snapshot here and to m_state in showEvent(). Without this
    // line the proposal itself would count as an edit by the user in hasChanges().
    m_openedWith->applyDefaultRemainder(m_invoice);
    refresh();
}

void PaymentEntrySheet::buildForm(QVBoxLayout& column)
{
    auto* symbol = new SymbolView(QStringLiteral("banknote"), { TextStyle::Body }, PaymentColors::received());
    AppSizedFontModifier::apply(symbol, 40, TextStyle::Body);
    column.addWidget(symbol, 0, Qt::AlignHCenter);
    column.addWidget(new StyledLabel(text("Zahlung erfassen"), { TextStyle::Title3, QFont::DemiBold },
                         DesignTokens::primary()),
        0, Qt::AlignHCenter);

    auto* form = new QVBoxLayout;
    form->setSpacing(16);
    column.addLayout(form);

    m_amount = new ModernCurrencyField(
        QStringLiteral("Eingegangener Betrag"), m_state.amount, { .captionLikeTextFields = true });
    form->addLayout(centred(m_amount, 250));
    // Stays empty until refresh() writes the open amount.
    m_openAmount = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    form->addWidget(m_openAmount, 0, Qt::AlignHCenter);

    m_date = new DateBinding(m_state.date, this);
    auto* dateRow = new ModernDateRow(QStringLiteral("Zahlungsdatum"), m_date, QStringLiteral("calendar"),
        std::nullopt, { DateShortcut::today(), DateShortcut::yesterday() });
    form->addLayout(centred(dateRow, 300));

    auto* methodLine = new QWidget;
    auto* methodLayout = new QHBoxLayout(methodLine);
    methodLayout->setContentsMargins(0, 0, 0, 0);
    methodLayout->addWidget(
        new StyledLabel(text("Zahlungsart"), { TextStyle::Subheadline }, DesignTokens::secondary()));
    methodLayout->addStretch(1);
    methodLayout->addSpacing(8);
    m_method = new PaymentMethodMenu(m_state.method);
    methodLayout->addWidget(m_method);
    form->addLayout(centred(methodLine, 300));

    // The rest area and the lock notice are created in every case; refresh() decides whether they
    // are visible.
    m_restArea = buildRestArea();
    form->addLayout(centred(m_restArea, 360));
    m_lockNotice = buildLockNotice();
    form->addLayout(centred(m_lockNotice, 360));
}

QWidget* PaymentEntrySheet::buildButtonBar()
{
    // Kept as a member because sizeHint() adds the bar's height to that of the form.
    m_bar = new QWidget;
    m_bar->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(sheetPadding, 12, sheetPadding, sheetPadding);
    m_cancel = new ModernActionButton(
        QStringLiteral("Abbrechen"), QStringLiteral("xmark"), ModernActionButton::ActionStyle::Secondary);
    m_confirm = new ModernActionButton(QStringLiteral("Zahlung erfassen"), QStringLiteral("checkmark.circle.fill"),
        ModernActionButton::ActionStyle::Primary);
    bar->addLayout(SheetFooter::trailing({ m_cancel, m_confirm }));
    return m_bar;
}

void PaymentEntrySheet::connectInputs()
{
    connect(m_cancel, &QAbstractButton::clicked, this, &PaymentEntrySheet::requestCancel);
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        // Checked again at the click, since the button's enabled state dates from the last
        // refresh(). If either check objects, the sheet stays open and nothing is emitted.
        if (TypedInputCheck::refuse(this) || m_state.confirmDisabled(m_invoice))
            return;
        // Emitted before accept(), so that the listener in present() reads the state while the
        // sheet still exists; a presented sheet is deleted on closing.
        Q_EMIT confirmed();
        accept();
    });
    // Clearing the field leaves the amount as it was.
    connect(m_amount, &ModernCurrencyField::valueChanged, this, [this](std::optional<double> value) {
        if (!value)
            return;
        m_state.setAmount(*value, m_invoice);
        refresh();
    });
    // Whether the text reads as a number decides about the rest area and the confirm button, even
    // while the amount in the state stays the same.
    connect(m_amount, &ModernCurrencyField::readabilityChanged, this, [this] { refresh(); });
    connect(m_date, &DateBinding::valueChanged, this, [this](const Date& date) {
        m_state.setDate(date, m_invoice);
        refresh();
    });
    connect(m_method, &PaymentMethodMenu::methodChosen, this, [this](std::optional<PaymentMethod> method) {
        // refresh() does not read the method itself, so reporting the change is enough.
        m_state.method = method;
        reportChanges();
    });
    connect(m_restPicker, &SegmentedPicker::segmentChosen, this, [this](int index) {
        // Segment 0 keeps the rest open and segment 1 settles it, in the order of the picker's
        // labels; refresh() maps the state back in the same way.
        m_state.chooseSettle(index == 1);
        refresh();
    });
    connect(m_reasonMenu, &MenuChoiceButton::chosen, this, [this](int index) {
        // The menu is filled in the order of offeredReasons, so its index is the position in that
        // list. Reordering the list moves both together.
        m_state.chooseReason(offeredReasons.value(index));
        refresh();
    });
}

// Compares amount, date, method and remainder with the snapshot, not with an empty form, so
// prefilled values are no change. Typing 50 over a 100 and then 100 again leaves the amount
// unchanged. Before the constructor has taken the snapshot the answer is false.
bool PaymentEntrySheet::hasChanges() const
{
    if (!m_openedWith)
        return false;
    const PaymentEntryState& opened = *m_openedWith;
    return m_state.amount != opened.amount || m_state.date != opened.date || m_state.method != opened.method
        || !(m_state.remainder == opened.remainder);
}

// The signal goes out before the dialog closes, in the same order as confirmed() and accept().
void PaymentEntrySheet::cancel()
{
    Q_EMIT cancelled();
    reject();
}

// Builds the two contents of one place: the panel for a rest that stays open or is settled, and
// the warning for an amount above the open one. Their changing texts start empty and are written
// by refresh().
QWidget* PaymentEntrySheet::buildRestArea()
{
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    m_restPanel = new RoundedBox(10);
    m_restPanel->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.06));
    auto* panel = new QVBoxLayout(m_restPanel);
    panel->setContentsMargins(12, 12, 12, 12);
    panel->setSpacing(10);
    m_restLabel = new StyledLabel(QString(), { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary());
    panel->addWidget(m_restLabel);
    m_restPicker = new SegmentedPicker({ text("Rest bleibt offen"), text("Rest ausbuchen") });
    m_restPicker->setAccessibleName(text("Rest"));
    panel->addWidget(m_restPicker);

    m_reasonLine = new QWidget;
    auto* reason = new QHBoxLayout(m_reasonLine);
    reason->setContentsMargins(0, 0, 0, 0);
    reason->addWidget(new StyledLabel(text("Grund"), { TextStyle::Subheadline }, DesignTokens::secondary()));
    reason->addStretch(1);
    reason->addSpacing(8);
    QStringList items;
    QStringList faces;
    // The face shows the bare label, while the menu item for fees adds examples in brackets. The
    // examples therefore do not widen the button, whose width follows its faces.
    for (const SettlementReason& offered : offeredReasons) {
        faces.append(offered.label());
        items.append(offered == SettlementReason::fees
                ? offered.label() + QStringLiteral(" (") + text("z. B. Bank, PayPal") + QLatin1Char(')')
                : offered.label());
    }
    m_reasonMenu = new MenuChoiceButton(items, faces);
    reason->addWidget(m_reasonMenu);
    panel->addWidget(m_reasonLine);
    m_restHint = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    SymbolTextRow::wrapFully(m_restHint);
    // What settling adds to the panel keeps its room while the rest stays open, so that choosing
    // moves nothing below.
    m_restHint->keepRoomFor({ text("payments.settle.hint"), text("payments.settle.fees.hint") });
    QSizePolicy reasonPolicy = m_reasonLine->sizePolicy();
    reasonPolicy.setRetainSizeWhenHidden(true);
    m_reasonLine->setSizePolicy(reasonPolicy);
    panel->addWidget(m_restHint);

    m_excessLabel = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::orange());
    m_excessWarning = SymbolTextRow::make(QStringLiteral("exclamationmark.triangle.fill"), m_excessLabel, DesignTokens::orange(), { TextStyle::Subheadline });
    // The panel and the warning stand in one place that is as tall as the taller of them from the
    // start, shown or not: what the typed amount brings up never pushes the buttons below away from
    // the pointer.
    auto* place = new QGridLayout;
    place->setContentsMargins(0, 0, 0, 0);
    // The cast gives both list elements the same type, without which the list could not be
    // deduced.
    for (QWidget* shown : { static_cast<QWidget*>(m_restPanel), m_excessWarning }) {
        QSizePolicy policy = shown->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        shown->setSizePolicy(policy);
        // Both share cell 0, 0 without covering each other, because refresh() shows each for a
        // different value of RestArea.
        place->addWidget(shown, 0, 0);
    }
    layout->addLayout(place);
    return area;
}

QWidget* PaymentEntrySheet::buildLockNotice()
{
    auto* label = new StyledLabel(text("payments.locked.message"), { TextStyle::Subheadline }, DesignTokens::orange());
    return SymbolTextRow::make(QStringLiteral("lock.fill"), label, DesignTokens::orange(), { TextStyle::Subheadline });
}

QSize PaymentEntrySheet::sizeHint() const
{
    // Opens tall enough for the form with its rest panel, where a scroll area alone would ask for
    // a few lines only.
    const QSize content = m_scroll->widget()->sizeHint();
    // The scroll bar's width is added so that the form keeps its own width when the bar appears.
    QSize ideal(content.width() + m_scroll->verticalScrollBar()->sizeHint().width(),
        content.height() + m_bar->sizeHint().height());
    ideal = ideal.expandedTo(idealSheetSize);
    // The cap at nine tenths of the screen comes after the ideal size, and the minimum comes last
    // and wins over both. With 1000 available in height, a wish of 1100 becomes 900. Without a
    // screen only the lower bounds apply.
    if (const QScreen* shown = screen())
        ideal = ideal.boundedTo(shown->availableSize() * 0.9);
    return ideal.expandedTo(minimumSheetSize);
}

void PaymentEntrySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Hidden, the rest panel and the warning are not polished with the sheet: the room they keep is
    // measured with the fonts they will show with.
    for (QWidget* kept : { static_cast<QWidget*>(m_restPanel), m_excessWarning }) {
        // Polishing gives the panel, the warning and their children their final fonts.
        // updateGeometry() then makes the layouts drop sizes measured earlier, first for the parts
        // and then for the widget around them.
        kept->ensurePolished();
        for (QWidget* part : kept->findChildren<QWidget*>())
            part->updateGeometry();
        kept->updateGeometry();
    }
    // Followed by refresh(), because the proposal can change the picker, the reason line and the
    // hint.
    m_state.applyDefaultRemainder(m_invoice);
    refresh();
}

// Brings everything derived in line with the state and the invoice. The amount, date and method
// inputs are not written, so a redraw never disturbs what the user is typing.
void PaymentEntrySheet::refresh()
{
    const double open = PaymentEntryState::openAmount(m_invoice);
    m_openAmount->setText(text("Offener Betrag") + QStringLiteral(": ") + CurrencyStore::format(open));

    // While the amount box holds no number, neither the rest nor an excess is known: the last good
    // amount is not what the user typed.
    const bool amountRead = m_amount->isTextReadable();
    const PaymentEntryState::RestArea area = m_state.restArea(m_invoice);
    m_restPanel->setVisible(amountRead && area == PaymentEntryState::RestArea::restPanel);
    m_excessWarning->setVisible(amountRead && area == PaymentEntryState::RestArea::excessWarning);
    // The rest is negative when the amount exceeds the open one, hence the sign change for the
    // warning: a rest of -20 reads as 20 more than open. Both labels are written each time, and
    // only the fitting one is visible.
    const double rest = m_state.rest(m_invoice);
    m_restLabel->setText(LocalizedStrings::format(QStringLiteral("Es bleiben %@ offen"), { CurrencyStore::format(rest) }));
    m_excessLabel->setText(LocalizedStrings::format(QStringLiteral("%@ mehr als offen"), { CurrencyStore::format(-rest) }));
    const bool settling = !m_state.remainder.isKeepOpen();
    m_restPicker->setCurrentIndex(settling ? 1 : 0);
    m_reasonLine->setVisible(settling);
    // Setting the index does not emit chosen(), so this cannot call refresh() again. A reason
    // missing from the list gives -1, which the menu ignores, keeping its previous choice.
    m_reasonMenu->setCurrentIndex(int(offeredReasons.indexOf(m_state.shownReason())));
    m_restHint->setText(LocalizedStrings::text(m_state.restHintKey()));
    // The hint tells what settling does; while the rest stays open it would say the opposite.
    m_restHint->setVisible(settling);

    m_lockNotice->setVisible(PaymentEntryState::showsLockNotice(m_invoice));
    // A text that is no amount would book the last good one.
    m_confirm->setEnabled(!m_state.confirmDisabled(m_invoice) && amountRead);
    // Each input handler that ends in refresh() has its change reported here; the method's handler
    // reports by itself.
    reportChanges();
}

// ---- Host ---------------------------------------------------------------------------------------

PaymentEntrySheet* PaymentEntrySheet::present(Invoice& invoice, const PaymentEntryState& state, QWidget* parent)
{
    // Opens the sheet and returns at once; the result arrives later through confirmed(). The sheet
    // deletes itself on closing, so the returned pointer must not be used after that.
    auto* sheet = new PaymentEntrySheet(invoice, state, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // The parent may be deleted before the booking runs; the QPointer then reads as null instead
    // of dangling.
    QPointer<QWidget> host(parent);
    // Not owned: the invoice has to stay alive until the booking after the sheet has run.
    Invoice* target = &invoice;
    QObject::connect(sheet, &PaymentEntrySheet::confirmed, sheet, [sheet, host, target] {
        // A copy, because the sheet may already be deleted when the timer fires.
        const PaymentEntryState confirmed = sheet->state();
        // Recorded once the sheet has closed.
        QTimer::singleShot(0, host ? static_cast<QObject*>(host.data()) : qApp, [host, target, confirmed] {
            // With a host the timer is tied to it, and the booking is dropped if the host is
            // deleted first. Without one the application object serves as context.
            PaymentEntrySheet::recordConfirmed(*target, confirmed, host);
        });
    });
    sheet->open();
    return sheet;
}

PaymentEntrySheet* PaymentEntrySheet::presentForRecording(Invoice& invoice, QWidget* parent)
{
    return present(invoice, PaymentEntryState::forRecording(invoice, Date::now()), parent);
}

PaymentEntrySheet* PaymentEntrySheet::presentForLegacyMark(
    Invoice& invoice, const InvoicePaymentLedger::LegacyMark& mark, QWidget* parent)
{
    return present(invoice, PaymentEntryState::forLegacyMark(invoice, mark, Date::now()), parent);
}

// Books the state and tells the user about two of the outcomes: a recorded payment is announced to
// assistive technology, a refused one brings up an alert.
void PaymentEntrySheet::recordConfirmed(Invoice& invoice, const PaymentEntryState& state, QWidget* parent)
{
    switch (PaymentBooking::record(invoice, state)) {
    case PaymentBooking::Outcome::saveFailed: break;
    case PaymentBooking::Outcome::recorded:
        Motion::postAccessibilityAnnouncement(LocalizedStrings::text(QStringLiteral("announce.paymentRecorded")));
        break;
    case PaymentBooking::Outcome::refused: {
        QPointer<QWidget> host(parent);
        // The timer is tied to the application and not to the host, so the alert appears even if
        // the host has gone in the meantime. The host is looked up only when the timer fires; if
        // it is gone, the alert opens without a parent.
        QTimer::singleShot(refusalDelay, qApp, [host] { refusalAlert(host ? host->window() : nullptr)->open(); });
        break;
    }
    }
}

// Only builds the alert; the caller has to open it. It deletes itself on closing, so nobody else
// may delete it after that.
QMessageBox* PaymentEntrySheet::refusalAlert(QWidget* parent)
{
    auto* alert = new HouseAlert(QMessageBox::Warning, LocalizedStrings::text(QStringLiteral("Zahlungen")),
        LocalizedStrings::text(QStringLiteral("payments.locked.message")), QMessageBox::Ok, parent);
    alert->setObjectName(QStringLiteral("paymentRefused"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    return alert;
}
