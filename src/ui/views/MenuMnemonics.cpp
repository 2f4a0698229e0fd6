// Mnemonics for menus.
#include "ui/views/MenuMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <optional>

namespace MenuMnemonics {

// Gives menu entries their Alt letters in one pass per menu level: the texts of a list of actions
// are collected, marked together and written back. Letters are compared in lower case and kept
// apart only within one list, so two menus may use the same one. Marking is repeatable, since a
// text that already has a mnemonic comes back unchanged.
std::optional<QChar> markedLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return std::nullopt;
}

namespace {

void markActions(const QList<QAction*>& actions)
{
    QList<QAction*> entries;
    QList<QString> texts;
    for (QAction* action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        // Both lists grow together, so an index in the result belongs to the same entry even after
        // separators and empty texts were skipped.
        entries.append(action);
        texts.append(action->text());
    }
    const QList<QString> result = marked(texts);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i]->text() != result[i])
            entries[i]->setText(result[i]);
    }
}

} // namespace

QList<QString> marked(const QList<QString>& texts)
{
    // Existing mnemonics are collected from the whole list first, so that an earlier text cannot
    // take a later one's letter: "Datei" before "&Drucken" finds d used and becomes "D&atei".
    QSet<QChar> used;
    for (const QString& text : texts) {
        if (const std::optional<QChar> letter = markedLetter(text))
            used.insert(*letter);
    }
    QList<QString> result;
    for (const QString& text : texts) {
        if (markedLetter(text)) {
            result.append(text);
            continue;
        }
        qsizetype chosen = -1;
        // First the letters that begin a word, then any letter.
        for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar letter = text[i];
                // A word also starts after a space, hyphen or other sign, not just at the
                // beginning.
                const bool startsWord = i == 0 || !text[i - 1].isLetterOrNumber();
                if (letter.isLetter() && (pass == 1 || startsWord) && !used.contains(letter.toLower())) {
                    chosen = i;
                    break;
                }
            }
        }
        if (chosen < 0) {
            result.append(text);
            continue;
        }
        used.insert(text[chosen].toLower());
        result.append(QString(text).insert(chosen, QLatin1Char('&')));
    }
    return result;
}

void mark(QMenu& menu)
{
    markActions(menu.actions());
}

void apply(QMenuBar& bar)
{
    markActions(bar.actions());
    for (QAction* action : bar.actions()) {
        QMenu* menu = action->menu();
        if (!menu)
            continue;
        // Marked at once and again before each showing; entries marked earlier keep their letters,
        // and only new ones get one.
        mark(*menu);
        // Menus refilled while the application runs (the companies) mark their new entries last.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { mark(*menu); });
    }
}

} // namespace MenuMnemonics
