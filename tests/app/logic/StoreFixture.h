// A store, user defaults and an active company of their own for the shell's tests, with helpers
// that add companies; no windows.
#pragma once

#include "TestSupport.h"

#include "company/ActiveCompany.h"
#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Gives a test its own store file and defaults in a temporary directory, an active company, and
// helpers that insert and save company records. SetUp creates the defaults first because the
// controller and the company are built on them, and TearDown releases the three in reverse order.
class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.ini")));
        m_controller = std::make_unique<PersistenceController>(
            false, m_dir.filePath(QStringLiteral("Tallwick.sqlite")), m_defaults.get());
        // A store that did not load ends the set-up here, and the test body is then skipped.
        ASSERT_FALSE(m_controller->loadState()->error().has_value());
        m_company = std::make_unique<ActiveCompany>(*m_defaults);
    }

    void TearDown() override
    {
        // Queued work is delivered while the company, controller and defaults still exist.
        TestSupport::deliverQueued();
        m_company.reset();
        m_controller.reset();
        m_defaults.reset();
    }

    ObjectContext& view() { return m_controller->viewContext(); }

    CompanyProfile* addMainProfile(const QString& name)
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(name);
        // EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(view().saveIfChanged().ok());
        return profile;
    }

    AdditionalCompany* addAdditionalCompany(const QString& name)
    {
        auto* company = view().insert<AdditionalCompany>();
        company->setCompanyName(name);
        EXPECT_TRUE(view().saveIfChanged().ok());
        return company;
    }

    // A failed count gives -1, so it cannot be mistaken for a store without profiles.
    int mainProfileCount() { return view().count(FetchRequest(CompanyProfile::entityDescription())).valueOr(-1); }

    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<PersistenceController> m_controller;
    std::unique_ptr<ActiveCompany> m_company;
};
