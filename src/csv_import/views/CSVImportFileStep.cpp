// The wizard's file step.
#include "csv_import/views/CSVImportFileStep.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lays out the card in which the user picks a CSV file or asks for the sample file, and paints the
// card's ground and dashed border. The step opens no file itself: its two buttons are wired
// straight to the signals chooseFileRequested() and templateRequested(), and whoever shows the
// step acts on them. The constructor builds everything once; afterwards only paintEvent() runs,
// reading the card's current place from the layout.
QString fileStepText(const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); }

// The symbol on a tinted rounded square.
class TintedSymbol : public QWidget
{
public:
    TintedSymbol()
    {
        // The fixed size keeps the square a square, whatever room the column has.
        setFixedSize(76, 76);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* symbol = new SymbolView(QStringLiteral("tablecells"), FontSpec(TextStyle::LargeTitle, QFont::Medium), DesignTokens::accent());
        layout->addWidget(symbol, 0, Qt::AlignCenter);
    }

protected:
    // Paints only the ground; the symbol is a child widget and is drawn on top afterwards.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignTokens::withOpacity(DesignTokens::accent(), 0.10));
        painter.drawRoundedRect(rect(), 18, 18);
    }
};

} // namespace

CSVImportFileStep::CSVImportFileStep(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fileStep"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 20, 0, 0);
    // Created without a parent; adding it to the outer layout below makes it a child of the step,
    // which then owns it.
    m_card = new QWidget;
    m_card->setObjectName(QStringLiteral("fileCard"));
    m_card->setFixedWidth(440);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(18);
    column->addWidget(new TintedSymbol, 0, Qt::AlignHCenter);

    auto* title = new QLabel(fileStepText("CSV-Datei auswählen"));
    AppScaledFontModifier::apply(title, FontSpec(TextStyle::Title3, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    auto* hint = new QLabel(fileStepText("Erste Zeile = Spaltenüberschriften. Trennzeichen ; oder , und deutsche wie englische "
                                 "Zahlenformate werden automatisch erkannt."));
    hint->setObjectName(QStringLiteral("hint"));
    AppScaledFontModifier::apply(hint, FontSpec(TextStyle::Subheadline));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    // A wrapping label's height depends on its width, so the room is reserved for the width the
    // text really gets: 440 less two margins of 28, which is 384. The font must be set before this
    // line, as the measure uses it.
    hint->setMinimumHeight(hint->heightForWidth(440 - 2 * 28));
    QPalette secondary = hint->palette();
    secondary.setColor(QPalette::WindowText, DesignTokens::secondary());
    hint->setPalette(secondary);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(title);
    texts->addWidget(hint);
    column->addLayout(texts);

    m_choose = new ModernActionButton(QStringLiteral("Datei auswählen"), QStringLiteral("folder"),
        ModernActionButton::ActionStyle::Primary);
    m_choose->setObjectName(QStringLiteral("chooseFile"));
    column->addWidget(m_choose);
    m_template = new QPushButton(SymbolIcon::icon(QStringLiteral("arrow.down.doc"), DesignTokens::accent()),
        fileStepText("Beispiel-Vorlage herunterladen"));
    m_template->setObjectName(QStringLiteral("downloadTemplate"));
    m_template->setFlat(true);
    m_template->setCursor(Qt::PointingHandCursor);
    AppScaledFontModifier::apply(m_template, FontSpec(TextStyle::Subheadline));
    QPalette accent = m_template->palette();
    accent.setColor(QPalette::ButtonText, DesignTokens::accent());
    m_template->setPalette(accent);
    column->addWidget(m_template, 0, Qt::AlignHCenter);
    outer->addWidget(m_card, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    connect(m_choose, &ModernActionButton::clicked, this, &CSVImportFileStep::chooseFileRequested);
    connect(m_template, &QPushButton::clicked, this, &CSVImportFileStep::templateRequested);
}

// The step paints for the card because m_card is a plain QWidget, which draws nothing of its own.
// Children are painted after their parent, so the texts and buttons land on top of this ground.
void CSVImportFileStep::paintEvent(QPaintEvent*)
{
    // The card's ground and its dashed border, drawn inside its edge.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the pen's width of 1.5 on each side: a stroke is centred on its path, so its outer edge
    // now meets the card's edge instead of lying 0.75 beyond it.
    const QRectF card = QRectF(m_card->geometry()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignTokens::withOpacity(DesignTokens::secondary(), 0.04));
    painter.drawRoundedRect(card, 16, 16);
    QPen dashed(DesignTokens::withOpacity(DesignTokens::secondary(), 0.25), 1.5);
    // Qt counts dash lengths in pen widths, so 7 / 1.5 gives dashes and gaps of 7 pixels. A new
    // pen width needs a new divisor here.
    dashed.setDashPattern({ 7 / 1.5, 7 / 1.5 });
    painter.setPen(dashed);
    // Without this the second pass would lay the translucent ground over itself and darken it.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, 16, 16);
}
