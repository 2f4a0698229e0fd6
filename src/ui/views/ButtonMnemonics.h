// The Alt+letter keys of the buttons of every dialog, sheet and alert: while Alt is held, each button
// shows one letter of its German text underlined, a letter no other control of the window marks,
// and that letter presses it (as the desktop's own dialogs show theirs). A text from the string
// tables that marks its letter ("&Verwerfen") keeps it and shows it always; the other buttons take
// the first free letter that starts a word, else the first free letter.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QAbstractButton;
class QApplication;
class QWidget;

class ButtonMnemonics : public QObject
{
    Q_OBJECT

public:
    // Marks the buttons of a dialog of the application whenever Alt goes down in it, for as long as
    // it is held.
    static void install(QApplication& application);

    // The letter a text marks ("&Sichern": s), none for a text without one; "&&" is a literal "&".
    static std::optional<QChar> letter(const QString& text);
    // Whether the button carries a command's text of its own, drawn with its marked letter: Qt's
    // push buttons and the house's action and toolbar buttons. A button that answers a shortcut of
    // its own keeps it.
    static bool takesMnemonic(const QAbstractButton& button);
    // The window's shown buttons that take a mnemonic.
    static QList<QAbstractButton*> buttons(const QWidget& window);
    // Marks the window's buttons now: letters other controls of the window mark count as taken; of
    // two buttons marking the same letter, the later one takes another.
    static void mark(QWidget& window);

    // The letter each text is marked at (its index in the text, -1 for none): a free letter that
    // begins a word where one is left, else any free letter; an earlier text gives up its letter
    // for another of its own where that leaves a later one a letter at all.
    class LetterChoice
    {
    public:
        static QList<qsizetype> choose(const QList<QString>& texts, const QSet<QChar>& taken);

    private:
        bool moveAside(qsizetype index, QSet<QChar>& visited);

        QList<QList<std::pair<QChar, qsizetype>>> m_candidates;
        QList<qsizetype> m_chosen;
        QHash<QChar, qsizetype> m_owners;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    void showLetters(QWidget* window);
    void hideLetters();

    struct Marked
    {
        QPointer<QAbstractButton> button;
        QString plain;
        QString marked;
    };
    QPointer<QWidget> m_shownIn;
    QList<Marked> m_marked;
};
