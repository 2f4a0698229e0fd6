// What the restore sheet shows of a plan before anything is written, and of a result after: the
// header lines, the counts of what is missing and what is there, the changed numbers and the notes,
// all as German texts in the order the sheet lays them out.
#pragma once

#include "backup/BackupRestorePlan.h"
#include "backup/BackupRestorer.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct BackupRestorePreview
{
    // A count row (label and number) or a renumbering row (name and "old → new").
    struct Row
    {
        QString label;
        QString value;
    };

    struct Block
    {
        QString title;
        QList<Row> rows;
        // "… und N weitere" under a renumbering list cut at 20 rows; empty otherwise.
        QString moreLine;
    };

    enum class Tone { secondary, orange };

    struct Note
    {
        QString text;
        QString symbol;
        Tone tone = Tone::secondary;
    };

    static constexpr int renumberingRowLimit = 20;
    static constexpr int skippedNumberLimit = 10;

    QString createdLine;
    QString originLine;
    // Empty when the manifest names no company.
    QString companiesLine;
    // None when nothing is missing: the sheet then says so.
    std::optional<Block> missing;
    std::optional<Block> present;
    QList<Block> renumberings;
    QList<Note> notes;
    bool offersRestore = false;

    static BackupRestorePreview make(const BackupRestorePlan& plan, const QDateTime& now, bool hasSeveralCompanies);
    // The counts of what a restore inserted; none when it inserted nothing of the listed entities.
    static std::optional<Block> restored(const BackupRestoreResult& result);
    // The entities the sheet lists, in order, with their label keys.
    static const QList<std::pair<QString, QString>>& entityLabels();
    // The first ten skipped numbers of all entities, joined, with " …" when there are more.
    static QString skippedNumberList(const BackupRestorePlan& plan);
};
