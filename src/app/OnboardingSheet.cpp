// The sheet a window shows while no company exists.
#include "app/OnboardingSheet.h"

#include <QLabel>
#include <QVBoxLayout>

OnboardingSheet::OnboardingSheet(QWidget* window)
    : SheetDialog(window)
{
    setInteractiveDismissDisabled(true);
    setMinimumSize(600, 550);
    auto* layout = new QVBoxLayout(this);
    // Marked place: the onboarding wizard of the company subsystem (purpose initial set-up, with the
    // window's onboarding backup item, no created or cancel action) takes this place once it exists.
    auto* title = new QLabel(QStringLiteral("Willkommen bei Quorvel"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}

OnboardingSheet::~OnboardingSheet() = default;
