// The country of an address as a menu of all countries, each with its flag and its name in the
// user's language, the company's country and its neighbours first. Stores the ISO code; a stored
// country name it recognises selects that country, a text it does not recognise stays stored, is
// offered as an entry of its own and explained below the field.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class ModernMenuField;
class QComboBox;
class StyledLabel;

class CountryPickerField : public QWidget
{
    Q_OBJECT

public:
    // `label` is the field's caption key, `home` the company's country code; `noneLabelKey` names an
    // entry that means no country, for forms that offer one.
    CountryPickerField(const QString& label, const QString& country, const QString& home,
        const std::optional<QString>& noneLabelKey = std::nullopt, QWidget* parent = nullptr);

    const QString& country() const { return m_country; }
    // The stored text as the form holds it; rebuilds the entries.
    void setCountry(const QString& country);

    // The stored text when it names no country (trimmed); none for a code, a known name or blanks.
    static std::optional<QString> unrecognisedText(const QString& country);
    // The tag the menu shows as chosen: the code, "?" for an unrecognised text, empty otherwise.
    static QString selection(const QString& country);
    // Each scalar shifted into the regional indicator symbols ("DE" → the German flag).
    static QString flag(const QString& text);
    // The flag of the upper-cased code, a blank and the country's name in the current locale.
    static QString rowTitle(const QString& code);
    // The same with the country's name already looked up.
    static QString rowTitle(const QString& code, const QString& name);

    struct Entry
    {
        QString title;
        QString tag;
        bool isDivider = false;
        // The submenu an entry opens from: the other countries are listed under their initial
        // letters ("A – B", "S"), a few letters together; empty for the entries of the menu itself.
        QString group;
    };
    // The menu's entries in order, the divider between suggested and other countries included.
    static QList<Entry> entries(const QString& country, const QString& home, const std::optional<QString>& noneLabelKey);
    // At most this many countries share one letter submenu, unless one letter alone has more.
    static constexpr int groupSize = 30;

    QComboBox* menu() const { return m_menu; }
    ModernMenuField* row() const { return m_row; }
    StyledLabel* hint() const { return m_hint; }

Q_SIGNALS:
    // Only a pick writes: a code, or the empty text for the entry that means no country.
    void countryChanged(const QString& country);

private:
    // The suggested countries, the divider and all other countries, for a company of `home`.
    static QList<Entry> countryEntries(const QString& home);
    void rebuild();
    void picked(int index);

    QString m_country;
    QString m_home;
    std::optional<QString> m_noneLabelKey;
    ModernMenuField* m_row;
    QComboBox* m_menu;
    StyledLabel* m_hint;
    bool m_rebuilding = false;
};
