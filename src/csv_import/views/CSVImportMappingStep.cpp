// The wizard's column-mapping step.
#include "csv_import/views/CSVImportMappingStep.h"

#include "csv_import/CSVImportViewModel.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Shows what was read from the file and lets the user give each import field a column. The view
// model holds the mapping; the widgets only mirror it. A choice in a picker goes to the model,
// whose mappingChanged signal leads to rebuild(), which refreshes the file facts and the pickers'
// entries and ends in updateMapping() for selections, title colours, banner and continue button.
// The pickers and titles are created once per field and found again by field key.
QString mappingText(const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); }

struct DelimiterOption
{
    // The text key for mappingText(), not the text shown; the delimiter itself travels as the
    // entry's item data.
    const char* label;
    QString delimiter;
};

// The order is fixed: the code that selects the current delimiter uses 0 for semicolon, 1 for
// comma and 2 for tab as literal positions. A new entry or another order must be carried into each
// of those places.
const QList<DelimiterOption>& delimiterOptions()
{
    static const QList<DelimiterOption> options = { { "Semikolon ;", QStringLiteral(";") }, { "Komma ,", QStringLiteral(",") },
        { "Tabulator", QStringLiteral("\t") } };
    return options;
}

QLabel* secondaryLabel(const QString& content)
{
    auto* label = new QLabel(content);
    AppScaledFontModifier::apply(label, FontSpec(TextStyle::Subheadline));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, DesignTokens::secondary());
    label->setPalette(palette);
    return label;
}

// The returned row has no parent yet; the caller must add it to a layout, which takes it over
// together with its label and value.
QHBoxLayout* infoRow(const QString& label, QWidget* value)
{
    auto* row = new QHBoxLayout;
    row->addWidget(secondaryLabel(label));
    row->addStretch(1);
    row->addWidget(value);
    return row;
}

} // namespace

CSVImportMappingStep::CSVImportMappingStep(CSVImportViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("mappingStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* fileCard = new CardContainer(QStringLiteral("Datei"), QStringLiteral("doc.text"));
    fileCard->contentLayout()->setSpacing(12);
    m_delimiter = new MenuPickerBox;
    m_delimiter->setObjectName(QStringLiteral("delimiter"));
    for (const DelimiterOption& option : delimiterOptions())
        m_delimiter->addItem(mappingText(option.label), option.delimiter);
    const QString current = model.delimiter();
    // A delimiter that is neither comma nor tab shows as the semicolon.
    m_delimiter->setCurrentIndex(current == u"," ? 1 : current == u"\t" ? 2 : 0);
    fileCard->contentLayout()->addLayout(infoRow(mappingText("Trennzeichen"), m_delimiter));
    m_encoding = new QLabel(model.encodingLabel());
    m_encoding->setObjectName(QStringLiteral("encoding"));
    AppScaledFontModifier::apply(m_encoding, FontSpec(TextStyle::Subheadline, std::nullopt, false, true));
    fileCard->contentLayout()->addLayout(infoRow(mappingText("Zeichenkodierung"), m_encoding));
    m_rowCount = new QLabel(QString::number(model.dataRowCount()));
    m_rowCount->setObjectName(QStringLiteral("rowCount"));
    AppScaledFontModifier::apply(m_rowCount, FontSpec(TextStyle::Subheadline, std::nullopt, true));
    fileCard->contentLayout()->addLayout(infoRow(mappingText("Datenzeilen"), m_rowCount));
    column->addWidget(fileCard);

    auto* mappingCard = new CardContainer(QStringLiteral("Spalten zuordnen"), QStringLiteral("arrow.left.arrow.right"));
    mappingCard->setObjectName(QStringLiteral("mappingCard"));
    mappingCard->contentLayout()->setSpacing(0);
    // Puts a divider between two fields but none above the first.
    bool first = true;
    for (const ImportFieldSpec& field : model.importer().fields()) {
        if (!first) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: %1").arg(DesignTokens::border().name(QColor::HexArgb)));
            mappingCard->contentLayout()->addWidget(divider);
        }
        first = false;
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 8);
        auto* title = new QLabel(field.required ? field.title + QStringLiteral(" *") : field.title);
        AppScaledFontModifier::apply(title, FontSpec(TextStyle::Subheadline));
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, field.required ? DesignTokens::primary() : DesignTokens::secondary());
        title->setPalette(palette);
        auto* picker = new MenuPickerBox;
        picker->setObjectName(QStringLiteral("column.") + field.key);
        // Entry 0 is not a column, so file columns are one entry further down: column 0 is entry
        // 1. The lambda below, rebuild() and updateMapping() all count on this shift.
        picker->addItem(mappingText("– nicht importieren –"));
        for (int i = 0; i < model.headers().size(); ++i)
            picker->addItem(columnTitle(model.headers()[i], i));
        title->setObjectName(QStringLiteral("title.") + field.key);
        // Kept by field key, so that updateMapping() can recolour the title later without walking
        // the layout.
        m_titles.insert(field.key, title);
        if (field.required)
            m_requiredKeys.insert(field.key);
        row->addWidget(title);
        row->addStretch(1);
        row->addWidget(picker);
        mappingCard->contentLayout()->addLayout(row);
        m_pickers.insert(field.key, picker);
        // activated fires only when the user chooses, not on setCurrentIndex(), so updateMapping()
        // can set the pickers without writing back to the model. The key is captured by value
        // because `field` ends with the loop while the connection lives on.
        connect(picker, &QComboBox::activated, this, [this, key = field.key](int index) {
            // Entry 0 clears the field's column; entry 3 maps it to column 2.
            m_model.setColumn(index == 0 ? std::nullopt : std::optional<int>(index - 1), key);
        });
    }
    // What is missing shows above the columns, where it is seen without scrolling. Its message keeps
    // the room of the one naming every required field, so that the columns stay where they are
    // while the user maps them one by one.
    m_banner = new MissingFieldsBanner;
    m_banner->setObjectName(QStringLiteral("missingFields"));
    // Every required field, mapped or not: this gives the longest message the banner can have to
    // show.
    QStringList required;
    for (const ImportFieldSpec& field : model.importer().fields())
        if (field.required)
            required.append(field.title);
    m_banner->messageLabel()->keepRoomFor({ MissingFieldsBanner::message(required) });
    column->addWidget(m_banner);
    column->addWidget(mappingCard);

    m_continue = new ModernActionButton(QStringLiteral("Weiter zur Vorschau"), QStringLiteral("arrow.right"),
        ModernActionButton::ActionStyle::Primary);
    m_continue->setObjectName(QStringLiteral("continue"));
    column->addWidget(m_continue);
    column->addStretch(1);

    // The user's choice reloads the table with the delimiter stored in the entry, not with its
    // translated label.
    connect(m_delimiter, &QComboBox::activated, this,
        [this](int index) { m_model.loadTable(m_delimiter->itemData(index).toString()); });
    connect(m_continue, &ModernActionButton::clicked, this, [this] { m_model.buildPreview(); });
    // Connected for a reload and for a single new column alike, so rebuild() has to cope with
    // both.
    connect(&m_model, &CSVImportViewModel::mappingChanged, this, &CSVImportMappingStep::rebuild);
    connect(&m_model, &CSVImportViewModel::errorMessageChanged, this, [this] {
        // A failed reload leaves the delimiter in use; the picker shows it again.
        const QString used = m_model.delimiter();
        // Setting the index in code does not fire activated, so this starts no further reload.
        m_delimiter->setCurrentIndex(used == u"," ? 1 : used == u"\t" ? 2 : 0);
    });
    // Comes last because it uses the pickers, titles, banner and button created above.
    updateMapping();
}

CSVImportMappingStep::~CSVImportMappingStep()
{
    // A banner the screen took above the step goes with the step.
    if (m_banner && !isAncestorOf(m_banner)) {
        m_banner->hide();
        delete m_banner;
    }
}

MissingFieldsBanner* CSVImportMappingStep::banner() const
{
    return m_banner;
}

QString CSVImportMappingStep::columnTitle(const QString& header, int column)
{
    // A header cell may be empty; the column's position, counted from 1, then tells the pickers'
    // entries apart.
    if (!header.isEmpty())
        return header;
    return LocalizedStrings::text(QStringLiteral("Spalte")) + u' ' + QString::number(column + 1);
}

void CSVImportMappingStep::rebuild()
{
    // A reload brings new headers: the pickers are filled anew.
    const QString current = m_model.delimiter();
    m_delimiter->setCurrentIndex(current == u"," ? 1 : current == u"\t" ? 2 : 0);
    m_encoding->setText(m_model.encodingLabel());
    m_rowCount->setText(LocalizedStrings::count(double(m_model.dataRowCount())));
    // The entries are replaced only where they differ from the headers, so a mere change of
    // mapping leaves the lists alone.
    for (auto it = m_pickers.begin(); it != m_pickers.end(); ++it) {
        QComboBox* picker = it.value();
        // The count leaves out entry 0. Equal counts are not enough: another file layout can have
        // as many columns under other names, so the titles are compared as well.
        if (picker->count() - 1 != m_model.headers().size()
            || [&] {
                   for (int i = 0; i < m_model.headers().size(); ++i)
                       if (picker->itemText(i + 1) != columnTitle(m_model.headers()[i], i))
                           return true;
                   return false;
               }()) {
            // Removes from position 1 until only "– nicht importieren –" is left, which keeps its
            // place at the top.
            while (picker->count() > 1)
                picker->removeItem(1);
            for (int i = 0; i < m_model.headers().size(); ++i)
                picker->addItem(columnTitle(m_model.headers()[i], i));
        }
    }
    // Must follow the refill: removing entries loses the picker's selection, and this sets it
    // again from the model.
    updateMapping();
}

// Brings the widgets in line with the model's mapping. It only reads the model, so it can run at
// any time once the constructor has created the widgets.
void CSVImportMappingStep::updateMapping()
{
    for (auto it = m_pickers.begin(); it != m_pickers.end(); ++it) {
        const std::optional<int> column = m_model.column(it.key());
        // The reverse of the picker's shift: column 2 selects entry 3, no column selects entry 0.
        it.value()->setCurrentIndex(column ? *column + 1 : 0);
    }
    QStringList missing;
    // Keys for the colour lookup below; `missing` holds the titles the banner shows.
    QSet<QString> missingKeys;
    for (const ImportFieldSpec& field : m_model.missingRequiredFields()) {
        missing.append(field.title);
        missingKeys.insert(field.key);
    }
    for (auto it = m_titles.begin(); it != m_titles.end(); ++it) {
        QPalette palette = it.value()->palette();
        // The order of the tests matters: a missing field is also a required one, so orange has to
        // be tried before the primary colour.
        palette.setColor(QPalette::WindowText,
            missingKeys.contains(it.key())                ? DesignTokens::orange()
                : m_requiredKeys.contains(it.key()) ? DesignTokens::primary()
                                                    : DesignTokens::secondary());
        it.value()->setPalette(palette);
    }
    m_banner->setMissingFields(missing);
    // The preview can be requested only when each required field has a column.
    m_continue->setEnabled(missing.isEmpty());
}
