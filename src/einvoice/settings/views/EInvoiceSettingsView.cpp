// The e-invoice settings page.
#include "einvoice/settings/views/EInvoiceSettingsView.h"

#include "einvoice/settings/EInvoiceSettings.h"

#include "company/ActiveCompany.h"
#include "company/CurrentCompanyProfile.h"
#include "company/views/CompanyContextLine.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/Hairline.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/PageScrollArea.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Builds the e-invoice settings page and keeps it in step with the stored switch, the active
// company and the page width. The constructor creates the widgets once; later signals change their
// text, state or visibility instead of rebuilding them. The toggle writes to the defaults, and a
// change signal from the defaults sets the toggle, so several open pages agree. The legal note
// comes from the followed profile, and resize events drive the compact layout through one flag
// shared by the padding and the cards.
QString localized(const QString& text)
{
    return LocalizedStrings::text(text);
}

// The label has no parent yet; the layout it is added to hands it to the widget that owns the
// layout.
StyledLabel* wrapped(const QString& text, const FontSpec& font, const QColor& color)
{
    auto* label = new StyledLabel(text, font, color);
    label->setWordWrap(true);
    return label;
}

// Accent colours of the notes below, for the symbol at full strength and for the ground at low
// opacity.
const QColor green(0x34, 0xC7, 0x59);
const QColor indigo(0x58, 0x56, 0xD6);
const QColor purple(0xAF, 0x52, 0xDE);

// The faint rounded ground of a note.
class TintedBox : public QWidget
{
public:
    explicit TintedBox(const QColor& color)
        : m_color(color)
    { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a pen the shape has no outline, so the ground shows as a plain tint.
        painter.setPen(Qt::NoPen);
        // The symbol uses the same colour undiluted; at 6 percent the ground stays faint enough
        // for the text on it to be read.
        painter.setBrush(DesignTokens::withOpacity(m_color, 0.06));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    QColor m_color;
};

} // namespace

// The returned box has no parent; the caller must add it to a layout or take ownership. The text
// is the German key and is translated here, so callers pass it untranslated.
QWidget* EInvoiceSettingsView::infoBox(const QString& icon, const QColor& color, const QString& text)
{
    auto* box = new TintedBox(color);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    auto* symbol = new SymbolView(icon, { TextStyle::Body }, color);
    // Aligned to the top so that the symbol stays beside the first line when the text wraps over
    // several lines.
    row->addWidget(symbol, 0, Qt::AlignTop);
    row->addWidget(wrapped(localized(text), { TextStyle::Subheadline }, DesignTokens::secondary()), 1);
    return box;
}

QWidget* EInvoiceSettingsView::infoRow(const QString& icon, const QString& text)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* symbol = new SymbolView(icon, { TextStyle::Body }, DesignTokens::secondary());
    // A fixed width makes the texts of several rows start at the same column, however wide their
    // symbols are.
    symbol->setFixedWidth(22);
    row->addWidget(symbol, 0, Qt::AlignTop);
    auto* label = wrapped(localized(text), { TextStyle::Body }, DesignTokens::secondary());
    // The constructor finds the legal note's label by this name. Changing it here alone would
    // leave m_legalLabel null, and updateLegalText uses that pointer without a check.
    label->setObjectName(QStringLiteral("infoRowText"));
    row->addWidget(label, 1);
    return line;
}

// The defaults and the active company are kept as references, so both must outlive the page. The
// profile follower is a child of the page and is deleted with it.
EInvoiceSettingsView::EInvoiceSettingsView(
    UserDefaults& defaults, ActiveCompany& activeCompany, ObjectContext& context, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_activeCompany(activeCompany)
    , m_profile(new CurrentCompanyProfile(this))
{
    setWindowTitle(localized(QStringLiteral("eRechnung")));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* title = new StyledLabel(localized(QStringLiteral("eRechnung")), { TextStyle::Title2, QFont::Bold }, DesignTokens::primary());
    title->setContentsMargins(24, 20, 24, 0);
    outer->addWidget(title);
    auto* scroll = pageScrollArea();
    outer->addWidget(scroll);
    auto* canvas = new QWidget;
    m_canvasLayout = new QHBoxLayout(canvas);
    auto* page = new QWidget;
    // The maximum width works together with the stretches below: space beyond it goes to the two
    // sides in equal parts and centres the page.
    page->setMaximumWidth(maximumContentWidth);
    m_canvasLayout->addStretch(1);
    // With stretch factors of 1, 100 and 1 a narrow window gives the page nearly the full width,
    // about 98 percent, until the maximum width takes over.
    m_canvasLayout->addWidget(page, 100);
    m_canvasLayout->addStretch(1);
    scroll->setWidget(canvas);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);

    m_companyLine = new CompanyContextLine(activeCompany);
    stack->addWidget(m_companyLine);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(20);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QVBoxLayout* column : { left, right }) {
        column->setSpacing(20);
        // Equal stretch factors share the width evenly between the two columns.
        columns->addLayout(column, 1);
    }
    stack->addLayout(columns);
    stack->addStretch(1);

    // Cards are created through this helper so that they also land in m_cards. A card made without
    // it would miss the compact switch in applyPadding.
    const auto card = [this](const QString& titleKey, const QString& icon, int spacing) {
        auto* made = new CardContainer(titleKey, icon);
        made->contentLayout()->setSpacing(spacing);
        m_cards.append(made);
        return made;
    };

    // The format switches "ZUGFeRD / Factur-X aktivieren" and "Peppol BIS aktivieren" are not
    // offered: every format is made whenever an export asks for it, so they would change nothing.
    CardContainer* zugferd = card(QStringLiteral("ZUGFeRD 2.0 / Factur-X"), QStringLiteral("doc.badge.gearshape"), 14);
    // The toggle receives the stored value when it is built, before its signal is connected, so
    // showing the initial state does not write to the defaults.
    m_hybridToggle = new ModernToggle(QStringLiteral("PDF-Export automatisch als Hybrid-PDF"),
        QStringLiteral("Bettet die E-Rechnungs-XML in jedes exportierte PDF ein"), QStringLiteral("doc.badge.plus"),
        EInvoiceSettings::exportsHybrid(defaults));
    connect(m_hybridToggle, &ModernToggle::isOnChanged, this,
        [this](bool on) { EInvoiceSettings::setExportsHybrid(m_defaults, on); });
    zugferd->contentLayout()->addWidget(m_hybridToggle);
    zugferd->contentLayout()->addWidget(hairline());
    zugferd->contentLayout()->addWidget(infoBox(QStringLiteral("info.circle"), DesignTokens::blue(),
        QStringLiteral("ZUGFeRD 2.0 (Deutschland) und Factur-X 1.0 (Frankreich) basieren auf demselben CII-Standard und "
                       "sind vollständig kompatibel.")));
    zugferd->contentLayout()->addWidget(infoBox(QStringLiteral("doc.badge.plus"), green,
        QStringLiteral("Das Hybrid-PDF enthält die E-Rechnung als eingebettete XML-Datei nach Factur-X-Standard. Profil "
                       "EN 16931 – akzeptiert von DATEV, lexoffice, sevDesk u.v.m.")));
    left->addWidget(zugferd);

    CardContainer* xrechnung = card(QStringLiteral("XRechnung / Leitweg-ID"), QStringLiteral("building.columns"), 14);
    xrechnung->contentLayout()->addWidget(infoBox(QStringLiteral("info.circle"), DesignTokens::blue(),
        QStringLiteral("Die Leitweg-ID wird pro Kunde in den Kundenstammdaten hinterlegt und beim Export automatisch in "
                       "die E-Rechnung übernommen.")));
    xrechnung->contentLayout()->addWidget(infoBox(QStringLiteral("building.columns"), DesignTokens::orange(),
        QStringLiteral("XRechnung ist Pflicht für Rechnungen an Behörden und öffentliche Auftraggeber. Die Leitweg-ID "
                       "identifiziert den jeweiligen Rechnungsempfänger.")));
    xrechnung->contentLayout()->addWidget(infoBox(QStringLiteral("square.and.arrow.up"), indigo,
        QStringLiteral("Der Export „XRechnung XML“ (XRechnung 3.0) steht in der Rechnungs-Detailansicht unter „Weitere "
                       "Exportformate“ bereit. Erforderlich sind die Leitweg-ID des Kunden, Telefon und E-Mail im "
                       "Unternehmensprofil sowie eine Bankverbindung (IBAN) oder SEPA-Lastschrift – fehlende Angaben "
                       "werden vor dem Export benannt.")));
    left->addWidget(xrechnung);

    CardContainer* peppol = card(QStringLiteral("Peppol BIS 3.0"), QStringLiteral("globe.europe.africa"), 14);
    peppol->contentLayout()->addWidget(infoBox(QStringLiteral("info.circle"), purple,
        QStringLiteral("Peppol BIS 3.0 ist der Standard für elektronische Rechnungen in Österreich und im europäischen "
                       "Peppol-Netzwerk. Basiert auf UBL 2.1 und ist konform zu EN 16931.")));
    right->addWidget(peppol);

    CardContainer* information = card(QStringLiteral("Information"), QStringLiteral("lightbulb"), 12);
    // Germany's note is a first filling that gives the row its label; updateLegalText replaces it
    // with the company's own before the constructor ends.
    QWidget* legalRow = infoRow(QStringLiteral("calendar"), EInvoiceSettings::legalText(nullptr));
    // The search runs inside this one row because the rows made by infoRow share the same object
    // name; searching the whole page could return another row's label.
    m_legalLabel = legalRow->findChild<StyledLabel*>(QStringLiteral("infoRowText"));
    information->contentLayout()->addWidget(legalRow);
    const QList<std::pair<QString, QString>> rows = {
        { QStringLiteral("flag"), QStringLiteral("ZUGFeRD / Factur-X: Standard in Deutschland und Frankreich (CII-Format)") },
        { QStringLiteral("building.columns"),
            QStringLiteral("XRechnung: Standard für Behörden und öffentliche Auftraggeber in Deutschland") },
        { QStringLiteral("globe.europe.africa"), QStringLiteral("Peppol BIS: Standard in Österreich und EU-weit (UBL-Format)") },
        { QStringLiteral("bolt"), QStringLiteral("Ermöglicht automatische Verarbeitung beim Empfänger") },
        { QStringLiteral("shield.checkered"), QStringLiteral("Alle Formate sind konform zu EN 16931") },
    };
    for (const auto& [icon, text] : rows)
        information->contentLayout()->addWidget(infoRow(icon, text));
    right->addWidget(information);
    // Cards keep their height and stand at the top of their column.
    left->addStretch(1);
    // The columns can differ in height. The stretch takes up the spare room of the shorter one,
    // which would otherwise pull its cards apart.
    right->addStretch(1);

    // Another page or window changing the setting moves this switch too.
    connect(&defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        // The signal reports changes of other keys too, so the key is compared first. The value is
        // read again from the defaults, which also applies the fallback for an unset key.
        if (key == EInvoiceSettings::defaultExportHybridKey)
            m_hybridToggle->setOn(EInvoiceSettings::exportsHybrid(m_defaults));
    });
    // Two signals lead to the same update: one for a different profile, one for changed objects,
    // such as an edited country in the profile already shown.
    connect(m_profile, &CurrentCompanyProfile::profileChanged, this, &EInvoiceSettingsView::updateLegalText);
    connect(&context, &ObjectContext::objectsDidChange, this, &EInvoiceSettingsView::updateLegalText);
    connect(&activeCompany, &ActiveCompany::companiesChanged, this, &EInvoiceSettingsView::updateCompanyLine);
    // Following starts after the connections and the label exist, so a profile change reported
    // during this call would already find its receiver ready.
    m_profile->followActiveCompany(activeCompany, context);
    // The three calls bring the page to its current state at once, without waiting for a first
    // signal or resize.
    updateLegalText();
    updateCompanyLine();
    applyPadding();
}

// Runs after a change of profile or objects. A profile that is null is passed on as it is, and the
// note then falls back to Germany's.
void EInvoiceSettingsView::updateLegalText()
{
    m_legalLabel->setText(localized(EInvoiceSettings::legalText(m_profile->profile())));
}

void EInvoiceSettingsView::updateCompanyLine()
{
    // The line naming the company helps when there is a choice: with none or one it is hidden,
    // from two on it is shown.
    m_companyLine->setVisible(m_activeCompany.companies().size() >= 2);
}

QString EInvoiceSettingsView::legalText() const
{
    return m_legalLabel->text();
}

bool EInvoiceSettingsView::showsCompanyLine() const
{
    // Asks for the hidden flag rather than for visibility, because isVisible is false for a line
    // on a page that has not been opened yet.
    return !m_companyLine->isHidden();
}

int EInvoiceSettingsView::outerPadding() const
{
    return m_compact ? 16 : 24;
}

// Applies m_compact to the page margins and the cards together. Whoever changes the flag must call
// this afterwards, or the two keep the old spacing.
void EInvoiceSettingsView::applyPadding()
{
    const int padding = outerPadding();
    m_canvasLayout->setContentsMargins(padding, padding, padding, padding);
    for (CardContainer* card : std::as_const(m_cards))
        card->setCompact(m_compact);
}

void EInvoiceSettingsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The new width comes from the event. At 699 the page is compact, at 700 it is not.
    const bool compact = event->size().width() < compactWidth;
    // Margins and cards are touched just when the limit is crossed, which spares a new layout for
    // each step while a window is being dragged.
    if (compact != m_compact) {
        m_compact = compact;
        applyPadding();
    }
}
