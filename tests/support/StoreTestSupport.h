// A real store in a temporary folder for the model tests.
#pragma once

#include "model/Entities.h"
#include "model/PersistenceController.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens (again) the controller on the store file of this test.
    void openController(PersistentStore::Options options = {});
    void closeController();

    QString storePath() const { return m_dir.filePath(QStringLiteral("Tallwick.sqlite")); }
    ObjectContext &view() { return m_controller->viewContext(); }
    PersistenceController &controller() { return *m_controller; }
    UserDefaults &defaults() { return *m_defaults; }

    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<PersistenceController> m_controller;
};

// Rows whose to-one column names a row that does not exist, over every relationship of the model,
// read through a connection of its own (what a foreign-key check would find).
int orphanRowCount(const QString &storePath);

// Another context of the store (another window's work) changes or deletes the record and saves; the
// view context merges that save soon after, as it merges every other context's save.
void saveInAnotherContext(PersistenceController &controller, const ManagedObject &record,
                          const std::function<void(ObjectContext &, ManagedObject &)> &work);
// The same, returning once the view context has merged that save, so that what the screens do with
// it (or leave undone) can be checked.
void saveInAnotherContextAndMerge(PersistenceController &controller, const ManagedObject &record,
                                  const std::function<void(ObjectContext &, ManagedObject &)> &work);

// Another process on the store file: runs `program` (the tests' store writer) with the store's path
// and the arguments, and succeeds once it has ended with exit code 0.
::testing::AssertionResult runInAnotherProcess(const QString &program, const QString &storePath,
                                               const QStringList &arguments);

// Saves the context and fails the test with the error when the save fails.
#define ASSERT_SAVED(context)                                                          \
    do {                                                                               \
        Status saved_ = (context).saveIfChanged();                                     \
        ASSERT_TRUE(saved_.ok()) << qPrintable(saved_.error().fullDescription());      \
    } while (false)
