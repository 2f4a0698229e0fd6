// A login system for tests: its availability is set by the test, and it holds every authentication
// open until the test answers it, like a prompt the user has not answered yet.
#pragma once

#include "app/logic/AppLockAuthenticating.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>

// What the scripted login system does: its availability and the answers it holds back until the
// test releases them, like a prompt the user has not answered yet.
struct Script
{
    AppLockAvailability availability = AppLockAvailability::available;
    std::optional<QString> biometry;
    QStringList reasons;
    std::deque<std::function<void(bool)>> open;
    int authenticatorsMade = 0;
    int biometryAsked = 0;

    void answer(bool success)
    {
        ASSERT_FALSE(open.empty());
        auto done = std::move(open.front());
        open.pop_front();
        done(success);
    }
};

class ScriptedAuthenticator : public AppLockAuthenticating
{
public:
    explicit ScriptedAuthenticator(Script& script)
        : m_script(script)
    {
    }
    std::optional<QString> biometryLabel() const override
    {
        ++m_script.biometryAsked;
        return m_script.biometry;
    }
    AppLockAvailability availability() override { return m_script.availability; }
    void authenticate(const QString& reason, std::function<void(bool)> done) override
    {
        m_script.reasons << reason;
        m_script.open.push_back(std::move(done));
    }

private:
    Script& m_script;
};

