// The document defaults screen: frame, toolbar, dialogs, reset card and the saved toast.
#include "settings/defaults/views/InvoiceDefaultsView.h"

#include "settings/defaults/views/InvoiceDefaultsParts.h"
#include "settings/defaults/views/SequenceNumberFields.h"

#include "company/ActiveCompany.h"
#include "company/views/CompanyContextLine.h"
#include "company/views/ConfirmationAlert.h"
#include "company/views/FormPieces.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ActivityIndicator.h"
#include "ui/views/CardColumns.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/SavedToast.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

using Sequence = InvoiceDefaultsForm::Sequence;

namespace {

using InvoiceDefaultsParts::text;

// Below this width the screen takes the compact arrangement.
constexpr int compactWidth = 700;

} // namespace

// The form is built from m_services, not from the parameter, which has already been moved from.
// That works because m_services is declared before m_form in the header; swapping the two members
// would hand the form uninitialised references. Nothing is loaded here: the company's values
// arrive with the first showEvent().
InvoiceDefaultsView::InvoiceDefaultsView(Services services, QWidget* parent)
    : QScrollArea(parent)
    , m_services(std::move(services))
    , m_form(std::make_unique<InvoiceDefaultsForm>(m_services.viewContext, m_services.authority, m_services.now))
{
    setObjectName(QStringLiteral("invoiceDefaults"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Comes before the connections and the first refresh, since the slots reach into controls that
    // build() creates.
    build();
    // The parent is the viewport, not the page, so the toast stays in place while the page
    // scrolls. Created after build(), it also stacks above the page, which setWidget() has made a
    // child of the same viewport.
    m_toast = new SavedToast(viewport());
    // Control state follows the form: its signals trigger the refresh, and the handlers here hold
    // no copy of the values.
    connect(m_form.get(), &InvoiceDefaultsForm::valuesChanged, this, &InvoiceDefaultsView::refresh);
    connect(m_form.get(), &InvoiceDefaultsForm::hasUnsavedChangesChanged, this, [this](bool changes) {
        m_cancelButton->setVisible(changes);
        Q_EMIT hasChangesChanged(changes);
    });
    connect(m_form.get(), &InvoiceDefaultsForm::resetStateChanged, this, &InvoiceDefaultsView::refreshResetCard);
    // The signals report later changes only, so the starting state is drawn once by hand.
    refresh();
    refreshResetCard();
}

InvoiceDefaultsView::~InvoiceDefaultsView() = default;

bool InvoiceDefaultsView::hasChanges() const
{
    return m_form->hasUnsavedChanges();
}

// Asks nothing and leaves the form's values untouched; it only tells the host to go back. Any
// question about unsaved input has to come before this call.
void InvoiceDefaultsView::cancel()
{
    Q_EMIT leaveRequested();
}

// Runs each time the screen becomes visible, but loadIfNeeded() returns at once when the form is
// loaded, so coming back to the screen does not overwrite edits.
void InvoiceDefaultsView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    loadIfNeeded();
    // The screen opens without a field or button in focus, so no focus ring greets the user.
    if (!focusWidget() || !isAncestorOf(focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

// The order matters: the form gets its profile first, then the rate cards are rebuilt, then the
// values are loaded. refresh() comes last so that the new cards also show the loaded choice. While
// isLoaded() is false, another call runs the whole sequence again.
void InvoiceDefaultsView::loadIfNeeded()
{
    if (m_form->isLoaded())
        return;
    m_form->setProfile(m_services.activeCompany.profile());
    rebuildVATCards();
    m_form->loadIfNeeded();
    refresh();
}

// ---- Frame -------------------------------------------------------------------------------------------

CardContainer* InvoiceDefaultsView::addCard(
    QVBoxLayout* column, const QString& titleKey, const QString& icon, QWidget* content)
{
    // One key serves as title, object name and entry in m_cards, so it must be unique on the
    // screen. A second card with the same key would replace the first in the hash, and
    // setCompact() and card() would no longer reach the first.
    auto* card = new CardContainer(titleKey, icon, content);
    card->setObjectName(titleKey);
    column->addWidget(card);
    m_cards.insert(titleKey, card);
    return card;
}

void InvoiceDefaultsView::build()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("invoiceDefaultsPage"));
    m_pageRow = new QHBoxLayout(m_page);
    m_pageRow->setContentsMargins(24, 24, 24, 24);
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(900);
    m_content = new QVBoxLayout(columnWidget);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(20);
    // The stretches of 1 against 100 give the column nearly all the width until it meets its
    // maximum of 900; the surplus then goes to both sides and centres it. At a viewport width of
    // 1148, the margins leave 1100, the column takes 900 and about 100 remains on each side.
    m_pageRow->addStretch(1);
    m_pageRow->addWidget(columnWidget, 100);
    m_pageRow->addStretch(1);

    // The toolbar: "Abbrechen" while input is unsaved, and the save button, never disabled.
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(10);
    m_contextLine = new CompanyContextLine(m_services.activeCompany);
    toolbar->addWidget(m_contextLine);
    toolbar->addStretch(1);
    m_cancelButton = new QPushButton(text("Abbrechen"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    // Hidden until the form reports unsaved changes; the handler in the constructor switches it.
    m_cancelButton->setVisible(false);
    // Goes through the guard because cancel() itself would leave without a question.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { UnsavedChangesGuard::requestCancel(this); });
    toolbar->addWidget(m_cancelButton);
    m_saveButton = new SaveToolbarButton(false);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(m_saveButton, &SaveToolbarButton::saveRequested, this, &InvoiceDefaultsView::performSave);
    toolbar->addWidget(m_saveButton);
    m_content->addLayout(toolbar);

    const auto [columns, left, right] = cardColumns();
    m_content->addLayout(columns);

    addCard(left, QStringLiteral("Zahlungsbedingungen"), QStringLiteral("clock"), buildPaymentCard());
    addCard(left, QStringLiteral("Quittungen"), QStringLiteral("signature"), buildReceiptCard());
    addCard(left, QStringLiteral("Standardtexte"), QStringLiteral("text.quote"), buildTextsCard());
    addCard(left, QStringLiteral("E-Mail-Vorlage"), QStringLiteral("envelope"), buildEmailCard());
    // Takes up the spare height when the other column is taller, so the cards keep their own
    // height and stay at the top.
    left->addStretch(1);

    addCard(right, QStringLiteral("Rechnungsnummern"), QStringLiteral("number"), buildInvoiceNumbersCard());
    // The order here is the order of the cards on screen. Each entry holds the symbol and the row
    // width handed to buildSequenceCard(); the title comes from the form's info for the sequence
    // and must differ between entries, as addCard() uses it as key.
    const std::pair<Sequence, std::pair<const char*, int>> pages[] = {
        { Sequence::quote, { "number.circle", 180 } },
        { Sequence::orderConfirmation, { "checkmark.seal", 180 } },
        { Sequence::deliveryNote, { "shippingbox", 220 } },
        { Sequence::cancellation, { "arrow.uturn.backward.circle", 220 } },
        { Sequence::correction, { "pencil.circle", 220 } },
        { Sequence::creditNote, { "minus.circle", 220 } },
        { Sequence::deposit, { "percent", 220 } },
    };
    for (const auto& [sequence, look] : pages) {
        addCard(right, InvoiceDefaultsForm::info(sequence).cardTitleKey, QString::fromLatin1(look.first),
            buildSequenceCard(sequence, look.second));
    }
    addCard(right, QStringLiteral("Weitere Nummernkreise"), QStringLiteral("list.number"), buildFurtherNumbersCard());
    right->addStretch(1);

    // Spans both columns and is not in m_cards, which is why setCompact() sets its padding
    // separately.
    m_resetCard = buildResetCard();
    m_content->addWidget(m_resetCard);
    m_content->addStretch(1);
    // Called once the page has its layout and content, as QScrollArea requires the layout to be in
    // place before the widget is set. The scroll area owns the page from here on.
    setWidget(m_page);
}

// In a scroll area this event carries the size of the viewport, so a scroll bar that takes up room
// counts against the width. 699 is compact, 700 is not.
void InvoiceDefaultsView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    setCompact(event->size().width() < compactWidth);
}

// Resizing calls this constantly, so it returns early when both the mode and the page margin
// already fit. A screen that has never been narrow therefore keeps the margins set while building:
// 24 for the page and 18 for the reset card must agree with the wide values here.
void InvoiceDefaultsView::setCompact(bool compact)
{
    if (compact == m_compact && m_pageRow->contentsMargins().left() == (compact ? 16 : 24))
        return;
    m_compact = compact;
    const int padding = compact ? 16 : 24;
    m_pageRow->setContentsMargins(padding, padding, padding, padding);
    const int cardPadding = compact ? 14 : 18;
    m_resetCard->layout()->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    for (CardContainer* card : std::as_const(m_cards))
        card->setCompact(compact);
    for (SequenceNumberFields* fields : std::as_const(m_numberFields))
        fields->setCompact(compact);
}

// Null when no fields were registered for the sequence, so callers have to check.
SequenceNumberFields* InvoiceDefaultsView::numberFields(Sequence sequence) const
{
    for (SequenceNumberFields* fields : m_numberFields) {
        if (fields->sequence() == sequence)
            return fields;
    }
    return nullptr;
}

// An unknown name gives null, because QHash::value() falls back to a default-constructed pointer.
ModernToggle* InvoiceDefaultsView::toggle(const QString& name) const
{
    return m_toggles.value(name);
}

QWidget* InvoiceDefaultsView::note(const QString& name) const
{
    return m_notes.value(name);
}

// ---- Save and dialogs ----------------------------------------------------------------------------------

void InvoiceDefaultsView::performSave()
{
    // The switch has no default, so compilers that check enum switches can point out an outcome
    // added later.
    switch (m_form->save()) {
    case InvoiceDefaultsForm::SaveOutcome::saved:
        m_toast->showMessage(text("Gesichert"));
        break;
    // The refusal carries no text of its own; showNextNumberAlert() reads title and message from
    // the form.
    case InvoiceDefaultsForm::SaveOutcome::refused:
        showNextNumberAlert();
        break;
    // A failed save has shown "Speichern fehlgeschlagen"; without a company nothing happens.
    case InvoiceDefaultsForm::SaveOutcome::failed:
    case InvoiceDefaultsForm::SaveOutcome::noProfile:
        break;
    }
}

// Does nothing when the form holds no alert or a box is still open, so saving twice cannot stack
// two dialogs.
void InvoiceDefaultsView::showNextNumberAlert()
{
    const std::optional<InvoiceDefaultsForm::NextNumberAlert>& alert = m_form->nextNumberAlert();
    if (!alert || m_nextNumberAlert)
        return;
    auto* box = new HouseAlert(QMessageBox::Warning, alert->title, alert->title, QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("nextNumberAlert"));
    box->setInformativeText(alert->message);
    box->addButton(text("OK"), QMessageBox::RejectRole);
    box->setWindowModality(Qt::WindowModal);
    // The box deletes itself on closing, which sets the QPointer m_nextNumberAlert back to null
    // and lets the next refusal open a new one.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Clears the form's alert however the box is closed. With this view as context, the connection
    // ends if the view is destroyed first.
    connect(box, &QMessageBox::finished, this, [this] { m_form->clearNextNumberAlert(); });
    m_nextNumberAlert = box;
    // open() returns immediately, so performSave() is over before the user has answered.
    box->open();
}

// Only turning on needs consent. Take a stored value of false: the user flips the switch, the form
// stays false and the refresh at the end shows it off again; confirming then sets the value to
// true, declining leaves it false.
void InvoiceDefaultsView::requestCustomNumbers(bool on)
{
    if (!on) {
        m_form->edit([](auto& values) { values.customInvoiceNumbers = false; });
        return;
    }
    // One question at a time: while the dialog exists, a further request to turn on is dropped.
    if (m_customNumbersAlert)
        return;
    ConfirmationAlert alert;
    alert.objectName = QStringLiteral("customNumbersConfirmation");
    alert.text = text("customNumbers.confirm.title");
    alert.informativeText = text("customNumbers.confirm.message");
    alert.confirmTitle = text("customNumbers.confirm.button");
    alert.confirmRole = QMessageBox::DestructiveRole;
    m_customNumbersAlert = alert.open(window(), this, [this](bool confirmed) {
        if (confirmed)
            m_form->edit([](auto& values) { values.customInvoiceNumbers = true; });
        else
            refresh();
    });
    // The switch shows the stored choice until the question is answered.
    refresh();
}

// Ignored while a question is open, when the form does not allow a reset, or while one is running.
// These checks happen before the question only; after a confirmation startNumberingReset() is
// called directly.
void InvoiceDefaultsView::requestNumberingReset()
{
    if (m_resetAlert || !m_form->resetAllowed() || m_form->isResetting())
        return;
    ConfirmationAlert alert;
    alert.objectName = QStringLiteral("resetConfirmation");
    alert.text = text("numbering.reset.confirm.title");
    alert.informativeText = text("numbering.reset.confirm.message");
    alert.confirmTitle = text("numbering.reset.confirm.button");
    alert.confirmRole = QMessageBox::DestructiveRole;
    m_resetAlert = alert.open(window(), this, [this](bool confirmed) {
        if (confirmed)
            startNumberingReset();
    });
}

void InvoiceDefaultsView::startNumberingReset()
{
    // The completion handler holds a QPointer instead of this, because it may run after the screen
    // has been closed. It then finds self null and does nothing. A failed reset shows no toast
    // here.
    QPointer<InvoiceDefaultsView> self(this);
    m_form->startNumberingReset([self](bool succeeded) {
        if (self && succeeded)
            self->m_toast->showMessage(text("numbering.reset.done"));
    });
}

// ---- Reset card --------------------------------------------------------------------------------------

RoundedBox* InvoiceDefaultsView::buildResetCard()
{
    auto* card = new RoundedBox(10);
    card->setObjectName(QStringLiteral("numberingResetCard"));
    card->setFill(QColor(Qt::white));
    card->setBorder(DesignTokens::withOpacity(DesignTokens::red(), 0.3), 1);
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setColor(DesignTokens::shadow(15));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    // The card takes ownership of the effect, and a widget holds one graphics effect at a time:
    // setting another would delete the shadow.
    card->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(card);
    // Same padding as the wide arrangement in setCompact(); change both together.
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), { TextStyle::Body }, DesignTokens::red()));
    titleRow->addWidget(new StyledLabel(text("numbering.reset.title"), { TextStyle::Body, QFont::DemiBold },
        DesignTokens::primary()));
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addWidget(FormPieces::wrapped(
        new StyledLabel(text("numbering.reset.caption"), { TextStyle::Subheadline }, DesignTokens::secondary())));

    // The offer and the locked note are both built once and kept in the card. refreshResetCard()
    // shows exactly one of them, so switching needs no rebuilding.
    m_resetOffer = new QWidget;
    auto* offer = new QVBoxLayout(m_resetOffer);
    offer->setContentsMargins(0, 0, 0, 0);
    offer->setSpacing(14);
    // Only the box is kept, as the warning text stays the same; the label lives on as its child.
    offer->addWidget(InvoiceDefaultsParts::noteBox(QStringLiteral("exclamationmark.circle.fill"), DesignTokens::red(),
        0.08, text("numbering.reset.warning"))
                         .box);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    m_resetButton = new ModernActionButton(QStringLiteral("numbering.reset.button"),
        QStringLiteral("arrow.counterclockwise"), ModernActionButton::ActionStyle::Destructive);
    m_resetButton->setObjectName(QStringLiteral("numberingReset"));
    connect(m_resetButton, &ModernActionButton::clicked, this, &InvoiceDefaultsView::requestNumberingReset);
    buttonRow->addWidget(m_resetButton);
    m_resetProgress = new ActivityIndicator;
    // Hidden at first; it appears beside the button while the form reports a running reset.
    m_resetProgress->setVisible(false);
    buttonRow->addWidget(m_resetProgress);
    buttonRow->addStretch(1);
    offer->addLayout(buttonRow);
    column->addWidget(m_resetOffer);

    // Takes the place of the warning and button when a reset is not allowed.
    m_resetLocked = new QWidget;
    m_resetLocked->setObjectName(QStringLiteral("numberingResetLocked"));
    auto* locked = new QHBoxLayout(m_resetLocked);
    locked->setContentsMargins(0, 0, 0, 0);
    locked->setSpacing(8);
    locked->addWidget(new SymbolView(QStringLiteral("lock.fill"), { TextStyle::Caption }, DesignTokens::secondary()),
        0, Qt::AlignTop);
    locked->addWidget(FormPieces::wrapped(
                          new StyledLabel(text("numbering.reset.locked"), { TextStyle::Caption }, DesignTokens::secondary())),
        1);
    column->addWidget(m_resetLocked);
    return card;
}

// Derives everything from the form, so it can be called at any time and repeatedly. During a reset
// the button is disabled and the indicator shown; both return to normal when the form emits
// resetStateChanged with isResetting() false.
void InvoiceDefaultsView::refreshResetCard()
{
    const bool allowed = m_form->resetAllowed();
    m_resetOffer->setVisible(allowed);
    m_resetLocked->setVisible(!allowed);
    m_resetButton->setEnabled(!m_form->isResetting());
    m_resetProgress->setVisible(m_form->isResetting());
}
