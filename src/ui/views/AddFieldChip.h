// A small chip with a plus sign and a field's name that adds a rarely used field to a form.
#pragma once

#include "ui/views/ChipButton.h"

class AddFieldChip : public ChipButton
{
    Q_OBJECT

public:
    // Clicking emits clicked(); the form adds the field.
    explicit AddFieldChip(const QString& titleKey, QWidget* parent = nullptr);

    Colors colors() const override;
};
