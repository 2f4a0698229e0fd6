// A real store in a temporary folder for the model tests.
#include "StoreTestSupport.h"

void StoreTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.ini")));
    openController();
}

void StoreTest::TearDown()
{
    closeController();
}

void StoreTest::openController(PersistentStore::Options options)
{
    options.externalChangePollMs = 50;
    m_controller = std::make_unique<PersistenceController>(false, storePath(), m_defaults.get(), options);
    ASSERT_FALSE(m_controller->loadState()->error().has_value())
        << qPrintable(m_controller->loadState()->error()->fullDescription());
}

void StoreTest::closeController()
{
    m_controller.reset();
}
