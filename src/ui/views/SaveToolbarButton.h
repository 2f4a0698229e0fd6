// The save button of every editor's toolbar, in the prominent style and bound to Ctrl+S wherever
// the focus is in the window; disabled, neither the click nor the shortcut saves. Disabled for
// required fields still empty, the shortcut says which and takes the user to the first.
#pragma once

#include "ui/views/AnimatedProgress.h"

#include <QAbstractButton>
#include <QPointer>

class QAction;
class QShortcut;

class SaveToolbarButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(bool isDisabled READ isDisabled WRITE setDisabledState)

public:
    explicit SaveToolbarButton(bool isDisabled = false, QWidget* parent = nullptr);

    bool isDisabled() const { return !isEnabled(); }
    void setDisabledState(bool disabled);
    // The window-wide Ctrl+S behind the button; it follows the button's disabling.
    QAction* shortcutAction() const { return m_shortcut; }
    // What Ctrl+S does: saves, or while the save is refused for missing required fields, says which.
    void activate();
    // Whether `activate` does something now.
    bool acts() const;
    const QString& icon() const { return m_icon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // Not sent while a number field of the window holds a text that is no number: the button
    // then says what that field expects instead.
    void saveRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void requestSave();
    void followToolbar();
    void placeExplanation();

    QString m_icon;
    QAction* m_shortcut;
    // Ctrl+S while the button is disabled: says which required fields are missing.
    QPointer<QShortcut> m_explanation;
    AnimatedProgress m_pressed;
};
