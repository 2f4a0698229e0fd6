// The card of the numbering settings that starts a company's document numbering afresh: offered
// while the company has issued nothing, after a confirmation, at the shared counter database too
// while one is attached.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CompanyProfile;
class ModernActionButton;
class NumberAuthority;
class ObjectContext;
class StyledLabel;

class CounterResetCard : public QWidget
{
    Q_OBJECT

public:
    // `profile` answers the company whose counters are meant (the window's); `authority` the counter
    // store in use now, none for this computer's own counters.
    CounterResetCard(ObjectContext& context, std::function<CompanyProfile*()> profile,
        std::function<std::shared_ptr<NumberAuthority>()> authority, QWidget* parent = nullptr);

    ModernActionButton* resetButton() const { return m_reset; }
    // The line under the button: why the reset is not offered, or how the last one ended.
    QString noteText() const;
    QMessageBox* confirmation() const { return m_confirmation; }
    // While a confirmed reset waits for its end (the shared database answers later).
    bool isRunning() const { return m_running; }

    // Asks first; the confirmation's destructive button runs reset().
    void requestReset();
    void reset();
    // Offers the reset exactly while the company has issued nothing.
    void refresh();

private:
    ObjectContext& m_context;
    std::function<CompanyProfile*()> m_profile;
    std::function<std::shared_ptr<NumberAuthority>()> m_authority;
    ModernActionButton* m_reset;
    StyledLabel* m_note;
    QPointer<QMessageBox> m_confirmation;
    bool m_running = false;
};
