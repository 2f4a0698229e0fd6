// The nature of a document's operations (goods, services or both) that French documents print, with
// the notice about VAT on debits for operations that include services when the caller allows it.
#pragma once

#include "tax/OperationNature.h"

#include <QWidget>

class ModernDropdown;
class StyledLabel;

class OperationNaturePicker : public QWidget
{
    Q_OBJECT

public:
    OperationNaturePicker(OperationNature nature, bool showsVATOnDebitsNotice, QWidget* parent = nullptr);

    OperationNature nature() const { return m_nature; }
    void setNature(OperationNature nature);
    void setShowsVATOnDebitsNotice(bool shows);
    ModernDropdown* dropdown() const { return m_dropdown; }
    StyledLabel* notice() const { return m_notice; }

Q_SIGNALS:
    void natureChosen(OperationNature nature);

private:
    void refreshNotice();

    OperationNature m_nature;
    bool m_showsNotice;
    ModernDropdown* m_dropdown;
    StyledLabel* m_notice;
};
