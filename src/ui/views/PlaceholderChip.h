// One placeholder chip: the token with a copy symbol, or the copy confirmation with a check mark.
#pragma once

#include "ui/views/ChipButton.h"

class PlaceholderChip : public ChipButton
{
    Q_OBJECT

public:
    explicit PlaceholderChip(const QString& token, QWidget* parent = nullptr);

    const QString& token() const { return m_token; }
    bool showsConfirmation() const { return m_confirming; }
    void setConfirming(bool confirming);
    Colors colors() const override;

private:
    QString m_token;
    bool m_confirming = false;
};
