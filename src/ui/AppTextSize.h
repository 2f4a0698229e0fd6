// The application text size the user chooses (standard, larger, large), stored once per installation
// under "appTextSize", and the factor it gives every font of every window.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

#include <optional>

class UserDefaults;

class AppTextSize
{
public:
    enum Case { Standard = 0, Larger = 1, Large = 2 };

    static constexpr char defaultsKey[] = "appTextSize";

    constexpr AppTextSize(Case value = Standard)
        : m_value(value)
    { }
    // A raw value other than 0, 1 or 2 makes no text size.
    static std::optional<AppTextSize> fromRawValue(int rawValue);
    static QList<AppTextSize> allCases();

    Case value() const { return m_value; }
    int rawValue() const { return m_value; }
    double scale() const;
    // The key of the title in the string tables, and its text.
    QString titleKey() const;
    QString title() const;

    // The factor of a stored raw value; a value outside 0 to 2 counts as standard.
    static double factorForStoredValue(int rawValue);
    // The stored raw value as it stands (it may lie outside 0 to 2); 0 when nothing is stored.
    static int storedRawValue(const UserDefaults& defaults);

    // The menu steps: one size up or down, never past the ends.
    static bool canIncrease(int rawValue) { return rawValue <= 1; }
    static bool canDecrease(int rawValue) { return rawValue >= 1; }
    static void increase(UserDefaults& defaults);
    static void decrease(UserDefaults& defaults);

    // Keeps the shared font scale in step with the stored setting, from now on, for as long as the
    // defaults live; every window follows the scale at once.
    static QMetaObject::Connection followStoredSetting(UserDefaults& defaults);

    bool operator==(const AppTextSize& other) const = default;

private:
    Case m_value;
};
