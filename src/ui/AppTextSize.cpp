// The application text size and its stored setting.
#include "ui/AppTextSize.h"

#include "ui/AppFontScale.h"

#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"

#include <algorithm>

namespace {

// Maps a stored whole number to a font factor and steps that number up or down. increase and
// decrease write only to the defaults; the new factor reaches AppFontScale through the connection
// that followStoredSetting makes, so that call has to come first. The number is read as stored and
// judged only when the factor is derived.
const QString& key()
{
    static const QString k = QString::fromLatin1(AppTextSize::defaultsKey);
    return k;
}

} // namespace

std::optional<AppTextSize> AppTextSize::fromRawValue(int rawValue)
{
    // Only the listed numbers reach the cast, so no AppTextSize is made here from an undefined
    // case.
    switch (rawValue) {
    case Standard:
    case Larger:
    case Large:
        return AppTextSize(static_cast<Case>(rawValue));
    default:
        return std::nullopt;
    }
}

QList<AppTextSize> AppTextSize::allCases()
{
    return { AppTextSize(Standard), AppTextSize(Larger), AppTextSize(Large) };
}

double AppTextSize::scale() const
{
    switch (m_value) {
    case Larger:
        return 1.15;
    case Large:
        return 1.3;
    case Standard:
        break;
    }
    return 1.0;
}

QString AppTextSize::titleKey() const
{
    switch (m_value) {
    case Larger:
        return QStringLiteral("textSize.larger");
    case Large:
        return QStringLiteral("textSize.large");
    case Standard:
        break;
    }
    return QStringLiteral("textSize.standard");
}

QString AppTextSize::title() const
{
    return LocalizedStrings::text(titleKey());
}

double AppTextSize::factorForStoredValue(int rawValue)
{
    const std::optional<AppTextSize> size = fromRawValue(rawValue);
    return size ? size->scale() : 1.0;
}

int AppTextSize::storedRawValue(const UserDefaults& defaults)
{
    bool ok = false;
    const int value = defaults.value(key(), 0).toInt(&ok);
    // A stored value that does not convert to a whole number reads as 0, the standard size.
    return ok ? value : 0;
}

void AppTextSize::increase(UserDefaults& defaults)
{
    const int raw = storedRawValue(defaults);
    if (canIncrease(raw))
        defaults.setValue(key(), std::min(raw + 1, int(Large)));
}

void AppTextSize::decrease(UserDefaults& defaults)
{
    const int raw = storedRawValue(defaults);
    if (canDecrease(raw))
        defaults.setValue(key(), std::max(raw - 1, int(Standard)));
}

QMetaObject::Connection AppTextSize::followStoredSetting(UserDefaults& defaults)
{
    // The connection reports later changes only, so the present setting is applied here first.
    AppFontScale::shared().setFactor(factorForStoredValue(storedRawValue(defaults)));
    UserDefaults* source = &defaults;
    // With the font scale as context object, Qt drops the connection when either side is
    // destroyed, so the captured pointer is not used after the defaults are gone.
    return QObject::connect(
        &defaults, &UserDefaults::valueChanged, &AppFontScale::shared(), [source](const QString& changed) {
            // The signal fires for other keys too, which leave the scale alone.
            if (changed == key())
                AppFontScale::shared().setFactor(factorForStoredValue(storedRawValue(*source)));
        });
}
