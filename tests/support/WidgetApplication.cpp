// Makes the test program's application object a widget application, with the application's focus
// ring, scroll bars and menus, so the screens render as the user sees them; it watches the title
// bars of the alerts shown.
#include "AlertTitles.h"
#include "TestSupport.h"
#include "ui/views/ButtonKeys.h"
#include "ui/views/ButtonMnemonics.h"
#include "ui/views/FocusRing.h"
#include "ui/views/FocusReturn.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ScrollBarStyle.h"
#include "ui/views/WindowCloseKeys.h"

#include <QApplication>

namespace {
const bool widgetApplication = [] {
    TestSupport::setApplicationFactory([](int& argc, char** argv) {
        auto application = std::make_unique<QApplication>(argc, argv);
        ScrollBarStyle::install(*application);
        FocusRing::install(*application);
        FocusReturn::install(*application);
        ButtonKeys::install(*application);
        ButtonMnemonics::install(*application);
        WindowCloseKeys::install(*application);
        MenuPickerBox::styleEveryMenu(*application);
        // Every alert a test shows has a short title bar and says its title in its body.
        application->installEventFilter(new AlertTitles::Watch(application.get()));
        return std::unique_ptr<QCoreApplication>(std::move(application));
    });
    return true;
}();
} // namespace
