// The device check of the add-company wizard.
#include "company/views/CompanyDeviceCheckStep.h"

#include "company/onboarding/DeviceToken.h"
#include "company/views/ScrollingColumn.h"
#include "format/DateFormatting.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Builds the wizard step that lists the known devices and asks the user to confirm them. The
// constructor lays out the fixed parts and leaves the card empty; loadDevices fills it and may be
// called again, as it clears the old rows first. For each device makeRow builds a row, with static
// helpers choosing the name, the symbol and the warning about an older version. The toggle holds
// the confirmation, and loading the devices does not change it.
StyledLabel* wrapped(StyledLabel* label)
{
    label->setWordWrap(true);
    // The small explicit minimum lets wrapped text shrink with the column instead of holding it at
    // the label's preferred width.
    label->setMinimumSize(1, 1);
    return label;
}

} // namespace

CompanyDeviceCheckStep::CompanyDeviceCheckStep(ObjectContext& viewContext, UserDefaults* defaults, QWidget* parent)
    : QWidget(parent)
    , m_context(viewContext)
    , m_defaults(defaults)
{
    setObjectName(QStringLiteral("onboardingDevices"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* column = nullptr;
    outer->addWidget(ScrollingColumn::make(column, 32, 640, 20));
    column->addWidget(wrapped(new StyledLabel(LocalizedStrings::text(QStringLiteral("company.devices.title")),
        { TextStyle::Title3, QFont::DemiBold }, DesignTokens::primary())));
    column->addWidget(wrapped(new StyledLabel(LocalizedStrings::text(QStringLiteral("company.devices.subtitle")),
        { TextStyle::Subheadline }, DesignTokens::secondary())));
    auto* card = new RoundedBox(12);
    card->setFill(palette().color(QPalette::Base));
    card->setBorder(DesignTokens::withOpacity(DesignTokens::secondary(), 0.1));
    m_list = new QVBoxLayout(card);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(2);
    column->addWidget(card);
    auto* hint = new QHBoxLayout;
    hint->setSpacing(8);
    hint->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), { TextStyle::Subheadline },
                        DesignTokens::orange()),
        0, Qt::AlignTop);
    hint->addWidget(wrapped(new StyledLabel(LocalizedStrings::text(QStringLiteral("company.devices.missingHint")),
                        { TextStyle::Subheadline }, DesignTokens::primary())),
        1);
    column->addLayout(hint);
    m_confirm = new ModernToggle(QStringLiteral("company.devices.confirm"), QString(), QString(), false);
    m_confirm->setObjectName(QStringLiteral("devicesConfirm"));
    // Signal is connected to signal, so a listener of the step hears the toggle without knowing
    // it.
    connect(m_confirm, &ModernToggle::isOnChanged, this, &CompanyDeviceCheckStep::confirmedChanged);
    column->addWidget(m_confirm);
    column->addStretch(1);
}

bool CompanyDeviceCheckStep::isConfirmed() const
{
    return m_confirm->isOn();
}

void CompanyDeviceCheckStep::loadDevices()
{
    // Without defaults of its own the step uses the standard ones. The token read here lets the
    // overview tell which device is this one.
    const qint64 token = DeviceToken::current(m_defaults ? *m_defaults : UserDefaults::standard());
    m_devices = DeviceOverview::devices(m_context, token, Date::now());
    // takeAt gives up the layout item but not its widget, so both are disposed of separately. The
    // widget goes through deleteLater, which waits for the event loop and keeps it valid for
    // events still being handled. The loop ends when the empty layout returns null.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (qsizetype index = 0; index < m_devices.size(); ++index) {
        m_list->addWidget(makeRow(m_devices.at(index)));
        // A line follows each row except the last: three devices give two lines, and one device or
        // none gives no line.
        if (index + 1 < m_devices.size()) {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: rgba(0,0,0,28); margin-left: 56px;"));
            m_list->addWidget(line);
        }
    }
}

QWidget* CompanyDeviceCheckStep::makeRow(const DeviceOverview::Device& device)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(12);
    auto* symbol = new SymbolView(symbolName(device.platform), { TextStyle::Title3 }, DesignTokens::secondary());
    symbol->setColumnWidth(32);
    layout->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    nameRow->addWidget(new StyledLabel(displayName(device.platform), { TextStyle::Body, QFont::Medium }, DesignTokens::primary()));
    // The marker sits beside the name, before the stretch that pushes both to the left.
    if (device.isThisDevice)
        nameRow->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("company.devices.thisDevice")),
            { TextStyle::Caption, QFont::Medium }, DesignTokens::secondary()));
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    const QString seen = DateFormatting::germanDate(device.lastSeenAt);
    // A device that names no model leaves its place out rather than showing an empty one.
    const QString detail = device.deviceModel.trimmed().isEmpty()
        ? LocalizedStrings::format(QStringLiteral("company.devices.detail %@ %@"), { device.appVersion, seen })
        : LocalizedStrings::format(QStringLiteral("company.devices.detail %@ %@ %@"), { device.appVersion, device.deviceModel, seen });
    texts->addWidget(wrapped(new StyledLabel(detail, { TextStyle::Caption }, DesignTokens::secondary())));
    // The warning adds a line to the row; the device stays listed and the toggle stays usable.
    if (isOlderVersion(device.appVersion))
        texts->addWidget(wrapped(new StyledLabel(LocalizedStrings::text(QStringLiteral("company.devices.olderVersion")),
            { TextStyle::Caption }, DesignTokens::orange())));
    layout->addLayout(texts, 1);
    return row;
}

QString CompanyDeviceCheckStep::displayName(const QString& platform)
{
    if (platform == QLatin1String("macOS"))
        return QStringLiteral("Mac");
    if (platform == QLatin1String("iPadOS"))
        return QStringLiteral("iPad");
    if (platform == QLatin1String("iOS"))
        return QStringLiteral("iPhone");
    // An unknown platform is shown under its own name, so "Linux" stays "Linux".
    return platform;
}

QString CompanyDeviceCheckStep::symbolName(const QString& platform)
{
    if (platform == QLatin1String("macOS") || platform == QLatin1String("Linux"))
        return QStringLiteral("desktopcomputer");
    if (platform == QLatin1String("iPadOS"))
        return QStringLiteral("ipad");
    // Also the fallback: a platform not tested above gets the phone symbol, just as "iOS" does.
    return QStringLiteral("iphone");
}

// Walks both texts in parallel and returns at the first difference. "1.9" is older because 1 is
// below 2, while "10.0" is not, because its first run has two digits against one.
bool CompanyDeviceCheckStep::isOlderVersion(const QString& appVersion)
{
    // Runs of digits compare as numbers, everything else character by character: 2.10 after 2.9.
    const QString reference = QStringLiteral("2.0");
    qsizetype i = 0;
    qsizetype j = 0;
    // Ends when either text is used up, leaving the rest to decide. "2.0" uses up both and is not
    // older; "2" leaves two reference characters and is older; "2.0.1" has characters left itself
    // and is not.
    while (i < appVersion.size() && j < reference.size()) {
        const QChar a = appVersion.at(i);
        const QChar b = reference.at(j);
        if (a.isDigit() && b.isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < appVersion.size() && appVersion.at(endA).isDigit())
                ++endA;
            while (endB < reference.size() && reference.at(endB).isDigit())
                ++endB;
            // Leading zeros do not count; a longer run of digits is the larger number.
            const QStringView runA = QStringView(appVersion).mid(i, endA - i);
            const QStringView runB = QStringView(reference).mid(j, endB - j);
            // Drops leading zeros but keeps the last digit, so "007" becomes "7" and "000" becomes
            // "0", never an empty run.
            const auto significant = [](QStringView run) {
                qsizetype start = 0;
                while (start + 1 < run.size() && run.at(start) == QLatin1Char('0'))
                    ++start;
                return run.mid(start);
            };
            const QStringView numberA = significant(runA);
            const QStringView numberB = significant(runB);
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            // With equal lengths the text order of the digits is also their numeric order, so no
            // conversion is needed and a long run cannot overflow.
            if (const int order = numberA.compare(numberB); order != 0)
                return order < 0;
            // Both positions jump past their whole run, which may differ in length: "02" against
            // "2" moves one side by two and the other by one.
            i = endA;
            j = endB;
            continue;
        }
        // Reached when at least one side is not a digit. The character codes decide, so "2-0"
        // counts as older because the hyphen sorts before the dot.
        if (a != b)
            return a < b;
        ++i;
        ++j;
    }
    // A version that ends first (an empty one too) is the smaller.
    return appVersion.size() - i < reference.size() - j;
}
