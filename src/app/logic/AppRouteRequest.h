// One request posted to the request router: what to open, and in which company.
#pragma once

#include "app/logic/AppRoute.h"

#include "company/scope/CompanyScope.h"

#include <QUuid>

#include <optional>

struct AppRouteRequest
{
    QUuid id = QUuid::createUuid();
    AppRoute route;
    // The company the record belongs to; none: the company the receiving window shows.
    std::optional<CompanyScope> scope;

    bool operator==(const AppRouteRequest& other) const = default;
};
