// The sheet a window shows while no company exists.
#include "app/OnboardingSheet.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

OnboardingSheet::OnboardingSheet(QWidget* window)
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
    // Marked place: the onboarding wizard of the company subsystem (purpose initial set-up, with the
    // window's onboarding backup item, no created or cancel action) takes this place once it exists.
    auto* title = new QLabel(QStringLiteral("Willkommen bei Quorvel"), this);
    title->setObjectName(QStringLiteral("onboardingTitle"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}

OnboardingSheet::~OnboardingSheet()
{
    setContentEnabled(true);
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
    setGeometry(m_content && m_content->parentWidget() == window ? m_content->geometry() : window->rect());
    raise();
}

void OnboardingSheet::setContentEnabled(bool enabled)
{
    if (m_content)
        m_content->setEnabled(enabled);
}
