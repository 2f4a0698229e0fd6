// A labelled multi-line text entry with a placeholder that shows while it is empty.
#pragma once

#include "ui/views/CaptionedField.h"

class QPlainTextEdit;

class ModernTextArea : public CaptionedField
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    static constexpr int minimumEditorHeight = 60;

    ModernTextArea(const QString& labelKey, const QString& placeholderKey, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QPlainTextEdit* editor() const { return m_editor; }
    // Whether the placeholder shows now: exactly while the text is empty.
    bool showsPlaceholder() const;

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QPlainTextEdit* m_editor;
};
