// What the host hands the feedback package: server, key and the choices of its screens.
#pragma once

#include "Pellaro/FeedbackItem.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <optional>

enum class EmailFieldMode { hidden, optional, required };

struct PellaroConfiguration
{
    QString apiKey;
    QUrl baseURL;
    std::optional<QColor> accentColor;
    bool showsWishes = true;
    bool showsBugReports = true;
    EmailFieldMode emailField = EmailFieldMode::optional;
    bool attachesDeviceMetadata = true;

    // Wish if shown, then bug if shown.
    QList<FeedbackKind> enabledKinds() const
    {
        QList<FeedbackKind> kinds;
        if (showsWishes)
            kinds.append(FeedbackKind::wish);
        if (showsBugReports)
            kinds.append(FeedbackKind::bug);
        return kinds;
    }
};
