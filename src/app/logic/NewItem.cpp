// The items a menu command can ask a window for.
#include "app/logic/NewItem.h"

AppTab NewItem::section() const
{
    switch (m_value) {
    case invoice:
        return AppTab::invoices;
    case quote:
        return AppTab::quotes;
    case client:
        return AppTab::clients;
    }
    return AppTab::dashboard;
}
