// Expected values read straight from a reference file with libxml2's XPath, independent of the
// reader under test, and the reading's JSON looked up by key ("lines[2].item.name").
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class ReferenceXPath
{
public:
    explicit ReferenceXPath(const QByteArray& xml);
    ~ReferenceXPath();
    ReferenceXPath(const ReferenceXPath&) = delete;
    ReferenceXPath& operator=(const ReferenceXPath&) = delete;

    bool isValid() const { return m_context != nullptr; }
    // string(expression) and count(expression).
    QString string(const QString& expression) const;
    int count(const QString& expression) const;

private:
    void* m_document = nullptr;
    void* m_context = nullptr;
};

// Every step of a path of prefixed names narrowed to its first match, as the reader follows it.
QString firstPath(const QString& base, const QString& steps);

// The JSON value under a dotted key with list indices, as text; absent when missing.
std::optional<QString> jsonText(const QJsonObject& object, const QString& key);
