// The installations that recently used the store.
#include "company/DeviceOverview.h"

#include "model/DeviceReport.h"
#include "store/ObjectContext.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// 90 × 86,400 seconds; devices() subtracts it from `now` to get its lower bound.
constexpr double recentSeconds = 7776000; // 90 days

// An invalid variant becomes nullopt, so a missing time stays distinct from any real date.
std::optional<Date> lastSeen(const DeviceReport& report)
{
    const QVariant value = report.value(u"lastSeenAt");
    return value.isValid() ? std::optional<Date>(value.value<Date>()) : std::nullopt;
}

QString textOf(const DeviceReport& report, QStringView key)
{
    return report.value(key).toString();
}

} // namespace

// Fetches the reports inside the time window, keeps one per installation token, then converts and
// sorts them. `token` only marks this installation's own entry; it does not filter.
QList<DeviceOverview::Device> DeviceOverview::devices(ObjectContext& context, qint64 token, const Date& now)
{
    FetchRequest request = DeviceReport::fetchRequest();
    // The bound is inclusive: a report exactly 90 days old still counts.
    request.where(Predicate::greaterOrEqual(
        QStringLiteral("lastSeenAt"), QVariant::fromValue(now.addingSeconds(-recentSeconds))));
    const auto fetched = context.fetch<DeviceReport>(request);
    if (!fetched)
        return {};

    QList<DeviceReport*> kept;
    // Maps a token to its index in `kept`, so a later report replaces the earlier one in place and
    // the other indexes stay valid.
    QHash<qint64, qsizetype> positionOfToken;
    for (DeviceReport* report : fetched.value()) {
        const auto position = positionOfToken.constFind(report->installationToken());
        if (position == positionOfToken.cend()) {
            positionOfToken.insert(report->installationToken(), kept.size());
            kept.append(report);
            continue;
        }
        // Only a later report replaces the kept one; absent times count as the distant past.
        const std::optional<Date> candidate = lastSeen(*report);
        const std::optional<Date> current = lastSeen(*kept.at(*position));
        // Strictly later, so on equal times the report fetched first stays. Times 10, 30, 20 for
        // one token keep 30.
        if (candidate && (!current || *candidate > *current))
            kept[*position] = report;
    }

    QList<Device> result;
    result.reserve(kept.size());
    for (const DeviceReport* report : std::as_const(kept)) {
        // A kept report without a time is given `now` as its last-seen time, which also places it
        // among the most recent when sorting.
        result.append(Device { report->id(), textOf(*report, u"platform"), textOf(*report, u"deviceModel"),
            textOf(*report, u"appVersion"), textOf(*report, u"osVersion"), lastSeen(*report).value_or(now),
            report->installationToken() == token });
    }
    // This device leads whatever its time; the others run from newest to oldest. The stable sort
    // leaves entries with equal times in fetch order.
    std::stable_sort(result.begin(), result.end(), [](const Device& a, const Device& b) {
        if (a.isThisDevice != b.isThisDevice)
            return a.isThisDevice;
        return a.lastSeenAt > b.lastSeenAt;
    });
    return result;
}

size_t qHash(const DeviceOverview::Device& device, size_t seed)
{
    // Covers every field the defaulted operator== compares, the date through its seconds, so
    // differences in any field can spread the hash.
    return qHashMulti(seed, device.id, device.platform, device.deviceModel, device.appVersion, device.osVersion,
        device.lastSeenAt.secondsSinceReference(), device.isThisDevice);
}
