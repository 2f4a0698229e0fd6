// The screen every window shows instead of its content while the store failed to load: what went
// wrong, a retry, the technical details to copy, and the way to report the error.
#pragma once

#include "ui/views/SheetDialog.h"

#include "store/Error.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class RoundedBox;
class StoreLoadState;

class StoreLoadFailureView : public QWidget
{
    Q_OBJECT

public:
    // What the last line of the details names: the application's version and build and the system.
    struct BundleInfo
    {
        QVariant version;
        QVariant build;
        QString systemVersion;
        // The application object's version and its "applicationBuild" property, else the ones this
        // application was built as, and the system's name.
        static BundleInfo current();
    };
    // The feedback form shown in the report sheet.
    using ReportContent = std::function<QWidget*()>;

    static constexpr int maximumColumnWidth = 520;
    static constexpr int inset = 32;
    static constexpr int spacing = 20;

    // retry tries to load the store again and answers whether it is loaded now.
    StoreLoadFailureView(StoreLoadState* loadState, std::function<bool()> retry, ReportContent reportContent = {},
        QWidget* parent = nullptr);

    // The details: the error's domain, code and description, its underlying error, and the version line.
    static QString detailsText(const std::optional<Error>& error, const BundleInfo& bundle = BundleInfo::current());

    // The error's own description, shown under the title; empty without an error.
    static QString causeText(const std::optional<Error>& error);

    bool retryFailed() const { return m_retryFailed; }
    bool copied() const { return m_copied; }
    bool showingReport() const { return m_reportSheet != nullptr; }

    QLabel* causeLabel() const { return m_cause; }
    QPushButton* retryButton() const { return m_retryButton; }
    QLabel* stillFailingLabel() const { return m_stillFailing; }
    QLabel* detailsLabel() const { return m_details; }
    QPushButton* copyButton() const { return m_copyButton; }
    QPushButton* reportButton() const { return m_reportButton; }
    SheetDialog* reportSheet() const { return m_reportSheet; }

    void retryFromButton();
    void copyDetails();
    void showReport();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshDetails();

    QPointer<StoreLoadState> m_loadState;
    std::function<bool()> m_retry;
    ReportContent m_reportContent;
    bool m_retryFailed = false;
    bool m_copied = false;
    std::optional<bool> m_active;
    QLabel* m_cause;
    QPushButton* m_retryButton;
    QLabel* m_stillFailing;
    RoundedBox* m_detailsBox;
    QLabel* m_details;
    QPushButton* m_copyButton;
    QPushButton* m_reportButton;
    QPointer<SheetDialog> m_reportSheet;
};
