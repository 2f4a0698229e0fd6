// An alert that asks before an action: a confirming button beside a safe one, which is the default
// and the answer to Escape.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QObject;
class QWidget;

struct ConfirmationAlert
{
    QString objectName;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QString text;
    QString informativeText;
    QString confirmTitle;
    QMessageBox::ButtonRole confirmRole = QMessageBox::AcceptRole;
    // "Abbrechen" when empty.
    QString safeTitle;

    // Opens the alert window-modal over `parent`, deleted once closed. However it closes, `answered`
    // learns whether the confirming button closed it, unless `receiver` is gone by then.
    QMessageBox* open(QWidget* parent, QObject* receiver, std::function<void(bool confirmed)> answered) const;
};
