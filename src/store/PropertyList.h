// Reading and writing binary property lists ("bplist00") through libplist, with dates kept as the
// exact seconds since 2001-01-01 UTC that the store holds.
#pragma once

#include "store/Date.h"

#include <QByteArray>
#include <QString>

#include <plist/plist.h>

#include <cstddef>
#include <memory>
#include <optional>

class PropertyList
{
public:
    PropertyList() = delete;

    struct Free
    {
        void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
    };
    // An owned node tree.
    using Node = std::unique_ptr<void, Free>;

    // The tree of a binary property list; null when the bytes are not one.
    static Node fromBinary(const QByteArray& bytes);
    static QByteArray toBinary(plist_t node);

    // A date node holding exactly the given seconds (libplist's own date API keeps microseconds
    // only and truncates on reading, which would change a date on every round trip).
    static plist_t newDate(const Date& date);
    static plist_t newString(const QString& text);

    // Typed readers: none when the node is absent or of another type.
    static std::optional<Date> date(plist_t node);
    // A real, or an integer where a real is expected.
    static std::optional<double> real(plist_t node);
    static std::optional<bool> boolean(plist_t node);
    static std::optional<QString> string(plist_t node);
    // A whole number (libplist keeps signed values in its unsigned integer node).
    static std::optional<qint64> integer(plist_t node);
    static std::optional<QByteArray> data(plist_t node);
    static bool isDictionary(plist_t node);
    static bool isArray(plist_t node);
    static bool isData(plist_t node);

    // A text member of a snapshot kept under a dictionary key; an absent text has no key.
    template <typename T> struct TextField
    {
        const char* key;
        std::optional<QString> T::*member;
    };
    template <typename T, std::size_t N>
    static void setTextFields(plist_t dictionary, const T& object, const TextField<T> (&fields)[N])
    {
        for (const TextField<T>& field : fields)
            if (const std::optional<QString>& value = object.*field.member)
                plist_dict_set_item(dictionary, field.key, newString(*value));
    }
    // False when a key holds something other than a text; absent keys leave their members.
    template <typename T, std::size_t N>
    static bool readTextFields(plist_t dictionary, T& object, const TextField<T> (&fields)[N])
    {
        for (const TextField<T>& field : fields) {
            plist_t item = plist_dict_get_item(dictionary, field.key);
            if (!item)
                continue;
            const std::optional<QString> text = string(item);
            if (!text)
                return false;
            object.*field.member = *text;
        }
        return true;
    }
};
