// The search field of older sheets: a magnifier, a plain text field and, while there is text, a
// button that clears it.
#pragma once

#include "ui/views/RoundedBox.h"

class QLineEdit;
class SymbolButton;

class LegacySheetSearchField : public RoundedBox
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    // The prompt comes localised.
    LegacySheetSearchField(const QString& prompt, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    SymbolButton* clearButton() const { return m_clear; }

    // Wide enough for the whole prompt at the current text size.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QLineEdit* m_edit;
    SymbolButton* m_clear;
};
