// The settings page "eRechnung": whether exported invoice PDFs become hybrid PDFs, short notes on the
// formats, and the e-invoicing duties of the company's country. Its switch is a setting of the
// installation; every open page follows a change at once.
#pragma once

#include <QWidget>

class ActiveCompany;
class CardContainer;
class CompanyContextLine;
class CurrentCompanyProfile;
class ModernToggle;
class ObjectContext;
class QBoxLayout;
class StyledLabel;
class UserDefaults;

class EInvoiceSettingsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maximumContentWidth = 900;
    // Below this width the page counts as compact: less padding.
    static constexpr int compactWidth = 700;

    EInvoiceSettingsView(
        UserDefaults& defaults, ActiveCompany& activeCompany, ObjectContext& context, QWidget* parent = nullptr);

    // A tinted note: symbol and text on a faint ground of the colour.
    static QWidget* infoBox(const QString& icon, const QColor& color, const QString& text);
    // One line of the information card: a muted symbol in a fixed column and the text.
    static QWidget* infoRow(const QString& icon, const QString& text);

    // ---- What the page shows, for tests ----------------------------------------------------
    ModernToggle* hybridToggle() const { return m_hybridToggle; }
    QString legalText() const;
    bool showsCompanyLine() const;
    int outerPadding() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateCompanyLine();
    void updateLegalText();
    void applyPadding();

    UserDefaults& m_defaults;
    ActiveCompany& m_activeCompany;
    CurrentCompanyProfile* m_profile;
    CompanyContextLine* m_companyLine = nullptr;
    ModernToggle* m_hybridToggle = nullptr;
    StyledLabel* m_legalLabel = nullptr;
    QBoxLayout* m_canvasLayout = nullptr;
    QList<CardContainer*> m_cards;
    bool m_compact = false;
};
