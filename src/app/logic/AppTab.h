// The sidebar sections of a window; the raw value of each is its German title.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class AppTab
{
public:
    enum Value : quint8 {
        dashboard,
        report,
        invoices,
        quotes,
        expenses,
        clients,
        suppliers,
        catalog,
        recurring,
        datevExport,
        trash,
        feedback,
        settings
    };

    constexpr AppTab(Value value = dashboard)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // In declaration order, which is also the order of the sidebar's own enumeration.
    static const QList<AppTab>& allCases();
    // Exact and case-sensitive: "rechnungen" is no section.
    static std::optional<AppTab> fromRawValue(QStringView text);
    // The German title, also the section's identity.
    QString rawValue() const;
    // The title in the interface language (the German title is its own key).
    QString title() const;
    // The symbol name of the sidebar row.
    QString symbol() const;

private:
    Value m_value;
};
