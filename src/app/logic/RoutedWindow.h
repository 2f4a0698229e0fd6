// What the request router knows of a window: that it exists and whether it holds unsaved input.
#pragma once

#include <QObject>

class RoutedWindow : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether an editor of this window holds input not yet saved.
    virtual bool holdsUnsavedInput() const = 0;
};
