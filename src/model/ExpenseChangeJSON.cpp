// The JSON text of the change history of expenses.
#include "model/ExpenseChangeJSON.h"

#include <QByteArray>

#include <algorithm>
#include <utility>

namespace {

// A JSON string as jq writes it: quote, backslash and control characters (DEL too) escaped, the short
// forms where JSON has them, everything else as it is, a slash included.
void appendString(QByteArray& out, const QByteArray& utf8)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                out.append("\\u00");
                out.append(hex[byte >> 4]);
                out.append(hex[byte & 0xF]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

} // namespace

namespace ExpenseChangeJSON {

std::optional<QString> text(const QMap<QString, QString>& values)
{
    // Keys in the order of their code points, which is the order of their UTF-8 bytes; a map of texts
    // orders UTF-16 units instead and puts characters beyond the basic plane too early.
    QList<std::pair<QByteArray, QByteArray>> members;
    members.reserve(values.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        members.append({ it.key().toUtf8(), it.value().toUtf8() });
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray out("{");
    for (const auto& [key, value] : std::as_const(members)) {
        if (out.size() > 1)
            out.append(',');
        appendString(out, key);
        out.append(':');
        appendString(out, value);
    }
    out.append('}');
    return QString::fromUtf8(out);
}

} // namespace ExpenseChangeJSON
