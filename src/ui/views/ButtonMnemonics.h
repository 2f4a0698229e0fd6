// The Alt+letter keys of the buttons of every dialog, sheet and alert: while Alt is held, each button
// shows one letter of its German text underlined, a letter no other control of the window marks,
// and that letter presses it (as the desktop's own dialogs show theirs). A push button's text that
// marks its letter ("&Verwerfen") keeps it and shows it always; the other buttons take the first free
// letter that starts a word, else the first free letter. The house's painted buttons keep their
// title apart from the letter: they draw the title as written ("Erstellen & exportieren") and
// underline the letter marked for them.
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
    // The letter a button marks now: a push button's in its text, a painted one's beside its title.
    static std::optional<QChar> letter(const QAbstractButton& button);
    // Whether the button carries a command's text of its own, drawn with its marked letter: Qt's
    // push buttons and the house's action and toolbar buttons. A button that answers a shortcut of
    // its own keeps it.
    static bool takesMnemonic(const QAbstractButton& button);
    // Whether the button draws its title itself (the house's action, chip and toolbar buttons): its
    // text is the title as written, and a letter is marked beside it, not in it.
    static bool paintsTitle(const QAbstractButton& button);
    // What such a button hands to a painter that draws with Qt::TextShowMnemonic: the title with
    // every "&" kept as written and the marked letter, if any, underlined.
    static QString drawnTitle(const QAbstractButton& button, const QString& title);
    static QString drawnTitle(const QAbstractButton& button);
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
    static void setPaintedLetter(QAbstractButton& button, int at);
    void showLetters(QWidget* window);
    void hideLetters();

    struct Marked
    {
        QPointer<QAbstractButton> button;
        QString plain;
        QString marked;
        // A painted button keeps its text; its letter is set beside it.
        bool painted = false;
    };
    QPointer<QWidget> m_shownIn;
    QList<Marked> m_marked;
};
