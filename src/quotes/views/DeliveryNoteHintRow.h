// Stands, inactive, where "Lieferschein erstellen" would be offered and says why no delivery note
// can be made yet.
#pragma once

#include <QWidget>

class StyledLabel;

class DeliveryNoteHintRow : public QWidget
{
    Q_OBJECT

public:
    explicit DeliveryNoteHintRow(const QString& hint, QWidget* parent = nullptr);

    QString hintText() const;

private:
    StyledLabel* m_hint;
};
