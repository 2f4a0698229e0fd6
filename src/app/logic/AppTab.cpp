// The sidebar sections of a window.
#include "app/logic/AppTab.h"

#include "store/LocalizedStrings.h"

const QList<AppTab>& AppTab::allCases()
{
    static const QList<AppTab> cases = { dashboard, report, invoices, quotes, expenses, clients, suppliers, catalog,
        recurring, datevExport, trash, feedback, settings };
    return cases;
}

std::optional<AppTab> AppTab::fromRawValue(QStringView text)
{
    for (const AppTab tab : allCases()) {
        if (tab.rawValue() == text)
            return tab;
    }
    return std::nullopt;
}

QString AppTab::rawValue() const
{
    switch (m_value) {
    case dashboard:
        return QStringLiteral("Dashboard");
    case report:
        return QStringLiteral("Auswertung");
    case invoices:
        return QStringLiteral("Rechnungen");
    case quotes:
        return QStringLiteral("Angebote");
    case expenses:
        return QStringLiteral("Ausgaben");
    case clients:
        return QStringLiteral("Kunden");
    case suppliers:
        return QStringLiteral("Lieferanten");
    case catalog:
        return QStringLiteral("Katalog");
    case recurring:
        return QStringLiteral("Wiederkehrend");
    case datevExport:
        return QStringLiteral("DATEV-Export");
    case trash:
        return QStringLiteral("Papierkorb");
    case feedback:
        return QStringLiteral("Feedback & Wünsche");
    case settings:
        return QStringLiteral("Einstellungen");
    }
    return {};
}

QString AppTab::title() const
{
    return LocalizedStrings::text(rawValue());
}

QString AppTab::symbol() const
{
    switch (m_value) {
    case dashboard:
        return QStringLiteral("house");
    case report:
        return QStringLiteral("chart.bar.doc.horizontal");
    case invoices:
        return QStringLiteral("doc.text");
    case quotes:
        return QStringLiteral("doc.text.magnifyingglass");
    case expenses:
        return QStringLiteral("tray.and.arrow.down");
    case clients:
        return QStringLiteral("person.2");
    case suppliers:
        return QStringLiteral("truck.box");
    case catalog:
        return QStringLiteral("list.bullet.rectangle.portrait");
    case recurring:
        return QStringLiteral("arrow.clockwise");
    case datevExport:
        return QStringLiteral("tablecells");
    case trash:
        return QStringLiteral("trash");
    case feedback:
        return QStringLiteral("bubble.left.and.text.bubble.right");
    case settings:
        return QStringLiteral("gear");
    }
    return {};
}
