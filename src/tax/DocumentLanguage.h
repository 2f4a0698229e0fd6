// The language of a document's texts and the number style that goes with it.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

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

    // The decimal separator of the language's locale; "," when the locale has none.
    QString decimalSeparator() const;
    // What follows a percentage: " %" in German and French, "%" in English, Polish and Dutch.
    QString percentSuffix() const;

private:
    Value m_value;
};
