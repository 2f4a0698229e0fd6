// The company scope that travels down a tree of view objects: set on an object, it holds for the
// object and everything below it until an object further down sets another.
#pragma once

#include "company/scope/CompanyScope.h"

class QObject;

class CompanyScopeKey
{
public:
    CompanyScopeKey() = delete;

    // The main company: what a tree without any scope set reads.
    static const CompanyScope& defaultValue();
    // The scope set on the object or on its nearest ancestor that has one; else the default.
    static CompanyScope value(const QObject* object);
    static void setValue(QObject* object, const CompanyScope& scope);
    // Lets the object read its ancestors' scope again.
    static void clearValue(QObject* object);
};
