// The sidebar sections of a window.
#include "app/logic/AppTab.h"

#include "store/RawValueTable.h"

namespace {

// The German title is the raw value and the key of the title in the interface language.
constexpr auto appTabTable = rawValueTable<AppTab>({
    { AppTab::dashboard, u"Dashboard" },
    { AppTab::report, u"Auswertung" },
    { AppTab::invoices, u"Rechnungen" },
    { AppTab::quotes, u"Angebote" },
    { AppTab::expenses, u"Ausgaben" },
    { AppTab::clients, u"Kunden" },
    { AppTab::suppliers, u"Lieferanten" },
    { AppTab::catalog, u"Katalog" },
    { AppTab::recurring, u"Wiederkehrend" },
    { AppTab::datevExport, u"DATEV-Export" },
    { AppTab::trash, u"Papierkorb" },
    { AppTab::feedback, u"Feedback & Wünsche" },
    { AppTab::settings, u"Einstellungen" },
});

} // namespace

// Maps the sidebar sections to their texts through one table and to their symbol names through a
// switch. rawValue() and fromRawValue() are inverse to each other and do not depend on the
// interface language, while title() does, so only the raw value can serve as a lasting identity.
const QList<AppTab>& AppTab::allCases()
{
    // Built from the table on the first call and then kept, so the returned reference stays valid
    // and a section without a table row would not be listed.
    static const QList<AppTab> cases = appTabTable.allCases();
    return cases;
}

std::optional<AppTab> AppTab::fromRawValue(QStringView text)
{
    return appTabTable.fromRawValue(text);
}

QString AppTab::rawValue() const
{
    return appTabTable.rawValue(*this);
}

QString AppTab::title() const
{
    return appTabTable.localizedName(*this);
}

QString AppTab::symbol() const
{
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when a section is added. Such a section needs a row in the table as well as a case here.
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
    // Reached only by a value outside the enumeration.
    return {};
}
