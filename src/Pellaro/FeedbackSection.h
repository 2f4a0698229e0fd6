// The status sections of a feedback list: which statuses form a section, its title, whether it starts
// collapsed, and their order, for wishes and for bug reports.
#pragma once

#include "Pellaro/FeedbackItem.h"

struct FeedbackSection
{
    QString id;
    QString title;
    QList<FeedbackItem> items;
    bool startsCollapsed = false;

    // Sections in table order, each with its items in input order; empty buckets give none. The
    // table follows the kind argument, not the items' own kinds.
    static QList<FeedbackSection> sections(const QList<FeedbackItem>& items, FeedbackKind kind);
};
