// A caller's picker in the box of the text controls, with a leading symbol and a caption.
#pragma once

#include "ui/views/CaptionedField.h"

class SymbolView;

class ModernMenuField : public CaptionedField
{
    Q_OBJECT

public:
    // The field takes ownership of the content (a combo box or any other picker).
    ModernMenuField(const QString& labelKey, const QString& icon, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    SymbolView* icon() const { return m_icon; }

private:
    // A picker lower than a line of text still gets a box as high as a text field's beside it.
    void matchTextFieldHeight();

    SymbolView* m_icon;
    QWidget* m_content;
};
