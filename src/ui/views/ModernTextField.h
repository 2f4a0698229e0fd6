// A labelled one-line text entry with an optional leading symbol; every keystroke is the value.
#pragma once

#include "ui/views/CaptionedField.h"

class QLineEdit;
class SymbolView;

class ModernTextField : public CaptionedField
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    ModernTextField(
        const QString& labelKey, const QString& placeholderKey, const QString& icon = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    SymbolView* icon() const { return m_icon; }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QLineEdit* m_edit;
    SymbolView* m_icon = nullptr;
};
