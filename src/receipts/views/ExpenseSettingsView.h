// The settings page "Ausgaben und Belege": the switch of receipt recognition, how many originals are
// stored and what they take (measured off the interface thread, a busy indicator until then), since
// when the number server's storage is full, and the retention and deletion rules of the company's
// country. Apart from the switch it changes nothing.
#pragma once

#include "receipts/ExpenseStorageUsage.h"

#include "tax/CompanyCountry.h"

#include <QWidget>

#include <memory>
#include <optional>

class ActiveCompany;
class ActivityIndicator;
class BackgroundReading;
class CardContainer;
class CompanyContextLine;
class CounterStoreMonitor;
class ModernToggle;
class ObjectContext;
class QLayout;
class QVBoxLayout;
class StyledLabel;
class UserDefaults;

class ExpenseSettingsView : public QWidget
{
    Q_OBJECT

public:
    // Below this width the page counts as compact: less padding.
    static constexpr int compactWidth = 700;

    struct Services
    {
        ObjectContext& context;
        ActiveCompany& activeCompany;
        UserDefaults& defaults;
        CounterStoreMonitor* monitor = nullptr; // the shared one when none
    };

    // How long originals are kept in a country, by which law, and the procedure text.
    struct RetentionRule
    {
        CompanyCountry country;
        qint64 years = 0;
        QString legalReference;
        QString procedureKey;
    };
    // The rule of the country text (any case); an unknown text and none give Germany's.
    static RetentionRule retentionRule(const std::optional<QString>& country);

    explicit ExpenseSettingsView(Services services, QWidget* parent = nullptr);
    ~ExpenseSettingsView() override;

    std::optional<ExpenseStorageUsage> usage() const { return m_usage; }
    // Measures the figures again off the interface thread; the earlier ones stay shown meanwhile.
    void loadUsage();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CardContainer* addCard(const QString& name, const QString& titleKey, const QString& icon, int spacing);
    void buildRecognitionCard();
    void buildOriginalsCard();
    void buildNumberServerCard();
    void buildRetentionCard();
    void setUsage(const ExpenseStorageUsage& usage);
    void updateStorageFull();
    void updateCompany();

    Services m_services;
    CounterStoreMonitor& m_monitor;
    QLayout* m_page = nullptr;
    QList<CardContainer*> m_cards;
    bool m_compact = false;
    QVBoxLayout* m_column = nullptr;
    CompanyContextLine* m_companyLine = nullptr;
    ModernToggle* m_recognition = nullptr;
    ActivityIndicator* m_measuring = nullptr;
    QWidget* m_figures = nullptr;
    QWidget* m_trashRow = nullptr;
    StyledLabel* m_documentCount = nullptr;
    StyledLabel* m_totalBytes = nullptr;
    StyledLabel* m_trashedBytes = nullptr;
    QWidget* m_storageFullHint = nullptr;
    StyledLabel* m_storageFullText = nullptr;
    StyledLabel* m_retention = nullptr;
    StyledLabel* m_procedure = nullptr;
    std::optional<ExpenseStorageUsage> m_usage;
    std::unique_ptr<BackgroundReading> m_usageReading;
};
