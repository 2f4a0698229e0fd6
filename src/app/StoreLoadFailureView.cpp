// The store-load failure screen.
#include "app/StoreLoadFailureView.h"

#include "ui/views/SheetDialog.h"

#include "store/LocalizedStrings.h"
#include "store/StoreLoadState.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/AppSizedFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

// Builds the whole screen once in the constructor and later changes only texts and visibility. The
// load state is the single source of the error: its errorChanged signal runs refreshDetails, which
// rewrites the cause and the details, while copyDetails reads the state afresh. A retry runs the
// callback given at construction, either from the button, which reports a failure on the page, or
// from changeEvent when the user returns to the window, which reports nothing itself. The report
// sheet is built on demand and belongs to the window.
QLabel* centredText(const QString& text, const FontSpec& font, const QColor& color, QWidget* parent)
{
    auto* label = new StyledLabel(text, font, color, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Domain "Store", code 14 and description "cannot open" give "Store 14: cannot open".
QString errorLine(const Error& error)
{
    return error.domain() + QLatin1Char(' ') + QString::number(error.code()) + QStringLiteral(": ")
        + error.description();
}

// Nothing is converted: an invalid variant, a number such as 42 and an empty string all give "?",
// and only a non-empty QString is shown.
QString textOrQuestionMark(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty() ? value.toString() : QStringLiteral("?");
}

} // namespace

StoreLoadFailureView::BundleInfo StoreLoadFailureView::BundleInfo::current()
{
    BundleInfo info;
    // The process sets both at its start; before that (or without it) they are the ones this
    // application was built as.
    const QString version = QCoreApplication::applicationVersion();
    info.version = version.isEmpty() ? QStringLiteral(TALLWICK_VERSION) : version;
    info.build = QStringLiteral(TALLWICK_BUILD);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // An unset property comes back as an invalid variant and fails the type check, so the
        // built-in value stays. An empty string passes it and is later shown as "?".
        if (const QVariant build = app->property("applicationBuild"); build.typeId() == QMetaType::QString)
            info.build = build;
    }
    info.systemVersion = QSysInfo::prettyProductName();
    return info;
}

// Follows the underlying error one level deep only. An error with an underlying one gives three
// lines, an error alone two, and no error just the version line, such as "Quorvel 2.1 (40), "
// followed by the system's name.
QString StoreLoadFailureView::detailsText(const std::optional<Error>& error, const BundleInfo& bundle)
{
    QStringList lines;
    if (error) {
        lines.append(errorLine(*error));
        if (const Error* underlying = error->underlying())
            lines.append(errorLine(*underlying));
    }
    lines.append(QStringLiteral("Quorvel ") + textOrQuestionMark(bundle.version) + QStringLiteral(" (")
        + textOrQuestionMark(bundle.build) + QStringLiteral("), ") + bundle.systemVersion);
    return lines.join(QLatin1Char('\n'));
}

StoreLoadFailureView::StoreLoadFailureView(
    StoreLoadState* loadState, std::function<bool()> retry, ReportContent reportContent, QWidget* parent)
    : QWidget(parent)
    , m_loadState(loadState)
    , m_retry(std::move(retry))
    , m_reportContent(std::move(reportContent))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the page follow the viewport's width, so that the labels wrap and the page grows
    // downwards.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);

    // Needs no parent here, since setWidget below hands the page to the scroll area.
    auto* page = new QWidget;
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(inset, inset, inset, inset);
    auto* column = new QWidget(page);
    column->setObjectName(QStringLiteral("storeLoadFailureColumn"));
    // A viewport 1000 wide leaves 936 between the two insets, of which the column takes at most
    // 520; one 400 wide leaves 336.
    column->setMaximumWidth(maximumColumnWidth);
    pageLayout->addWidget(column);
    scroll->setWidget(page);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);

    auto* icon = new SymbolView(
        QStringLiteral("externaldrive.badge.exclamationmark"), { TextStyle::Body }, DesignTokens::orange(), column);
    // Decoration only: the title says the same.
    icon->setAccessibleName(QString());
    AppSizedFontModifier::apply(icon, 48, TextStyle::Body);
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    layout->addWidget(centredText(
        LocalizedStrings::text("storeLoadFailure.title"), { TextStyle::Title2, QFont::DemiBold }, DesignTokens::primary(), column));

    auto* explanation = new QVBoxLayout;
    explanation->setSpacing(8);
    // What kept the store from opening, in the error's own German words: the reason a user can act on.
    m_cause = centredText(QString(), { TextStyle::Body, QFont::Medium }, DesignTokens::primary(), column);
    m_cause->setObjectName(QStringLiteral("storeLoadFailureCause"));
    // Error descriptions can contain characters such as "<", which a label left to detect the
    // format itself might take for markup.
    m_cause->setTextFormat(Qt::PlainText);
    explanation->addWidget(m_cause);
    for (const char* key : { "storeLoadFailure.message", "storeLoadFailure.hint" }) {
        explanation->addWidget(centredText(LocalizedStrings::text(key), { TextStyle::Body }, DesignTokens::secondary(), column));
    }
    layout->addLayout(explanation);

    auto* retryBlock = new QVBoxLayout;
    retryBlock->setSpacing(8);
    m_retryButton = new QPushButton(LocalizedStrings::text(QStringLiteral("Erneut versuchen")), column);
    m_retryButton->setObjectName(QStringLiteral("storeLoadFailureRetry"));
    m_retryButton->setDefault(true);
    m_retryButton->setMinimumWidth(180);
    m_retryButton->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
    AppScaledFontModifier::apply(m_retryButton, { TextStyle::Body });
    connect(m_retryButton, &QPushButton::clicked, this, &StoreLoadFailureView::retryFromButton);
    retryBlock->addWidget(m_retryButton, 0, Qt::AlignHCenter);
    m_stillFailing
        = centredText(LocalizedStrings::text("storeLoadFailure.stillFailing"), { TextStyle::Callout }, DesignTokens::red(), column);
    // Stays hidden until a retry from the button fails; a hidden label takes no room in the
    // layout.
    m_stillFailing->setVisible(false);
    retryBlock->addWidget(m_stillFailing);
    layout->addLayout(retryBlock);

    // The details for support: a caption over a rounded card, as the house's other grouped content.
    auto* detailsBlock = new QVBoxLayout;
    detailsBlock->setSpacing(6);
    detailsBlock->addWidget(new StyledLabel(LocalizedStrings::text("storeLoadFailure.details"),
        { TextStyle::Subheadline, QFont::Medium }, DesignTokens::secondary(), column));
    m_detailsBox = new RoundedBox(10, column);
    m_detailsBox->setObjectName(QStringLiteral("storeLoadFailureDetailsBox"));
    m_detailsBox->setFill(palette().color(QPalette::Base));
    m_detailsBox->setBorder(DesignTokens::withOpacity(DesignTokens::secondary(), 0.1));
    auto* detailsLayout = new QVBoxLayout(m_detailsBox);
    detailsLayout->setContentsMargins(16, 14, 16, 14);
    detailsLayout->setSpacing(12);
    m_details = new QLabel(m_detailsBox);
    m_details->setObjectName(QStringLiteral("storeLoadFailureDetails"));
    m_details->setTextFormat(Qt::PlainText);
    m_details->setWordWrap(true);
    m_details->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    AppScaledFontModifier::apply(m_details, { TextStyle::Caption, std::nullopt, false, true });
    detailsLayout->addWidget(m_details);
    auto* row = new QHBoxLayout;
    m_copyButton = new QPushButton(LocalizedStrings::text("storeLoadFailure.copy"), m_detailsBox);
    m_copyButton->setObjectName(QStringLiteral("storeLoadFailureCopy"));
    m_copyButton->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    AppScaledFontModifier::apply(m_copyButton, { TextStyle::Body });
    connect(m_copyButton, &QPushButton::clicked, this, &StoreLoadFailureView::copyDetails);
    m_reportButton = new QPushButton(LocalizedStrings::text("storeLoadFailure.report"), m_detailsBox);
    m_reportButton->setObjectName(QStringLiteral("storeLoadFailureReport"));
    m_reportButton->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    AppScaledFontModifier::apply(m_reportButton, { TextStyle::Body });
    connect(m_reportButton, &QPushButton::clicked, this, &StoreLoadFailureView::showReport);
    row->addWidget(m_copyButton);
    // Pushes the two buttons to opposite ends of the row.
    row->addStretch(1);
    row->addWidget(m_reportButton);
    detailsLayout->addLayout(row);
    detailsBlock->addWidget(m_detailsBox);
    layout->addLayout(detailsBlock);
    // Takes the spare height of a tall window, so that the blocks above keep their spacing instead
    // of drifting apart.
    layout->addStretch(1);

    // Without a load state the screen still works and shows only the version line as details.
    if (m_loadState)
        connect(m_loadState, &StoreLoadState::errorChanged, this, &StoreLoadFailureView::refreshDetails);
    // The signal tells only of later changes, and the state may already hold its error by now.
    // This must come after m_cause and m_details are created.
    refreshDetails();
}

QString StoreLoadFailureView::causeText(const std::optional<Error>& error)
{
    if (!error)
        return {};
    // A long path breaks after its separators instead of widening the column.
    QString cause = error->description();
    // Puts a zero-width space after each slash, three of them in "/home/a/store.db". Only the
    // cause label gets them; detailsText uses the description unchanged, so copied paths carry
    // none from here.
    cause.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return cause;
}

void StoreLoadFailureView::refreshDetails()
{
    // m_loadState is a QPointer: once the state is destroyed it reads as null and counts as no
    // error.
    const std::optional<Error> error = m_loadState ? m_loadState->error() : std::nullopt;
    m_details->setText(detailsText(error));
    m_cause->setText(causeText(error));
    // Hidden without an error and also for an error with an empty description, so that no blank
    // line stands under the title.
    m_cause->setVisible(!m_cause->text().isEmpty());
}

void StoreLoadFailureView::retryFromButton()
{
    // A missing callback counts as a failed retry. The view must still exist when the callback
    // returns, because the members below are written afterwards.
    const bool loaded = m_retry && m_retry();
    m_retryFailed = !loaded;
    m_stillFailing->setVisible(m_retryFailed);
}

void StoreLoadFailureView::copyDetails()
{
    // Built from the current state rather than read from the label.
    const QString text = detailsText(m_loadState ? m_loadState->error() : std::nullopt);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    m_copied = true;
    m_copyButton->setText(LocalizedStrings::text("storeLoadFailure.copied"));
}

void StoreLoadFailureView::showReport()
{
    // One sheet at a time: a click while it exists does nothing. Closing deletes the sheet, which
    // sets the QPointer back to null, and the next click builds a new one.
    if (m_reportSheet)
        return;
    // The parent is the top-level window, so a sheet that is open does not go away merely because
    // this view inside the window is replaced.
    auto* sheet = new SheetDialog(window());
    sheet->setObjectName(QStringLiteral("storeLoadFailureReportSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(560, 600);
    auto* layout = new QVBoxLayout(sheet);
    auto* buttons = new QDialogButtonBox(sheet);
    QPushButton* done
        = buttons->addButton(LocalizedStrings::text(QStringLiteral("Fertig")), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("storeLoadFailureReportDone"));
    done->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
    // Accepting closes the dialog, and WA_DeleteOnClose then deletes it.
    connect(done, &QPushButton::clicked, sheet, &QDialog::accept);
    layout->addWidget(buttons);
    // The feedback form fills the sheet below its toolbar; nothing of the error is handed to it.
    if (m_reportContent) {
        // The callback runs for each new sheet and may return null, which adds nothing. The layout
        // gives the returned widget to the sheet as its child, and the stretch factor lets it take
        // the remaining height.
        if (QWidget* content = m_reportContent())
            layout->addWidget(content, 1);
    } else {
        // Keeps the button row at the top of an otherwise empty sheet.
        layout->addStretch(1);
    }
    // Set before the sheet is presented, so that the check at the top already holds while it
    // appears.
    m_reportSheet = sheet;
    sheet->present();
}

void StoreLoadFailureView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_active is unset until the window has been seen active. In a window that is already active
    // no activation event follows the showing, so it is recorded here; otherwise the first leaving
    // would be ignored and the first return taken for the initial activation, without a retry.
    if (!m_active && isActiveWindow())
        m_active = true;
}

void StoreLoadFailureView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    const bool active = isActiveWindow();
    // The window's first activation after it appeared is its initial phase and triggers nothing;
    // only a return to the window after it was left retries.
    if (!m_active) {
        // Losing activation while m_active is unset leaves it unset.
        if (active)
            m_active = true;
        return;
    }
    // After the initial activation m_active is true; leaving makes it false, and the return finds
    // active true against a stored false, which is the one case that retries.
    const bool becameActive = active && !*m_active;
    // Stored before the retry, so that an activation change during the callback is compared with
    // the present state.
    m_active = active;
    // Retries only while an error stands. The result is dropped: m_retryFailed and the
    // still-failing line belong to the button alone.
    if (becameActive && m_loadState && m_loadState->error() && m_retry)
        m_retry();
}
