// The capsule quick-choice button under the calendar and month grids.
#pragma once

#include "ui/views/ChipButton.h"

class ShortcutChip : public ChipButton
{
    Q_OBJECT

public:
    // The title is shown as it stands.
    explicit ShortcutChip(const QString& title, QWidget* parent = nullptr);

    Colors colors() const override;
};
