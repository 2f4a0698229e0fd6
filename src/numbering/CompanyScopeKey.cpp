// The company scope of a tree of view objects.
#include "numbering/CompanyScopeKey.h"

#include <QObject>
#include <QVariant>

namespace {

// Keeps a company scope as a dynamic property of a QObject and finds it by walking up the parents,
// falling back to the main company.
constexpr char propertyName[] = "companyScope";

} // namespace

const CompanyScope& CompanyScopeKey::defaultValue()
{
    static const CompanyScope scope = CompanyScope::main();
    return scope;
}

CompanyScope CompanyScopeKey::value(const QObject* object)
{
    for (const QObject* node = object; node; node = node->parent()) {
        const QVariant stored = node->property(propertyName);
        // An unset property gives an invalid variant, whose type differs, so the search goes on to
        // the parent.
        if (stored.metaType() == QMetaType::fromType<CompanyScope>())
            return stored.value<CompanyScope>();
    }
    return defaultValue();
}

void CompanyScopeKey::setValue(QObject* object, const CompanyScope& scope)
{
    if (object)
        object->setProperty(propertyName, QVariant::fromValue(scope));
}

void CompanyScopeKey::clearValue(QObject* object)
{
    // Setting an invalid variant removes a dynamic property.
    if (object)
        object->setProperty(propertyName, QVariant());
}
