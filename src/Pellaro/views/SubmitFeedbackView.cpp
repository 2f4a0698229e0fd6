// Input rules, sending and error display of the feedback form.
#include "Pellaro/views/SubmitFeedbackView.h"

#include "Pellaro/FeedbackStore.h"
#include "Pellaro/PellaroStrings.h"
#include "Pellaro/views/PellaroControls.h"
#include "Pellaro/views/PellaroEmailCheck.h"
#include "Pellaro/views/StatusBadge.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Puts the muted placeholder colour into WindowText, the role a QLabel draws its text with.
QLabel* footnote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

// The box comes with a vertical layout already installed, so callers add their fields through
// box->layout().
QGroupBox* section(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setFlat(true);
    // The caption stands over the fields; the fields' own boxes frame them.
    auto* content = new QVBoxLayout(box);
    content->setContentsMargins(0, 2, 0, 0);
    content->setSpacing(6);
    return box;
}

} // namespace

// Counts what a reader sees as one character, not UTF-16 units: an "e" followed by a combining
// accent counts as 1, though size() says 2. The limits and minimum lengths of this form use this
// count. An empty text gives 0.
qsizetype SubmitFeedbackView::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Cuts at a grapheme boundary, so an emoji or accented letter is never split. For "abc" and 2 the
// boundaries 1 and 2 are passed and left(2) gives "ab". If the text ends first, position is -1 and
// seen stays below count, so the whole text comes back.
QString SubmitFeedbackView::firstCharacters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype position = 0;
    while (seen < count && (position = finder.toNextBoundary()) != -1)
        ++seen;
    return seen < count ? text : text.left(position);
}

// A bug gets the same text whatever its status. For a wish the status in the created item decides
// whether it is announced as pending or as open.
QString SubmitFeedbackView::confirmationText(const FeedbackItem& created)
{
    if (created.kind == FeedbackKind::bug)
        return PellaroStrings::text("fw.submitted.bug");
    return PellaroStrings::text(created.status == FeedbackStatus::pending ? "fw.submitted.pending" : "fw.submitted.open");
}

// The form keeps a reference to the store, so the store must outlive it. Both hosts, the compose
// sheet and FeedbackReportForm, pass the store they hold.
SubmitFeedbackView::SubmitFeedbackView(FeedbackKind kind, FeedbackStore& store, const QString& initialTitle,
    const QString& initialDescription, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_store(store)
    , m_initialTitle(initialTitle)
    , m_initialDescription(initialDescription)
{
    setObjectName(QStringLiteral("submitFeedback"));
    const bool bug = kind == FeedbackKind::bug;
    const PellaroConfiguration& configuration = store.configuration();
    setStyleSheet(PellaroLook::fieldStyleSheet(PellaroLook::accent(configuration.accentColor, this), this)
        + PellaroLook::sectionStyleSheet(this));
    auto* column = new QVBoxLayout(this);
    // The form brings its own margin, so a sheet, the report window and a test show it alike.
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(14);

    auto* heading = new QLabel(windowTitleText(), this);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    column->addWidget(heading);

    QGroupBox* titleBox = section(PellaroStrings::text("fw.field.title"), this);
    m_title = new QLineEdit(titleBox);
    m_title->setObjectName(QStringLiteral("feedbackTitleField"));
    PellaroLook::setRoundedField(m_title);
    m_title->setPlaceholderText(PellaroStrings::text(bug ? "fw.field.title.placeholder.bug" : "fw.field.title.placeholder.wish"));
    m_title->setAccessibleName(PellaroStrings::text("fw.field.title"));
    titleBox->layout()->addWidget(m_title);
    column->addWidget(titleBox);

    QGroupBox* descriptionBox = section(PellaroStrings::text("fw.field.description"), this);
    m_description = new QPlainTextEdit(descriptionBox);
    m_description->setObjectName(QStringLiteral("feedbackDescriptionField"));
    PellaroLook::setRoundedField(m_description);
    m_description->setPlaceholderText(PellaroStrings::text(bug ? "fw.field.description.placeholder.bug" : "fw.field.description.placeholder.wish"));
    m_description->setAccessibleName(PellaroStrings::text("fw.field.description"));
    // Tab moves on to the next field instead of typing a tab character, so the form can be filled
    // in from the keyboard.
    m_description->setTabChangesFocus(true);
    m_description->setMinimumHeight(m_description->fontMetrics().lineSpacing() * 5);
    descriptionBox->layout()->addWidget(m_description);
    m_footer = footnote({}, descriptionBox);
    m_footer->setObjectName(QStringLiteral("feedbackDescriptionFooter"));
    descriptionBox->layout()->addWidget(m_footer);
    column->addWidget(descriptionBox, 1);

    // With a hidden email field m_email is never created, which is why its readers test it first.
    if (configuration.emailField != EmailFieldMode::hidden) {
        QGroupBox* emailBox = section(PellaroStrings::text("fw.field.email"), this);
        m_email = new QLineEdit(emailBox);
        m_email->setObjectName(QStringLiteral("feedbackEmailField"));
        PellaroLook::setRoundedField(m_email);
        m_email->setPlaceholderText(QStringLiteral("name@beispiel.de"));
        m_email->setAccessibleName(PellaroStrings::text("fw.field.email"));
        m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText);
        emailBox->layout()->addWidget(m_email);
        // Both parts of an installed check are optional: attach may be unset, and it may return no
        // widget, in which case no extra line is added.
        if (const PellaroEmailCheck::Check& check = PellaroEmailCheck::installed(); check.attach) {
            if (QWidget* line = check.attach(m_email))
                emailBox->layout()->addWidget(line);
        }
        if (configuration.emailField == EmailFieldMode::optional)
            emailBox->layout()->addWidget(footnote(PellaroStrings::text("fw.field.email.footer"), emailBox));
        column->addWidget(emailBox);
        // Validity can depend on the address alone when it is required, so the Submit button has
        // to be worked out again at every keystroke here too.
        connect(m_email, &QLineEdit::textChanged, this, &SubmitFeedbackView::updateState);
    }

    // Wishes never gather or send device facts.
    if (bug && configuration.attachesDeviceMetadata) {
        // Gathered once, when the form opens. The lines listed below come from the same object
        // that submit later puts into the request.
        m_metadata = FeedbackMetadata::current();
        const QStringList lines = m_metadata->summaryLines();
        if (!lines.isEmpty()) {
            QGroupBox* box = section(PellaroStrings::text("fw.metadata.section"), this);
            m_metadataSection = box;
            box->setObjectName(QStringLiteral("feedbackMetadata"));
            for (const QString& line : lines) {
                QLabel* text = footnote(line, box);
                QFont mono = text->font();
                // The style hint steers Qt to a fixed-width font where no family called
                // "monospace" exists.
                mono.setStyleHint(QFont::Monospace);
                mono.setFamily(QStringLiteral("monospace"));
                text->setFont(mono);
                box->layout()->addWidget(text);
            }
            box->layout()->addWidget(footnote(PellaroStrings::text("fw.metadata.footer"), box));
            column->addWidget(box);
        }
    }

    // Shown once a sending went unanswered, and after the check that found nothing.
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("feedbackUncertainNotice"));
    m_notice->setWordWrap(true);
    m_notice->hide();
    column->addWidget(m_notice);

    // "Abbrechen" on the left of the default action, as on every other sheet.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_cancel = new QPushButton(PellaroStrings::text("fw.cancel"), this);
    m_cancel->setObjectName(QStringLiteral("feedbackCancel"));
    // Buttons in a dialog are auto-default, so a focused Cancel would otherwise take over Return
    // from the Submit button.
    m_cancel->setAutoDefault(false);
    PellaroLook::setSecondary(m_cancel);
    buttons->addWidget(m_cancel);
    m_submit = new QPushButton(PellaroStrings::text("fw.submit"), this);
    m_submit->setObjectName(QStringLiteral("feedbackSubmit"));
    m_submit->setDefault(true);
    PellaroLook::setPrimary(m_submit, PellaroLook::accent(configuration.accentColor, this));
    buttons->addWidget(m_submit);
    // The cancelled signal goes out only once nothing is left to lose or the user has agreed, so
    // receivers may close their window without asking again.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_sending)
            askToDiscard([this] { Q_EMIT cancelled(); });
    });
    connect(m_submit, &QPushButton::clicked, this, &SubmitFeedbackView::submit);
    column->addLayout(buttons);

    // Connected before the initial texts are set, so that these pass through the same limits as
    // typed text.
    connect(m_title, &QLineEdit::textChanged, this, &SubmitFeedbackView::capTitle);
    connect(m_description, &QPlainTextEdit::textChanged, this, &SubmitFeedbackView::capDescription);
    m_title->setText(initialTitle);
    m_description->setPlainText(initialDescription);
    // Called explicitly because setting an empty title on an empty field emits no textChanged.
    updateState();
    // Delayed to the next turn of the event loop, when the caller has had the chance to put the
    // form into its window. With m_title as the context the call is dropped if the field is gone
    // by then.
    QTimer::singleShot(0, m_title, [this] { m_title->setFocus(); });
}

QString SubmitFeedbackView::windowTitleText() const
{
    return PellaroStrings::text(m_kind == FeedbackKind::bug ? "fw.new.bug" : "fw.new.wish");
}

void SubmitFeedbackView::capTitle()
{
    const QString text = m_title->text();
    // setText emits textChanged and enters this method once more. The shortened text is within the
    // limit then, so the recursion ends after that one step.
    if (characterCount(text) > titleLimit)
        m_title->setText(firstCharacters(text, titleLimit));
    updateState();
}

void SubmitFeedbackView::capDescription()
{
    const QString text = m_description->toPlainText();
    if (characterCount(text) > descriptionLimit) {
        // Keeps setPlainText from calling this method again; updateState below runs in either
        // case.
        const QSignalBlocker blocker(m_description);
        m_description->setPlainText(firstCharacters(text, descriptionLimit));
        // setPlainText puts the cursor at the start, so without this step typing at the limit
        // would go on in front of the text.
        m_description->moveCursor(QTextCursor::End);
    }
    updateState();
}

// Blanks at the ends don't count: "  ab " has 2 characters and is refused. The address is examined
// only where the configuration requires one.
bool SubmitFeedbackView::isValid() const
{
    if (characterCount(m_title->text().trimmed()) < 3 || characterCount(m_description->toPlainText().trimmed()) < 3)
        return false;
    if (m_store.configuration().emailField != EmailFieldMode::required)
        return true;
    const QString email = m_email ? m_email->text() : QString();
    if (const PellaroEmailCheck::Check& check = PellaroEmailCheck::installed(); check.accepts)
        return check.accepts(email);
    return email.contains(QLatin1Char('@')) && characterCount(email.trimmed()) >= 5;
}

// Derives the buttons, the fields and the counter from m_sending, m_uncertain and the texts. It
// observes none of them itself, so a change to either flag has to be followed by a call.
void SubmitFeedbackView::updateState()
{
    const qsizetype count = characterCount(m_description->toPlainText());
    m_footer->setVisible(count >= footerFrom);
    m_footer->setText(count >= footerFrom ? PellaroStrings::charactersRemainingLabel(count, descriptionLimit) : QString());
    // Two flags give four labels. While the outcome is uncertain the button offers to check, or
    // says that it is checking; otherwise it offers to submit, or says that it is sending.
    const char* action = m_uncertain ? (m_sending ? "fw.uncertain.checking" : "fw.uncertain.check") : (m_sending ? "fw.sending" : "fw.submit");
    m_submit->setText(PellaroStrings::text(action));
    // The check works on m_sent, not on the fields, so isValid doesn't matter while m_uncertain is
    // set.
    m_submit->setEnabled((m_uncertain || isValid()) && !m_sending);
    m_cancel->setEnabled(!m_sending);
    // While it is open whether the entry arrived, the text stays as it was sent, so the check can find it.
    for (QWidget* field : { static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_description), static_cast<QWidget*>(m_email) }) {
        if (field)
            field->setEnabled(!m_sending && !m_uncertain);
    }
}

// The Submit button leads here in both of its roles. An open question about the last entry comes
// first, so the same entry can't be sent again before its arrival was checked.
void SubmitFeedbackView::submit()
{
    if (m_uncertain) {
        checkArrival();
        return;
    }
    if (m_sending || !isValid())
        return;
    // Set before the request leaves, so that a second click or Return stops at the guard above.
    m_sending = true;
    updateState();
    CreateFeedbackRequest request;
    request.kind = m_kind;
    // Title and description are trimmed here and kept like that in m_sent, since checkArrival
    // later compares them character by character.
    request.title = m_title->text().trimmed();
    request.description = m_description->toPlainText().trimmed();
    request.userId = m_store.userId();
    const QString email = m_email ? m_email->text().trimmed() : QString();
    // A blank address leaves the field of the request unset rather than sending an empty string.
    if (!email.isEmpty())
        request.email = email;
    request.metadata = m_metadata;
    m_store.client().create(request, this, [this, request](PellaroResult<FeedbackItem> result) {
        m_sending = false;
        // Only a request without an answer leads to the uncertain state. After any other error the
        // fields open again with their text intact, and the user can simply submit once more.
        if (!result.ok() && result.error().kind == PellaroError::Kind::unanswered) {
            // The server may have it: the next step is to look, not to send it a second time.
            m_uncertain = true;
            m_sent = request;
            showNotice(PellaroStrings::text("fw.uncertain.notice"));
            updateState();
            return;
        }
        updateState();
        if (!result.ok()) {
            const QString description = result.error().description();
            showError(description.isEmpty() ? PellaroStrings::text("fw.error.unexpected") : description);
            return;
        }
        m_notice->hide();
        // The item goes into the store before the signal, so the list already has it when the
        // confirmation appears. The signal comes last because a receiver may close the window that
        // holds this form.
        m_store.insert(result.value(), m_kind);
        Q_EMIT submitted(confirmationText(result.value()));
    });
}

// Fetches the entries of this kind and looks for the one in m_sent. It borrows m_sending for the
// wait, so the fields and buttons stay locked just as during a sending.
void SubmitFeedbackView::checkArrival()
{
    if (m_sending)
        return;
    m_sending = true;
    updateState();
    m_store.client().list(m_kind, m_sent.userId, this, [this](PellaroResult<QList<FeedbackItem>> result) {
        m_sending = false;
        // A failed lookup says nothing about the entry, so m_uncertain stays set: the text remains
        // locked and the button offers the check again.
        if (!result.ok()) {
            updateState();
            const QString description = result.error().description();
            showError(description.isEmpty() ? PellaroStrings::text("fw.error.unexpected") : description);
            return;
        }
        for (const FeedbackItem& item : result.value()) {
            // Only an entry of this user's with exactly the text that was sent counts as found; it
            // then takes the same way as a direct success in submit.
            if (item.isMine && item.title == m_sent.title && item.description == m_sent.description) {
                m_uncertain = false;
                m_notice->hide();
                updateState();
                m_store.insert(item, m_kind);
                Q_EMIT submitted(confirmationText(item));
                return;
            }
        }
        // The list was fetched and the entry isn't in it, so the fields open again and the button
        // goes back to submitting. The user decides whether to send once more.
        m_uncertain = false;
        showNotice(PellaroStrings::text("fw.uncertain.missing"));
        updateState();
    });
}

void SubmitFeedbackView::showNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->show();
}

// Both conditions are needed. An untouched prefilled text isn't changed, and a prefilled text that
// was emptied, or a field holding only blanks, leaves nothing typed; neither raises the question.
// An address alone does.
bool SubmitFeedbackView::needsDiscardQuestion() const
{
    if (m_discardConfirmed)
        return false;
    const bool changed = m_title->text() != m_initialTitle || m_description->toPlainText() != m_initialDescription
        || (m_email && !m_email->text().trimmed().isEmpty());
    const bool typed = !m_title->text().trimmed().isEmpty() || !m_description->toPlainText().trimmed().isEmpty()
        || (m_email && !m_email->text().trimmed().isEmpty());
    return changed && typed;
}

// Runs discard at once if there is nothing to lose, otherwise later and only after the user
// confirms, so a caller can't take the discard as done when this returns. If the user keeps the
// text, discard is never called.
void SubmitFeedbackView::askToDiscard(std::function<void()> discard)
{
    if (!needsDiscardQuestion()) {
        discard();
        return;
    }
    // While a question is open a further request is dropped together with its discard; the answer
    // applies to the first one.
    if (m_question)
        return;
    m_question = new QMessageBox(QMessageBox::Question, PellaroStrings::text("fw.discard.title"),
        PellaroStrings::text("fw.discard.message"), QMessageBox::NoButton, this);
    m_question->setObjectName(QStringLiteral("feedbackDiscardQuestion"));
    QPushButton* confirm = m_question->addButton(PellaroStrings::text("fw.discard.confirm"), QMessageBox::DestructiveRole);
    QPushButton* keep = m_question->addButton(PellaroStrings::text("fw.discard.keep"), QMessageBox::RejectRole);
    // Return and Escape both keep the text, so discarding takes a deliberate choice.
    m_question->setDefaultButton(keep);
    m_question->setEscapeButton(keep);
    PellaroLook::setAlert(m_question, PellaroLook::accent(m_store.configuration().accentColor, this));
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    // The box deletes itself on closing. Clearing the pointer lets the next request open a fresh
    // question instead of stopping at the check above.
    connect(m_question, &QObject::destroyed, this, [this] { m_question = nullptr; });
    connect(confirm, &QAbstractButton::clicked, this, [this, discard = std::move(discard)] {
        // Set before discard is queued: discard usually closes the window, which asks
        // needsDiscardQuestion again and must get false this time.
        m_discardConfirmed = true;
        // After the question has closed: the discard may take the form and its host with it.
        QMetaObject::invokeMethod(this, discard, Qt::QueuedConnection);
    });
    m_question->open();
}

// Both callers clear m_sending and run updateState first, so the form behind the alert is already
// set for another try.
void SubmitFeedbackView::showError(const QString& message)
{
    if (m_alert)
        m_alert->deleteLater();
    m_alert = new QMessageBox(QMessageBox::Warning, PellaroStrings::text("fw.title"), message, QMessageBox::NoButton, this);
    m_alert->setObjectName(QStringLiteral("feedbackErrorAlert"));
    m_alert->addButton(PellaroStrings::text("fw.ok"), QMessageBox::RejectRole);
    PellaroLook::setAlert(m_alert, PellaroLook::accent(m_store.configuration().accentColor, this));
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_alert, &QObject::destroyed, this, [this] { m_alert = nullptr; });
    m_alert->open();
}
