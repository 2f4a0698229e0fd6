#pragma once

// Qt's own texts (key names such as "Strg" in menu shortcuts, the buttons of standard dialogs) in
// German, whatever language the session runs in.
namespace QtTranslations {

// Loads and installs Qt's German translations once the application object exists; false when they
// are not installed on the system. Later calls do nothing.
bool installGerman();

} // namespace QtTranslations
