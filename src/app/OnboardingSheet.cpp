// The sheet a window shows while no company exists.
#include "app/OnboardingSheet.h"

#include "company/ActiveCompany.h"
#include "company/views/OnboardingView.h"
#include "model/PersistenceController.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Marked place: restore. The restore sheet of the backup subsystem (for the chosen archive, closing
// back to the welcome page) takes this place once it exists; until then the user is told in German
// that restoring is not possible yet, and the file stays untouched.
QWidget* makeRestoreView(const QString& path, std::function<void()> close)
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("restoreUnavailable"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(48, 48, 48, 48);
    column->setSpacing(16);
    column->addStretch(1);
    auto* symbol = new QLabel;
    symbol->setPixmap(SymbolIcon::pixmap(QStringLiteral("arrow.counterclockwise"), 56, DesignTokens::secondary(),
        view->devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol);
    auto* title = new StyledLabel(LocalizedStrings::text(QStringLiteral("restore.unavailable.title")),
        { TextStyle::Title3, QFont::DemiBold }, DesignTokens::primary());
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* message = new StyledLabel(LocalizedStrings::format(QStringLiteral("restore.unavailable.message"),
                                        { QFileInfo(path).fileName() }),
        { TextStyle::Body }, DesignTokens::secondary());
    message->setObjectName(QStringLiteral("restoreUnavailableMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    // A wrapped text needs its width given, and the height that follows from it.
    message->setFixedWidth(420);
    message->setMinimumHeight(message->heightForWidth(420));
    column->addWidget(message, 0, Qt::AlignHCenter);
    auto* back = new QPushButton(LocalizedStrings::text(QStringLiteral("Zurück")));
    back->setObjectName(QStringLiteral("restoreBack"));
    back->setAutoDefault(false);
    QObject::connect(back, &QPushButton::clicked, view, [close] { close(); });
    column->addWidget(back, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

} // namespace

OnboardingSheet::OnboardingSheet(QWidget* window, const AppServices& services, std::function<void()> onCompanyCreated)
    : SheetDialog(window)
{
    // A child of the window, not a window of its own: a window blocked by a modal dialog ignores its
    // close button, and its menu shortcuts do not reach it.
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
    setInteractiveDismissDisabled(true);
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window))
        m_content = mainWindow->centralWidget();
    window->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    OnboardingView::Options options;
    options.storeIsShared = services.persistence.isUsingCloudKit();
    options.defaults = &services.defaults;
    options.makeRestoreView = &makeRestoreView;
    options.onFinished = std::move(onCompanyCreated);
    m_wizard = new OnboardingView(OnboardingWizard::Purpose::initialSetup, services.persistence.viewContext(),
        services.activeCompany, std::move(options), this);
    layout->addWidget(m_wizard);
    setMinimumSize(600, 550);
    m_windowMinimum = window->minimumSize();
}

OnboardingSheet::~OnboardingSheet()
{
    setContentEnabled(true);
    if (QWidget* window = parentWidget())
        window->setMinimumSize(m_windowMinimum);
}

bool OnboardingSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && isVisible()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        cover();
    return SheetDialog::eventFilter(watched, event);
}

void OnboardingSheet::showEvent(QShowEvent* event)
{
    SheetDialog::showEvent(event);
    cover();
    // What lies underneath takes neither clicks nor the keyboard focus while the sheet shows.
    setContentEnabled(false);
    setFocus(Qt::OtherFocusReason);
}

void OnboardingSheet::hideEvent(QHideEvent* event)
{
    setContentEnabled(true);
    SheetDialog::hideEvent(event);
}

void OnboardingSheet::cover()
{
    QWidget* window = parentWidget();
    if (!window)
        return;
    const QRect area = m_content && m_content->parentWidget() == window ? m_content->geometry() : window->rect();
    // The window grows to hold the sheet as long as it is shown: below the menu bar the sheet keeps
    // its whole least size.
    window->setMinimumSize(m_windowMinimum.expandedTo(QSize(minimumWidth(), minimumHeight() + area.top())));
    setGeometry(area);
    raise();
}

void OnboardingSheet::setContentEnabled(bool enabled)
{
    if (m_content)
        m_content->setEnabled(enabled);
}
