// A written e-invoice read back with QXmlStreamReader: every element with its path, attributes and
// text, so that tests look up business terms by path and add up amounts in cents.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

struct WrittenElement
{
    // Qualified names from the root down, joined with "/".
    QString path;
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
};

class WrittenXML
{
public:
    explicit WrittenXML(const QByteArray& bytes)
    {
        QXmlStreamReader reader(bytes);
        QStringList path;
        QList<qsizetype> open;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                path.append(reader.qualifiedName().toString());
                open.append(m_elements.size());
                m_elements.append({ path.join(u'/'), reader.qualifiedName().toString(), reader.attributes(), QString() });
            } else if (reader.isCharacters() && !open.isEmpty()) {
                m_elements[open.last()].text += reader.text().toString();
            } else if (reader.isEndElement()) {
                path.removeLast();
                open.removeLast();
            }
        }
        m_error = reader.hasError() ? reader.errorString() : QString();
    }

    QString error() const { return m_error; }
    const QList<WrittenElement>& elements() const { return m_elements; }
    QString rootName() const { return m_elements.isEmpty() ? QString() : m_elements.first().name; }

    // The elements whose path ends with the given suffix ("ram:SellerTradeParty/ram:Name").
    QList<WrittenElement> all(const QString& pathSuffix) const
    {
        QList<WrittenElement> found;
        for (const WrittenElement& element : m_elements)
            if (element.path.endsWith(pathSuffix))
                found.append(element);
        return found;
    }
    QStringList texts(const QString& pathSuffix) const
    {
        QStringList found;
        for (const WrittenElement& element : all(pathSuffix))
            found.append(element.text);
        return found;
    }
    QString text(const QString& pathSuffix) const
    {
        const QStringList found = texts(pathSuffix);
        return found.isEmpty() ? QString() : found.first();
    }
    bool has(const QString& pathSuffix) const { return !all(pathSuffix).isEmpty(); }

    // An amount element in cents; -1e9 when it is missing or not a plain decimal with a point.
    qint64 cents(const QString& pathSuffix) const { return centsOf(text(pathSuffix)); }
    qint64 sumCents(const QString& pathSuffix) const
    {
        qint64 sum = 0;
        for (const QString& value : texts(pathSuffix))
            sum += centsOf(value);
        return sum;
    }

    static qint64 centsOf(const QString& text)
    {
        static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$"));
        if (!decimal.match(text).hasMatch())
            return -1000000000;
        return qint64(std::llround(text.toDouble() * 100));
    }

private:
    QList<WrittenElement> m_elements;
    QString m_error;
};
