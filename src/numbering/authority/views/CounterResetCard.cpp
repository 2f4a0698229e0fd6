// The reset of the document counters in the numbering settings.
#include "numbering/authority/views/CounterResetCard.h"

#include "company/CompanyDirectory.h"
#include "model/CompanyProfile.h"
#include "numbering/DocumentNumbering.h"
#include "numbering/issuing/CounterReset.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"

#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the card for resetting the counters and runs the way from button to result. A click opens
// a confirmation, whose destructive button calls reset(), which hands the work to CounterReset and
// takes the outcome in a callback. The profile and authority functions are asked anew at each use,
// so the card follows a change of either. m_running spans the time from the start of a reset to
// its callback, and refresh() changes nothing during it.
CounterResetCard::CounterResetCard(ObjectContext& context, std::function<CompanyProfile*()> profile,
    std::function<std::shared_ptr<NumberAuthority>()> authority, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_profile(std::move(profile))
    , m_authority(std::move(authority))
{
    setObjectName(QStringLiteral("counterResetCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CardContainer(QStringLiteral("counterReset.title"), QStringLiteral("arrow.counterclockwise"));
    card->setMaximumWidth(640);
    outer->addWidget(card);
    auto* explanation = new StyledLabel(LocalizedStrings::text(QStringLiteral("counterReset.explanation")),
        { TextStyle::Subheadline }, DesignTokens::secondary());
    explanation->setWordWrap(true);
    card->contentLayout()->addWidget(explanation);
    m_reset = new ModernActionButton(QStringLiteral("counterReset.action"), QStringLiteral("arrow.counterclockwise"),
        ModernActionButton::ActionStyle::Destructive);
    m_reset->setObjectName(QStringLiteral("counterReset"));
    card->contentLayout()->addWidget(m_reset, 0, Qt::AlignLeft);
    m_note = new StyledLabel(QString(), { TextStyle::Footnote }, DesignTokens::secondary());
    m_note->setObjectName(QStringLiteral("counterResetNote"));
    m_note->setWordWrap(true);
    card->contentLayout()->addWidget(m_note);
    connect(m_reset, &ModernActionButton::clicked, this, &CounterResetCard::requestReset);
    // Issuing anywhere (this or another window) takes the offer away.
    connect(&m_context, &ObjectContext::objectsDidChange, this, &CounterResetCard::refresh);
    // Comes last because it uses both the button and the note created above.
    refresh();
}

QString CounterResetCard::noteText() const
{
    return m_note->text();
}

void CounterResetCard::refresh()
{
    // Changes in the context can call this in the middle of a reset; returning here keeps the
    // button disabled until the callback has cleared m_running.
    if (m_running)
        return;
    // An empty function or a null profile counts as not allowed, so the button stays disabled
    // without a company.
    CompanyProfile* profile = m_profile ? m_profile() : nullptr;
    const bool allowed
        = profile && DocumentNumbering::hasNoIssuedDocuments(CompanyDirectory::scope(*profile), m_context);
    m_reset->setEnabled(allowed);
    // Only the "not allowed" text is taken away again. A note about a finished reset stays when a
    // later change calls this.
    if (!allowed)
        m_note->setText(LocalizedStrings::text(QStringLiteral("counterReset.notAllowed")));
    else if (m_note->text() == LocalizedStrings::text(QStringLiteral("counterReset.notAllowed")))
        m_note->clear();
}

void CounterResetCard::requestReset()
{
    // m_confirmation is a QPointer and the box deletes itself on closing, so it blocks a second
    // box just while the first exists.
    if (m_confirmation || !m_reset->isEnabled())
        return;
    const QString title = LocalizedStrings::text(QStringLiteral("counterReset.confirmTitle"));
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("counterResetConfirmation"));
    // Chooses the wording only; reset() asks for the authority again when the user confirms.
    const bool shared = m_authority && m_authority();
    box->setInformativeText(LocalizedStrings::text(
        shared ? QStringLiteral("counterReset.confirmMessage.shared") : QStringLiteral("counterReset.confirmMessage")));
    QPushButton* reset = box->addButton(
        LocalizedStrings::text(QStringLiteral("counterReset.confirmAction")), QMessageBox::DestructiveRole);
    reset->setObjectName(QStringLiteral("confirmReset"));
    // Cancelling is the default, so pressing Return does not start the reset.
    box->setDefaultButton(box->addButton(LocalizedStrings::text(QStringLiteral("Abbrechen")), QMessageBox::RejectRole));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(reset, &QPushButton::clicked, this, &CounterResetCard::reset);
    m_confirmation = box;
    // Returns at once; the answer arrives through the clicked connection above.
    box->open();
}

void CounterResetCard::reset()
{
    CompanyProfile* profile = m_profile ? m_profile() : nullptr;
    if (!profile || m_running)
        return;
    // Set before the call because without an authority the callback runs before resetAll()
    // returns.
    m_running = true;
    m_reset->setEnabled(false);
    // The authority may answer after the card is gone; the callback then does nothing.
    QPointer<CounterResetCard> self(this);
    // The CounterReset is a temporary. That works because the callbacks of resetAll() capture what
    // they need by value and not the object itself.
    CounterReset(m_context, m_authority ? m_authority() : nullptr).resetAll(*profile, [self](bool succeeded) {
        if (!self)
            return;
        self->m_running = false;
        // A failed save has shown its own alert; a refusal or an unreachable database is said here.
        self->m_note->setText(LocalizedStrings::text(
            succeeded ? QStringLiteral("counterReset.done") : QStringLiteral("counterReset.failed")));
        // Needs m_running to be false already, or it would return early and leave the button
        // disabled. If documents have been issued by now, it replaces the failure text with the
        // "not allowed" one.
        self->refresh();
    });
}
