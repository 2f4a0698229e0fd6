// Mnemonics for the buttons of dialogs.
#include "ui/views/ButtonMnemonics.h"

#include "ui/views/CancelToolbarButton.h"
#include "ui/views/ChipButton.h"
#include "ui/views/MenuActionButton.h"
#include "ui/views/MenuMnemonics.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SaveToolbarButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

QString withoutMark(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            if (text[i + 1] == QLatin1Char('&'))
                plain.append(text[++i]);
            continue;
        }
        plain.append(text[i]);
    }
    return plain;
}

// A literal "&" stays literal in a text that is marked afresh.
QString escaped(const QString& plain)
{
    return QString(plain).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The commands of the footer and the toolbar get the first pick of the letters, the chips the last.
int rank(const QAbstractButton* button)
{
    // A choice (a day count, a switch) comes after the commands.
    if (button->isCheckable())
        return 3;
    if (qobject_cast<const ChipButton*>(button))
        return 2;
    if (qobject_cast<const ModernActionButton*>(button))
        return 1;
    return 0;
}

// The index into a painted button's title of the letter marked for it, while Alt shows letters.
constexpr const char* markedAtProperty = "mnemonicAt";

int markedAt(const QAbstractButton& button)
{
    bool given = false;
    const int at = button.property(markedAtProperty).toInt(&given);
    return given ? at : -1;
}

bool isDialogWindow(const QWidget* widget)
{
    return widget && widget->isWindow() && qobject_cast<const QDialog*>(widget);
}

} // namespace

void ButtonMnemonics::install(QApplication& application)
{
    static ButtonMnemonics* installed = nullptr;
    if (installed)
        return;
    installed = new ButtonMnemonics(&application);
    application.installEventFilter(installed);
}

std::optional<QChar> ButtonMnemonics::letter(const QString& text)
{
    return MenuMnemonics::markedLetter(text);
}

std::optional<QChar> ButtonMnemonics::letter(const QAbstractButton& button)
{
    if (!paintsTitle(button))
        return letter(button.text());
    const int at = markedAt(button);
    if (at < 0 || at >= button.text().size())
        return std::nullopt;
    return button.text().at(at).toLower();
}

bool ButtonMnemonics::paintsTitle(const QAbstractButton& button)
{
    return qobject_cast<const ModernActionButton*>(&button) || qobject_cast<const CancelToolbarButton*>(&button)
        || qobject_cast<const SaveToolbarButton*>(&button) || qobject_cast<const ChipButton*>(&button)
        || qobject_cast<const MenuActionButton*>(&button);
}

QString ButtonMnemonics::drawnTitle(const QAbstractButton& button, const QString& title)
{
    QString drawn = escaped(title);
    const int at = markedAt(button);
    if (at < 0 || at >= title.size())
        return drawn;
    // Every "&" before the letter became two.
    const qsizetype shift = title.left(at).count(QLatin1Char('&'));
    return drawn.insert(at + shift, QLatin1Char('&'));
}

QString ButtonMnemonics::drawnTitle(const QAbstractButton& button)
{
    return drawnTitle(button, button.text());
}

bool ButtonMnemonics::takesMnemonic(const QAbstractButton& button)
{
    if (button.text().isEmpty())
        return false;
    // Qt's push button draws its text with the marked letter; the house's painted buttons draw
    // theirs with the letter marked for them.
    const bool painted = paintsTitle(button) && !qobject_cast<const MenuActionButton*>(&button);
    if (button.metaObject() != &QPushButton::staticMetaObject && !painted)
        return false;
    // A painted title marks no letter of its own: Qt's shortcut from an "&" in it is none of ours.
    if (painted)
        return button.shortcut().isEmpty() || button.shortcut() == QKeySequence::mnemonic(button.text())
            || markedAt(button) >= 0;
    // A text of its own sets the button's shortcut to its letter: one given by hand stays.
    const QKeySequence own = button.shortcut();
    return own.isEmpty() || own == QKeySequence::mnemonic(button.text());
}

QList<QAbstractButton*> ButtonMnemonics::buttons(const QWidget& window)
{
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->window() == &window && button->isVisibleTo(const_cast<QWidget*>(&window)) && takesMnemonic(*button))
            found.append(button);
    }
    std::stable_sort(found.begin(), found.end(),
        [](const QAbstractButton* a, const QAbstractButton* b) { return rank(a) < rank(b); });
    return found;
}

void ButtonMnemonics::mark(QWidget& window)
{
    const QList<QAbstractButton*> marked = buttons(window);
    // Letters of the window's other controls (a check box, a label naming its field) are taken.
    QSet<QChar> taken;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() != &window || !widget->isVisibleTo(&window))
            continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !marked.contains(button))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            text = label->text();
        if (const std::optional<QChar> own = letter(text))
            taken.insert(*own);
    }
    // The buttons keep the letters they mark, the first of two the same; the others are marked afresh.
    QList<QAbstractButton*> fresh;
    QList<QString> texts;
    for (QAbstractButton* button : marked) {
        const bool painted = paintsTitle(*button);
        const std::optional<QChar> own = painted ? std::nullopt : letter(button->text());
        if (own && !taken.contains(*own)) {
            taken.insert(*own);
            continue;
        }
        fresh.append(button);
        texts.append(painted ? button->text() : escaped(withoutMark(button->text())));
    }
    const QList<qsizetype> chosen = LetterChoice::choose(texts, taken);
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        if (paintsTitle(*fresh[i])) {
            setPaintedLetter(*fresh[i], int(chosen[i]));
            continue;
        }
        const QString text = chosen[i] < 0 ? texts[i] : QString(texts[i]).insert(chosen[i], QLatin1Char('&'));
        if (fresh[i]->text() != text)
            fresh[i]->setText(text);
    }
}

QList<qsizetype> ButtonMnemonics::LetterChoice::choose(const QList<QString>& texts, const QSet<QChar>& taken)
{
    LetterChoice choice;
    for (const QString& text : texts) {
        // The letters that begin a word first, then the others, each letter once.
        QList<std::pair<QChar, qsizetype>> candidates;
        QSet<QChar> seen;
        for (int pass = 0; pass < 2; ++pass) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar letter = text[i].toLower();
                const bool startsWord = i == 0 || !text[i - 1].isLetterOrNumber();
                if (!text[i].isLetter() || (pass == 0) != startsWord || taken.contains(letter) || seen.contains(letter))
                    continue;
                seen.insert(letter);
                candidates.append({ letter, i });
            }
        }
        choice.m_candidates.append(candidates);
        choice.m_chosen.append(-1);
    }
    for (qsizetype index = 0; index < texts.size(); ++index) {
        // The most wanted letter still free, else one freed by moving an earlier button to another.
        bool placed = false;
        for (const auto& [letter, at] : std::as_const(choice.m_candidates[index])) {
            if (!choice.m_owners.contains(letter)) {
                choice.m_owners.insert(letter, index);
                choice.m_chosen[index] = at;
                placed = true;
                break;
            }
        }
        if (!placed) {
            QSet<QChar> visited;
            choice.moveAside(index, visited);
        }
    }
    return choice.m_chosen;
}

bool ButtonMnemonics::LetterChoice::moveAside(qsizetype index, QSet<QChar>& visited)
{
    for (const auto& [letter, at] : std::as_const(m_candidates[index])) {
        if (visited.contains(letter))
            continue;
        visited.insert(letter);
        const auto owner = m_owners.constFind(letter);
        if (owner == m_owners.cend() || moveAside(*owner, visited)) {
            m_owners.insert(letter, index);
            m_chosen[index] = at;
            return true;
        }
    }
    return false;
}

void ButtonMnemonics::setPaintedLetter(QAbstractButton& button, int at)
{
    const QString title = button.text();
    if (at < 0 || at >= title.size()) {
        button.setProperty(markedAtProperty, QVariant());
        button.setShortcut(QKeySequence());
    } else {
        button.setProperty(markedAtProperty, at);
        // The letter as Qt's own mnemonic of a text marking it would give it.
        button.setShortcut(QKeySequence::mnemonic(QStringLiteral("&") + title.at(at)));
    }
    button.update();
}

void ButtonMnemonics::showLetters(QWidget* window)
{
    if (m_shownIn == window)
        return;
    hideLetters();
    m_shownIn = window;
    // The texts as they were, to be given back as the key is let go.
    const QList<QAbstractButton*> marked = buttons(*window);
    QList<QString> before;
    for (QAbstractButton* button : marked)
        before.append(button->text());
    mark(*window);
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (paintsTitle(*marked[i]))
            m_marked.append({ marked[i], before[i], before[i], true });
        else if (marked[i]->text() != before[i])
            m_marked.append({ marked[i], before[i], marked[i]->text() });
    }
}

void ButtonMnemonics::hideLetters()
{
    m_shownIn = nullptr;
    for (const Marked& marked : std::exchange(m_marked, {})) {
        if (marked.painted && marked.button)
            setPaintedLetter(*marked.button, -1);
        // A button whose text the screen changed meanwhile keeps the new one.
        else if (marked.button && marked.button->text() == marked.marked)
            marked.button->setText(marked.plain);
    }
}

bool ButtonMnemonics::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut: {
        // Qt gives a button whose text holds an "&" that letter as a shortcut of its own ("Erstellen
        // & exportieren": Alt+Leertaste); a painted title marks none, only the letter set for it counts.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && paintsTitle(*button) && markedAt(*button) < 0
            && button->shortcut() == QKeySequence::mnemonic(button->text()))
            return true;
        break;
    }
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Alt || !watched->isWidgetType())
            break;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (isDialogWindow(window))
            showLetters(window);
        break;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
            QTimer::singleShot(0, this, [this] { hideLetters(); });
        break;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        if (watched == m_shownIn)
            hideLetters();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
