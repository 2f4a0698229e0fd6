// The tax-mode picker of the document editors.
#include "invoices/editor_views/TaxModePicker.h"

#include "store/LocalizedStrings.h"
#include "ui/views/ModernDropdown.h"

#include <QVBoxLayout>

// Maps one list of tax choices onto two stored values, the tax mode and the optional flat-rate
// scheme. A selection in a dropdown goes to choose or chooseMarginMode, which store the new value,
// emit a signal for what changed and call refresh. refresh rebuilds both dropdowns from the stored
// values, and setValues uses it too, without emitting. The m_refreshing flag separates these
// rebuilds from selections by the user.
TaxModePicker::TaxModePicker(TaxMode taxMode, const std::optional<FlatRateScheme>& flatRate, CompanyCountry country,
    bool includeMarginScheme, bool offersFlatRate, QWidget* parent)
    : QWidget(parent)
    , m_taxMode(taxMode)
    , m_flatRate(flatRate)
    , m_country(country)
    , m_includeMarginScheme(includeMarginScheme)
    , m_offersFlatRate(offersFlatRate)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_modes = new ModernDropdown(QString(), {}, {},
        [this](const QVariant& option) { return TaxModeChoice(TaxModeChoice::Value(option.toInt())).displayName(m_country); },
        {}, this);
    column->addWidget(m_modes);
    m_marginModes = new ModernDropdown(QStringLiteral("Art der Gegenstände"), {}, {},
        [](const QVariant& option) { return TaxMode(TaxMode::Value(option.toInt())).marginGoodsName(); }, {}, this);
    column->addWidget(m_marginModes);
    connect(m_modes, &ModernDropdown::selectionChanged, this, [this](const QVariant& option) {
        if (!m_refreshing)
            choose(TaxModeChoice(TaxModeChoice::Value(option.toInt())));
    });
    connect(m_marginModes, &ModernDropdown::selectionChanged, this, [this](const QVariant& option) {
        if (!m_refreshing)
            chooseMarginMode(TaxMode(TaxMode::Value(option.toInt())));
    });
    refresh();
}

void TaxModePicker::setValues(TaxMode taxMode, const std::optional<FlatRateScheme>& flatRate)
{
    m_taxMode = taxMode;
    m_flatRate = flatRate;
    refresh();
}

QList<TaxModeChoice> TaxModePicker::options() const
{
    return TaxModeChoice::options(m_country, m_includeMarginScheme, m_offersFlatRate || m_flatRate.has_value());
}

void TaxModePicker::choose(TaxModeChoice choice)
{
    const TaxMode mode = choice.taxMode(m_taxMode, m_country);
    // Every other choice gives no scheme, so leaving the flat rate clears it. If the tax mode
    // stays the same in that step, only flatRateChosen is sent.
    const std::optional<FlatRateScheme> scheme = choice == TaxModeChoice::agriculturalFlatRate
        ? std::optional(FlatRateScheme(FlatRateScheme::germanAgriculture))
        : std::nullopt;
    if (mode != m_taxMode) {
        // Stored before the signal, so a listener that reads taxMode() gets the new mode.
        // flatRate() still returns the old scheme at that moment.
        m_taxMode = mode;
        Q_EMIT taxModeChosen(mode);
    }
    if (scheme != m_flatRate) {
        m_flatRate = scheme;
        Q_EMIT flatRateChosen(scheme);
    }
    // Runs even when neither value changed, which brings the dropdowns back in line with what is
    // stored.
    refresh();
}

void TaxModePicker::chooseMarginMode(TaxMode mode)
{
    // Only the mode can change here; the flat-rate scheme is left as it is.
    if (mode == m_taxMode)
        return;
    m_taxMode = mode;
    Q_EMIT taxModeChosen(mode);
    refresh();
}

void TaxModePicker::refresh()
{
    // Filling the dropdowns may emit selectionChanged. The flag keeps that from reaching choose,
    // which would report a change nobody made and call refresh again.
    m_refreshing = true;
    QVariantList modeOptions;
    for (TaxModeChoice choice : options())
        modeOptions.append(int(TaxModeChoice::Value(choice)));
    m_modes->setOptions(modeOptions);
    m_modes->setSelection(int(TaxModeChoice::Value(TaxModeChoice::of(m_taxMode, m_flatRate))));
    QVariantList marginOptions;
    for (TaxMode mode : TaxMode::marginModes(m_country))
        marginOptions.append(int(TaxMode::Value(mode)));
    m_marginModes->setOptions(marginOptions);
    // Outside a margin scheme the stored mode is not a kind of goods, but the dropdown is hidden
    // by the next line then.
    m_marginModes->setSelection(int(TaxMode::Value(m_taxMode)));
    m_marginModes->setVisible(m_taxMode.isMarginScheme());
    m_refreshing = false;
}
