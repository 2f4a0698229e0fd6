// Layout of the feedback detail sheet.
#include "Pellaro/views/FeedbackDetailView.h"

#include "Pellaro/PellaroStrings.h"
#include "Pellaro/views/PellaroControls.h"
#include "Pellaro/views/StatusBadge.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Builds the whole sheet once, in the constructor, from the entry it is given; nothing is updated
// later, so a changed entry needs a new sheet. The entry's parts go into a scrolling column, while
// the close button sits below it and stays in view however long the texts are. The votes, answer
// and answer date members stay null when the entry has no such part, so callers of their accessors
// must check for null.
QLabel* label(const QString& text, QWidget* parent, double scale = 1.0, int weight = QFont::Normal)
{
    auto* made = new QLabel(text, parent);
    QFont font = made->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(QFont::Weight(weight));
    made->setFont(font);
    // Wrapping is the default here because titles and texts can be long; the short labels that
    // share a line switch it off again.
    made->setWordWrap(true);
    return made;
}

void tint(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

QString FeedbackDetailView::shortDate(double secondsSince1970)
{
    // The seconds are scaled before the cast, so fractions survive down to the millisecond:
    // 86400.5 becomes 86400500. The day is that of the computer's time zone, so a moment near
    // midnight can show a different date elsewhere.
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000.0)).date();
    return QLocale(QLocale::German, QLocale::Germany).toString(day, QStringLiteral("d. MMM yyyy"));
}

FeedbackDetailView::FeedbackDetailView(const FeedbackItem& item, std::optional<QColor> accentColor, QWidget* parent)
    : QDialog(parent)
    , m_item(item)
{
    setObjectName(QStringLiteral("feedbackDetail"));
    setWindowTitle(item.title);
    // Blocks only the window the sheet belongs to, not the application's other windows.
    setWindowModality(Qt::WindowModal);
    setMinimumSize(480, 420);
    const QColor accent = PellaroLook::accent(accentColor, this);
    const QColor secondary = palette().color(QPalette::PlaceholderText);

    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    // Lets the content follow the width of the scroll area, which the wrapping labels need to
    // break their lines.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(16);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    header->addWidget(new Pellaro::StatusBadge(item.status, item.kind, content));
    if (item.kind == FeedbackKind::wish) {
        m_votes = label(PellaroStrings::votesCountLabel(item.voteCount), content, 0.9);
        m_votes->setWordWrap(false);
        tint(m_votes, secondary);
        header->addWidget(m_votes);
    }
    header->addStretch(1);
    auto* created = label(shortDate(item.createdAt), content, 0.9);
    created->setWordWrap(false);
    tint(created, secondary);
    header->addWidget(created);
    column->addLayout(header);

    auto* title = label(item.title, content, 1.35, QFont::DemiBold);
    title->setObjectName(QStringLiteral("feedbackDetailTitle"));
    column->addWidget(title);
    auto* description = label(item.description, content);
    description->setObjectName(QStringLiteral("feedbackDetailDescription"));
    description->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    tint(description, palette().color(QPalette::WindowText).lighter(130));
    column->addWidget(description);

    // The check also covers the dereference of adminResponse further down.
    if (item.hasAnswerText()) {
        m_answer = new QFrame(content);
        m_answer->setObjectName(QStringLiteral("feedbackAnswer"));
        QColor fill = accent;
        fill.setAlphaF(0.08f);
        // The selector names this frame, so the background does not spread to the labels inside
        // it. HexArgb keeps the transparency that the plain colour name would drop: #0A84FF at
        // 0.08 becomes #140a84ff.
        m_answer->setStyleSheet(QStringLiteral("#feedbackAnswer { background: %1; border-radius: 12px; }").arg(fill.name(QColor::HexArgb)));
        auto* block = new QVBoxLayout(m_answer);
        block->setContentsMargins(12, 12, 12, 12);
        block->setSpacing(6);
        auto* line = new QHBoxLayout();
        line->setSpacing(6);
        auto* heading = label(QStringLiteral("↩ ") + PellaroStrings::text("fw.answer.title"), m_answer, 1.0, QFont::DemiBold);
        heading->setWordWrap(false);
        tint(heading, accent);
        line->addWidget(heading);
        line->addStretch(1);
        // An answer may come without a date; the heading then stands alone on its line.
        if (item.adminResponseAt) {
            m_answerDate = label(shortDate(*item.adminResponseAt), m_answer, 0.9);
            m_answerDate->setWordWrap(false);
            tint(m_answerDate, secondary);
            line->addWidget(m_answerDate);
        }
        block->addLayout(line);
        auto* answer = label(*item.adminResponse, m_answer);
        answer->setObjectName(QStringLiteral("feedbackAnswerText"));
        answer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        block->addWidget(answer);
        column->addWidget(m_answer);
    }
    column->addStretch(1);
    // The content is handed over only after its layout is set, as QScrollArea requires.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    // In line with the text above it.
    buttons->setContentsMargins(column->contentsMargins().left(), 0, column->contentsMargins().right(),
        column->contentsMargins().bottom());
    buttons->addStretch(1);
    auto* close = new QPushButton(PellaroStrings::text("fw.close"), this);
    close->setObjectName(QStringLiteral("feedbackDetailClose"));
    // Enter closes the sheet.
    close->setDefault(true);
    PellaroLook::setSecondary(close);
    // accept() also deletes the sheet if its opener has set WA_DeleteOnClose, as the list does.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    outer->addLayout(buttons);
}
