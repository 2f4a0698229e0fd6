// The form for a new wish or bug report: title, description, e-mail as configured and, for bug
// reports, the device facts; it checks the input, sends it and hands the store the new entry. Typed
// text is given up only when the user says so; a sending whose answer never came leaves the form
// checking with the server whether the entry arrived before it can be sent again.
#pragma once

#include "Pellaro/FeedbackItem.h"
#include "Pellaro/PellaroError.h"

#include <QWidget>

#include <functional>
#include <optional>

class FeedbackStore;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;

class SubmitFeedbackView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int titleLimit = 100;
    static constexpr int descriptionLimit = 2000;
    static constexpr int footerFrom = 1801;
    // The space between the form and the edge of the sheet or window that holds it.
    static constexpr int margin = 20;

    SubmitFeedbackView(FeedbackKind kind, FeedbackStore& store, const QString& initialTitle = {},
        const QString& initialDescription = {}, QWidget* parent = nullptr);

    // User-perceived characters, not code units.
    static qsizetype characterCount(const QString& text);
    static QString firstCharacters(const QString& text, qsizetype count);
    // The text the user reads after sending the created entry.
    static QString confirmationText(const FeedbackItem& created);

    bool isValid() const;
    bool isSending() const { return m_sending; }
    std::optional<FeedbackMetadata> metadata() const { return m_metadata; }
    QString windowTitleText() const;

    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QLineEdit* emailField() const { return m_email; }
    QLabel* descriptionFooter() const { return m_footer; }
    QWidget* metadataSection() const { return m_metadataSection; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* cancelButton() const { return m_cancel; }
    QMessageBox* errorAlert() const { return m_alert; }

    // "Senden", or after an unanswered sending "Prüfen, ob angekommen".
    void submit();

    // ---- Giving up the form ---------------------------------------------------------------------
    // Whether closing the form now would throw away text the user typed.
    bool needsDiscardQuestion() const;
    // Runs `discard` at once when nothing typed would be lost, otherwise after the user confirms
    // the question; the form then asks no more.
    void askToDiscard(std::function<void()> discard);
    // Whether the last sending went unanswered and is not checked yet: sending again waits for the check.
    bool isUncertain() const { return m_uncertain; }
    QLabel* uncertainNotice() const { return m_notice; }
    QMessageBox* discardQuestion() const { return m_question; }

Q_SIGNALS:
    // Once, after the store has the new entry.
    void submitted(const QString& confirmation);
    void cancelled();

private:
    void capTitle();
    void capDescription();
    void updateState();
    void showError(const QString& message);
    void checkArrival();
    void showNotice(const QString& text);

    FeedbackKind m_kind;
    FeedbackStore& m_store;
    std::optional<FeedbackMetadata> m_metadata;
    bool m_sending = false;
    bool m_uncertain = false;
    bool m_discardConfirmed = false;
    // What the form opened with and what its unanswered sending sent.
    QString m_initialTitle;
    QString m_initialDescription;
    CreateFeedbackRequest m_sent;
    QLineEdit* m_title;
    QPlainTextEdit* m_description;
    QLabel* m_footer;
    QLineEdit* m_email = nullptr;
    QWidget* m_metadataSection = nullptr;
    QPushButton* m_cancel;
    QPushButton* m_submit;
    QMessageBox* m_alert = nullptr;
    QMessageBox* m_question = nullptr;
    QLabel* m_notice = nullptr;
};
