// The country of an address as a menu of all countries.
#include "ui/views/CountryPickerField.h"

#include "store/LocalizedStrings.h"
#include "tax/CountryNameNormalizer.h"
#include "format/DateFormatting.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernMenuField.h"
#include "ui/views/StyledLabel.h"

#include <QComboBox>
#include <QHash>
#include <QVBoxLayout>

namespace {
const QString unrecognisedTag = QStringLiteral("?");

// The initial letter a name is sorted under: its first letter without accents, upper-cased ("Ägypten" A).
QChar initialOf(const QString& name)
{
    const QString plain = name.normalized(QString::NormalizationForm_D);
    for (const QChar c : plain) {
        if (c.isLetter())
            return c.toUpper();
    }
    return QLatin1Char('#');
}

// The other countries under their initial letters, consecutive letters together while their
// countries fit one submenu: "A – B", "C – F", "S".
void groupByInitials(QList<CountryPickerField::Entry>& rest, const QStringList& names)
{
    QList<QPair<QChar, int>> letters; // initial, count, in list order
    for (const QString& name : names) {
        const QChar initial = initialOf(name);
        if (letters.isEmpty() || letters.last().first != initial)
            letters.append({ initial, 0 });
        ++letters.last().second;
    }
    QHash<QChar, QString> titles;
    for (qsizetype first = 0; first < letters.size();) {
        qsizetype last = first;
        int total = letters[first].second;
        while (last + 1 < letters.size() && total + letters[last + 1].second <= CountryPickerField::groupSize)
            total += letters[++last].second;
        const QString title = first == last ? QString(letters[first].first)
                                            : QString(letters[first].first) + QStringLiteral(" – ") + letters[last].first;
        for (qsizetype i = first; i <= last; ++i)
            titles.insert(letters[i].first, title);
        first = last + 1;
    }
    for (qsizetype i = 0; i < rest.size(); ++i)
        rest[i].group = titles.value(initialOf(names[i]));
}

} // namespace

CountryPickerField::CountryPickerField(const QString& label, const QString& country, const QString& home,
    const std::optional<QString>& noneLabelKey, QWidget* parent)
    : QWidget(parent)
    , m_country(country)
    , m_home(home)
    , m_noneLabelKey(noneLabelKey)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    m_menu = new MenuPickerBox;
    m_menu->setMaxVisibleItems(20);
    // The longest country names would make the field wider than the narrow card columns; there the
    // chosen name takes a second line, the open menu shows it whole.
    m_menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_menu->setMinimumContentsLength(16);
    AppScaledFontModifier::apply(m_menu, { TextStyle::Body });
    m_row = new ModernMenuField(label, QStringLiteral("globe"), m_menu, this);
    column->addWidget(m_row);
    m_hint = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary(), this);
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);
    connect(m_menu, &QComboBox::activated, this, &CountryPickerField::picked);
    rebuild();
}

void CountryPickerField::setCountry(const QString& country)
{
    // The menu already shows it: a form showing its values again must not refill 250 entries.
    if (country == m_country && m_menu->count() > 0)
        return;
    m_country = country;
    rebuild();
}

std::optional<QString> CountryPickerField::unrecognisedText(const QString& country)
{
    if (CountryNameNormalizer::isoCode(country))
        return std::nullopt;
    const QString trimmed = country.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

QString CountryPickerField::selection(const QString& country)
{
    if (const auto code = CountryNameNormalizer::isoCode(country))
        return *code;
    return unrecognisedText(country) ? unrecognisedTag : QString();
}

QString CountryPickerField::flag(const QString& text)
{
    QString result;
    for (const char32_t scalar : text.toUcs4()) {
        const char32_t shifted = scalar + 0x1F1A5;
        if (shifted <= 0x10FFFF)
            result.append(QString::fromUcs4(&shifted, 1));
    }
    return result;
}

QString CountryPickerField::rowTitle(const QString& code)
{
    return rowTitle(code, CountryNameNormalizer::regionName(code.toUpper(), DateFormatting::currentLocaleIdentifier()));
}

QString CountryPickerField::rowTitle(const QString& code, const QString& name)
{
    return flag(code.toUpper()) + QLatin1Char(' ') + name;
}

QList<CountryPickerField::Entry> CountryPickerField::countryEntries(const QString& home)
{
    // The same for every field of one company: naming all countries in the locale is the dearest
    // part of an address form, paid here once per company country instead of at every form.
    static QHash<QString, QList<Entry>> built;
    const QString key = home + QLatin1Char('|') + DateFormatting::currentLocaleIdentifier();
    if (const auto found = built.constFind(key); found != built.constEnd())
        return *found;
    QList<Entry> list;
    const QStringList suggested = CountryNameNormalizer::favoriteCodes(home);
    for (const QString& code : suggested)
        list.append({ rowTitle(code), code, false, QString() });
    list.append({ QString(), QString(), true, QString() });
    QList<Entry> rest;
    QStringList names;
    const QString locale = DateFormatting::currentLocaleIdentifier();
    for (const QString& code : CountryNameNormalizer::remainingCodes(suggested)) {
        const QString name = CountryNameNormalizer::regionName(code, locale);
        rest.append({ rowTitle(code, name), code, false, QString() });
        names.append(name);
    }
    groupByInitials(rest, names);
    list.append(rest);
    // A stored home is a country code or a short name: the keys stay few, but none is trusted.
    if (built.size() >= 32)
        built.clear();
    built.insert(key, list);
    return list;
}

QList<CountryPickerField::Entry> CountryPickerField::entries(
    const QString& country, const QString& home, const std::optional<QString>& noneLabelKey)
{
    QList<Entry> list;
    if (noneLabelKey)
        list.append({ LocalizedStrings::text(*noneLabelKey), QString(), false, QString() });
    else if (country.trimmed().isEmpty())
        list.append({ LocalizedStrings::text(QStringLiteral("country.choose")), QString(), false, QString() });
    if (const auto unknown = unrecognisedText(country))
        list.append({ LocalizedStrings::format(QStringLiteral("country.unknown.item %@"), { *unknown }), unrecognisedTag,
            false, QString() });
    list.append(countryEntries(home));
    return list;
}

void CountryPickerField::rebuild()
{
    m_rebuilding = true;
    m_menu->clear();
    const QString chosen = selection(m_country);
    int chosenIndex = -1;
    for (const Entry& entry : entries(m_country, m_home, m_noneLabelKey)) {
        if (entry.isDivider) {
            m_menu->insertSeparator(m_menu->count());
            continue;
        }
        if (chosenIndex < 0 && entry.tag == chosen)
            chosenIndex = m_menu->count();
        m_menu->addItem(entry.title, entry.tag);
        if (!entry.group.isEmpty())
            m_menu->setItemData(m_menu->count() - 1, entry.group, MenuPickerBox::groupRole);
    }
    m_menu->setCurrentIndex(chosenIndex);
    const auto unknown = unrecognisedText(m_country);
    if (unknown) {
        const QString hint = LocalizedStrings::format(QStringLiteral("country.unknown.hint %@"), { *unknown });
        m_hint->setText(hint);
        // The line stays as high once the user has picked a country, so that nothing below moves up
        // under the pointer.
        m_hint->keepRoomFor({ hint });
    }
    m_hint->setVisible(unknown.has_value());
    m_rebuilding = false;
}

void CountryPickerField::picked(int index)
{
    if (m_rebuilding || index < 0)
        return;
    const QString tag = m_menu->itemData(index).toString();
    // The unrecognised entry stands for the stored text: choosing it again changes nothing.
    if (tag == unrecognisedTag)
        return;
    m_country = tag;
    rebuild();
    Q_EMIT countryChanged(m_country);
}
