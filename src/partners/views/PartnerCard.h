// A titled card of an editor form: symbol and title above a column of fields 14 points apart.
#pragma once

#include "ui/views/RoundedBox.h"

class QVBoxLayout;

class PartnerCard : public RoundedBox
{
    Q_OBJECT

public:
    static constexpr int fieldSpacing = 14;

    PartnerCard(const QString& titleKey, const QString& symbol, QWidget* parent = nullptr);
    void addField(QWidget* field);
    QVBoxLayout* fields() const { return m_fields; }

private:
    QVBoxLayout* m_fields;
};
