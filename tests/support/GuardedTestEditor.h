// A minimal editor for the tests of the unsaved-changes guard and its hosts: its input is one line
// edit, and it counts how often it was left without saving.
#pragma once

#include "ui/views/GuardedEditor.h"

#include <QLineEdit>
#include <QWidget>

class GuardedTestEditor : public QWidget, public GuardedEditor
{
    Q_OBJECT

public:
    explicit GuardedTestEditor(QWidget* parent = nullptr)
        : QWidget(parent)
        , m_field(new QLineEdit(this))
    {
        // No layout: a host may lay the editor out with its own.
        m_field->move(4, 4);
        connect(m_field, &QLineEdit::textChanged, this, [this] { Q_EMIT hasChangesChanged(hasChanges()); });
    }

    bool hasChanges() const override { return !m_field->text().isEmpty(); }
    void cancel() override
    {
        ++cancels;
        if (onCancel)
            onCancel();
    }

    QLineEdit* field() const { return m_field; }
    int cancels = 0;
    std::function<void()> onCancel;

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);

private:
    QLineEdit* m_field;
};
