// The trailing chevron of a list row.
#pragma once

#include "ui/views/SymbolView.h"

class DocumentRowChevron : public SymbolView
{
    Q_OBJECT

public:
    explicit DocumentRowChevron(QWidget* parent = nullptr);
};
