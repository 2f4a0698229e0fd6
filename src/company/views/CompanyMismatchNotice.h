// The orange notice of a document whose client belongs to another company than the document.
#pragma once

#include "company/scope/CompanyScope.h"

#include <QWidget>

#include <optional>

class StyledLabel;

class CompanyMismatchNotice : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 10;
    static constexpr int padding = 12;

    // `relatedScope` is the company of the linked record; none when there is no linked record.
    CompanyMismatchNotice(
        const CompanyScope& ownScope, std::optional<CompanyScope> relatedScope, QWidget* parent = nullptr);

    void setScopes(const CompanyScope& ownScope, std::optional<CompanyScope> relatedScope);
    bool isShown() const { return m_shown; }
    static bool mismatches(const CompanyScope& ownScope, const std::optional<CompanyScope>& relatedScope);
    StyledLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StyledLabel* m_label;
    bool m_shown = false;
};
