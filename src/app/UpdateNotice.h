// The German notice of an update check: a newer version with the link to its download, the running
// version being current, a failed check, or no update feed being set up.
#pragma once

#include "app/logic/UpdateChecker.h"

#include <QUrl>

#include <functional>

class QMessageBox;
class QWidget;

namespace UpdateNotice {

// Opens the notice over `parent` (none: on its own) and returns it; "Download öffnen" hands the
// offer's address to `openURL`.
QMessageBox* present(QWidget* parent, const UpdateChecker::Outcome& outcome, const QString& currentVersion,
    std::function<void(const QUrl&)> openURL);

} // namespace UpdateNotice
