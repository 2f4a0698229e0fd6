// The invoice detail's issuing and cancellation with their dialogs: the issue confirmation (with
// "today" for a past date), the answers when a number could not be confirmed (again, with a local
// number, or keep the draft), and the cancellation prompt. Its alerts open in the screen's slot.
#pragma once

#include <QObject>

#include <functional>
#include <optional>

class CompanyProfile;
class DocumentIssuing;
class InvoiceDetailView;

class InvoiceDetailIssuing : public QObject
{
    Q_OBJECT

public:
    // A child of the screen; it ends with it, and so do its pending steps.
    explicit InvoiceDetailIssuing(InvoiceDetailView& screen);

    // Issuing with its confirmation; `then` runs once the invoice is issued (at once when it is).
    void requestIssue(std::function<void()> then);
    void requestCancellation();

private:
    // The profile of the invoice's company; without one the screen says so and null comes back.
    CompanyProfile* profileOrSayMissing();
    // Issuing in the screen's context, its numbers confirmed by the screen's number authority.
    DocumentIssuing authorizedIssuing() const;
    void issue(std::function<void()> then);
    void issueWithPendingAction();
    void issueWithTodaysDate();
    void forceIssue();
    void showIssueConfirmation();
    void showIssueUncertainty();
    void issueCancellation(bool force);
    void showCancellationUncertainty();
    // The three answers when a number could not be confirmed: again, with a local number, or not.
    enum class Uncertainty { retry, force, keep };
    void presentUncertainty(const QString& title, const QString& message, const QString& name, const QString& keepTitle,
        const QString& keepName, std::function<void(Uncertainty)> chosen);

    InvoiceDetailView& m_screen;
    // What runs once the confirmed invoice is issued; kept across the uncertainty alert.
    std::optional<std::function<void()>> m_pendingIssuedAction;
};
