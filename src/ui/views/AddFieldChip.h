// A small chip with a plus sign and a field's name that adds a rarely used field to a form.
#pragma once

#include "ui/views/ChipButton.h"

#include <QPointer>

#include <functional>

class AddFieldChip : public ChipButton
{
    Q_OBJECT

public:
    // Clicking emits clicked(); the form adds the field.
    explicit AddFieldChip(const QString& titleKey, QWidget* parent = nullptr);

    Colors colors() const override;

    // The part of the form the chip adds (the field, or the section around it), asked once the form
    // has shown it: after a click its first field takes the focus, so that what the user types next
    // lands there. `owner` is the form that answers; a chip that opens a menu or a sheet names none.
    void setReveals(QObject* owner, std::function<QWidget*()> part);
    // The same for a form that builds the part anew after the click: the part is the shown widget of
    // that object name under `form`.
    void setReveals(QWidget* form, const QString& partName);
    // The shown widget of that name under `form`, the one made last: a block built anew may leave its
    // old one for a moment.
    template <typename Widget = QWidget> static Widget* shownChild(const QWidget* form, const QString& name = QString())
    {
        Widget* shown = nullptr;
        for (Widget* child : form->findChildren<Widget*>(name)) {
            if (child->isVisible())
                shown = child;
        }
        return shown;
    }
    bool reveals() const { return m_owner && m_part; }

private:
    QPointer<QObject> m_owner;
    std::function<QWidget*()> m_part;
};
