// Makes a country the active company's for the life of a test step, and forgets it again even when
// an assertion leaves the step early.
#pragma once

#include "tax/CurrencyStore.h"

#include <QString>

struct ActiveCompanyCountry
{
    explicit ActiveCompanyCountry(const char* code) { CurrencyStore::setActiveCompanyCountry(QString::fromLatin1(code)); }
    ~ActiveCompanyCountry() { CurrencyStore::setActiveCompanyCountry(std::nullopt); }
    ActiveCompanyCountry(const ActiveCompanyCountry&) = delete;
    ActiveCompanyCountry& operator=(const ActiveCompanyCountry&) = delete;
};
