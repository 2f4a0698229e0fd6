// The language of a document's texts, the lookup of the document texts in it, and the number
// style that goes with it.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariantList>

#include <optional>

class DocumentLanguage
{
public:
    enum Value : quint8 { german, english, french, polish, dutch };

    constexpr DocumentLanguage(Value value = german)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<DocumentLanguage>& allCases();
    // "de", "en", "fr", "pl", "nl"; any other text is no language.
    static std::optional<DocumentLanguage> fromRawValue(QStringView code);
    QString rawValue() const;

    // "de_DE", "en_GB", "fr_FR", "pl_PL", "nl_NL"; a Swiss document writes German and French as
    // "de_CH" and "fr_CH".
    QString localeIdentifier(bool swiss = false) const;

    // The language of the user interface: German, English, French or Polish, never Dutch.
    static DocumentLanguage interfaceLanguage();

    // The key's text in the document language (the system's own document tables): a key missing
    // in German, English, French or Polish comes back as the key itself; a Dutch text that is
    // missing is answered in English. Without a language, the interface's string tables answer.
    static QString localizedString(const QString& key, std::optional<DocumentLanguage> language);
    // The key's text used as a format: "%@", "%lld" and "%d" take the arguments in order, "%1" …
    // "%9" the argument of that number.
    static QString localizedFormat(
        const QString& key, std::optional<DocumentLanguage> language, const QVariantList& arguments);
    // A counted text: where the language's plural rules put the count in "one" and the table has
    // the key's singular ("<key>#one"), that one; the key's own text otherwise.
    static QString countedString(const QString& key, double count, std::optional<DocumentLanguage> language);
    static QString countedFormat(const QString& key, double count, std::optional<DocumentLanguage> language,
        const QVariantList& arguments);

    // The decimal separator of the language's locale; "," when the locale has none.
    QString decimalSeparator() const;
    // What follows a percentage: " %" in German and French, "%" in English, Polish and Dutch.
    QString percentSuffix() const;

private:
    Value m_value;
};
