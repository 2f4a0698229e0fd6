// The two alerts every form shows about the shared identifier checks: the refusal of values no form
// keeps, and the one question whether unusual values stay as typed.
#pragma once

#include "model/IdentifierChecks.h"

#include <QList>
#include <QString>

#include <functional>

class QMessageBox;
class QObject;
class QWidget;

namespace IdentifierAlerts {

// "Nicht gesichert" with the caption and reason of each refused value, window-modal over `parent`,
// deleted once closed.
QMessageBox* openRefusal(const QList<IdentifierChecks::Finding>& refused, QWidget* parent);

// "Ungewöhnliche Angaben" with the caption and reason of each unusual value, a button `keepTitle`
// beside "Abbrechen"; `answered` learns whether the user keeps the values, unless `receiver` is gone.
QMessageBox* openConfirmation(const QList<IdentifierChecks::Finding>& unusual, const QString& keepTitle,
    QWidget* parent, QObject* receiver, std::function<void(bool keep)> answered);

} // namespace IdentifierAlerts
