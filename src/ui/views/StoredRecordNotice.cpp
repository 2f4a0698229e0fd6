// The banner on an editor whose record was deleted or changed elsewhere.
#include "ui/views/StoredRecordNotice.h"

#include <algorithm>

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/StoredRecordEditor.h"
#include "ui/views/StyledLabel.h"

#include <QHBoxLayout>
#include <QPointer>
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

namespace {

// Where an editor keeps its banner, for hosts and tests that look for it.
constexpr char noticeProperty[] = "_tallwick_storedRecordNotice";

} // namespace

StoredRecordNotice* StoredRecordNotice::attach(QWidget* editor)
{
    auto* recordEditor = dynamic_cast<StoredRecordEditor*>(editor);
    if (!recordEditor)
        return nullptr;
    if (StoredRecordNotice* existing = of(editor))
        return existing;
    StoredRecordWatch* watch = recordEditor->storedRecordWatch();
    FormNoticeBand* band = recordEditor->storedRecordBand();
    if (!watch || !band)
        return nullptr;
    // Made in the band, so that a notice shown at once never stands as a window of its own.
    auto* notice = new StoredRecordNotice(*recordEditor, *watch, band);
    band->addFirst(notice);
    editor->setProperty(noticeProperty, QVariant::fromValue(QPointer<QObject>(notice)));
    return notice;
}

StoredRecordNotice* StoredRecordNotice::of(const QWidget* editor)
{
    if (!editor)
        return nullptr;
    return qobject_cast<StoredRecordNotice*>(editor->property(noticeProperty).value<QPointer<QObject>>().data());
}

StoredRecordNotice::StoredRecordNotice(StoredRecordEditor& editor, StoredRecordWatch& watch, QWidget* parent)
    : FormBanner(6, parent)
    , m_editor(editor)
    , m_watch(watch)
    , m_kind(editor.storedRecordKind())
{
    using State = StoredRecordWatch::State;
    using Origin = StoredRecordWatch::Origin;
    setObjectName(QStringLiteral("storedRecordNotice"));
    m_message = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::primary());
    m_message->setWordWrap(true);
    // A change elsewhere followed by the deletion moves no button.
    QStringList texts;
    for (const State state : { State::changedElsewhere, State::deletedElsewhere }) {
        for (const Origin origin : { Origin::thisProgram, Origin::otherProgram })
            texts.append(message(m_kind, state, origin));
    }
    m_message->keepRoomFor(texts);
    column()->addWidget(m_message);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_keepInput = noticeButton(QStringLiteral("storedRecord.keepInput"), true);
    m_keepInput->setObjectName(QStringLiteral("keepInput"));
    m_saveAsNew = noticeButton(QStringLiteral("storedRecord.saveAsNew"), true);
    m_saveAsNew->setObjectName(QStringLiteral("saveAsNew"));
    m_discard = noticeButton(QStringLiteral("storedRecord.discard"), false);
    m_discard->setObjectName(QStringLiteral("discardInput"));
    // The longer of its two titles from the start, so that nothing moves when it changes.
    m_discard->setMinimumWidth(std::max(m_discard->sizeHint().width(), [&] {
        QPushButton probe(LocalizedStrings::text(QStringLiteral("storedRecord.takeChanged")));
        probe.setFont(m_discard->font());
        probe.setStyleSheet(m_discard->styleSheet());
        return probe.sizeHint().width();
    }()));
    buttons->addWidget(m_saveAsNew);
    buttons->addWidget(m_discard);
    // Last: when a change is followed by the deletion, it goes and no other button moves.
    buttons->addWidget(m_keepInput);
    buttons->addStretch(1);
    column()->addSpacing(2);
    column()->addLayout(buttons);
    // A record that exists only once has no "new" one to become: the button is not there at all.
    m_saveAsNew->setVisible(editor.savesInputAsNew());
    connect(m_saveAsNew, &QPushButton::clicked, this, [this] { m_editor.saveInputAsNew(); });
    connect(m_keepInput, &QPushButton::clicked, this, [this] { m_editor.saveInput(); });
    connect(m_discard, &QPushButton::clicked, this, [this] {
        // The user's word: nothing is left to lose, so no guard asks again on the way out.
        m_editor.forgetInput();
        m_editor.leaveEditor();
    });
    connect(&watch, &StoredRecordWatch::stateChanged, this, &StoredRecordNotice::present);
    present();
}

QString StoredRecordNotice::message(const QString& kind, StoredRecordWatch::State state, StoredRecordWatch::Origin origin)
{
    const bool program = origin == StoredRecordWatch::Origin::otherProgram;
    switch (state) {
    case StoredRecordWatch::State::unchanged:
        return {};
    case StoredRecordWatch::State::changedElsewhere:
        return LocalizedStrings::text(
            (program ? QStringLiteral("storedRecord.changedByProgram.") : QStringLiteral("storedRecord.changed.")) + kind);
    case StoredRecordWatch::State::deletedElsewhere:
        return LocalizedStrings::text(
            (program ? QStringLiteral("storedRecord.deletedByProgram.") : QStringLiteral("storedRecord.deleted.")) + kind);
    }
    return {};
}

void StoredRecordNotice::present()
{
    const StoredRecordWatch::State state = m_watch.state();
    if (state == StoredRecordWatch::State::unchanged) {
        setVisible(false);
        return;
    }
    const bool changed = state == StoredRecordWatch::State::changedElsewhere;
    m_message->setText(message(m_kind, state, m_watch.origin()));
    // Only a record still stored can keep the input over the change; its place stays either way.
    m_keepInput->setVisible(changed);
    m_discard->setText(LocalizedStrings::text(changed ? QStringLiteral("storedRecord.takeChanged") : QStringLiteral("storedRecord.discard")));
    setVisible(true);
}
