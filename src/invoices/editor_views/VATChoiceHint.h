// The note beside the positions on how to choose between 0 % and tax-exempt.
#pragma once

#include "ui/views/HeldHint.h"

class SymbolCaption;

class VATChoiceHint : public HeldHint
{
    Q_OBJECT

public:
    explicit VATChoiceHint(QWidget* parent = nullptr);
    SymbolCaption* caption() const { return m_caption; }

private:
    SymbolCaption* m_caption;
};
