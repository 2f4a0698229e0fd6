// The banner on an editor whose record was deleted or changed elsewhere.
#include "ui/views/StoredRecordNotice.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* noticeButton(const QString& key, bool prominent)
{
    auto* button = new QPushButton(LocalizedStrings::text(key));
    AppScaledFontModifier::apply(button, { TextStyle::Caption, QFont::DemiBold });
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(prominent
            ? QStringLiteral("QPushButton { background: rgb(255, 149, 0); color: white; border: none;"
                             " border-radius: 5px; padding: 2px 8px; }"
                             "QPushButton:pressed { background: rgb(230, 130, 0); }")
            : QStringLiteral(
                "QPushButton { background: transparent; color: rgb(255, 149, 0); border: 1px solid rgb(255, 149, 0);"
                " border-radius: 5px; padding: 2px 8px; }"));
    return button;
}

} // namespace

StoredRecordNotice::StoredRecordNotice(StoredRecordWatch& watch, const QString& kind, Ways ways, QWidget* parent)
    : FormBanner(6, parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("storedRecordNotice"));
    m_message = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::primary());
    m_message->setWordWrap(true);
    // A change elsewhere followed by the deletion moves neither button.
    m_message->keepRoomFor({ LocalizedStrings::text(QStringLiteral("storedRecord.changed.") + kind),
        LocalizedStrings::text(QStringLiteral("storedRecord.deleted.") + kind) });
    column()->addWidget(m_message);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_saveAsNew = noticeButton(QStringLiteral("storedRecord.saveAsNew"), true);
    m_saveAsNew->setObjectName(QStringLiteral("saveAsNew"));
    m_discard = noticeButton(QStringLiteral("storedRecord.discard"), false);
    m_discard->setObjectName(QStringLiteral("discardInput"));
    buttons->addWidget(m_saveAsNew);
    buttons->addWidget(m_discard);
    buttons->addStretch(1);
    column()->addSpacing(2);
    column()->addLayout(buttons);
    connect(m_saveAsNew, &QPushButton::clicked, this, [saveAsNew = std::move(ways.saveAsNew)] { saveAsNew(); });
    connect(m_discard, &QPushButton::clicked, this,
        [forgetInput = std::move(ways.forgetInput), leave = std::move(ways.leave)] {
            // The user's word: nothing is left to lose, so no guard asks again on the way out.
            forgetInput();
            leave();
        });
    connect(&watch, &StoredRecordWatch::stateChanged, this, &StoredRecordNotice::present);
    present(watch.state());
}

void StoredRecordNotice::present(StoredRecordWatch::State state)
{
    switch (state) {
    case StoredRecordWatch::State::unchanged:
        setVisible(false);
        return;
    case StoredRecordWatch::State::changedElsewhere:
        m_message->setText(LocalizedStrings::text(QStringLiteral("storedRecord.changed.") + m_kind));
        break;
    case StoredRecordWatch::State::deletedElsewhere:
        m_message->setText(LocalizedStrings::text(QStringLiteral("storedRecord.deleted.") + m_kind));
        break;
    }
    setVisible(true);
}
