// The sheet a window shows while no company exists.
#include "app/OnboardingSheet.h"

#include "backup/views/BackupRestoreSheet.h"
#include "company/ActiveCompany.h"
#include "company/views/OnboardingView.h"
#include "model/PersistenceController.h"

#include <QEvent>
#include <QMainWindow>
#include <QVBoxLayout>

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
    options.storeIsShared = services.persistence.isUsingCounterStore();
    options.defaults = &services.defaults;
    // The restore of a chosen or opened backup takes the wizard's place until it is closed.
    options.makeRestoreView = [this, store = services.persistence.viewContext().store(), company = &services.activeCompany](
                                  const QString& path, std::function<void()> close) -> QWidget* {
        BackupRestoreSheet::Services restore;
        restore.store = store;
        restore.activeCompany = company;
        QPointer<OnboardingSheet> self(this);
        return BackupRestoreSheet::embedded(path, std::move(restore), [self, close = std::move(close)] {
            close();
            if (self)
                Q_EMIT self->restoreClosed();
        });
    };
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
