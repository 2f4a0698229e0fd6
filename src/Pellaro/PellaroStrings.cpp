// The texts of the feedback screens. They live in the package, not in the application's tables, so
// the package needs nothing of the application.
#include "Pellaro/PellaroStrings.h"

#include <QHash>
#include <QLocale>

namespace {

// Looks up the German interface texts by key and builds the labels that contain a number. Plain
// texts go from text() straight to the table. Counted labels take a longer way: the public
// function formats the number with number(), and counted() picks the singular or plural entry and
// puts the formatted number into it. The table is constant once built, so the functions share no
// changing state and can be called in any order.
const QHash<QString, QString>& table()
{
    // Built on the first call and kept until the program ends, so references and iterators into it
    // stay valid. A counted text needs both a ".one" and a ".other" entry, even where the wording
    // is the same, as with "fw.characters.remaining". Entries with %1 are patterns: text() returns
    // them with the marker still in place, and the caller has to fill it with arg().
    static const QHash<QString, QString> texts {
        { QStringLiteral("fw.title"), QStringLiteral("Feedback & Wünsche") },
        { QStringLiteral("fw.tab.wishes"), QStringLiteral("Wünsche") },
        { QStringLiteral("fw.tab.bugs"), QStringLiteral("Fehlerberichte") },
        { QStringLiteral("fw.new.wish"), QStringLiteral("Neuer Wunsch") },
        { QStringLiteral("fw.new.bug"), QStringLiteral("Fehler melden") },
        { QStringLiteral("fw.error.rate_limited"), QStringLiteral("Zu viele Anfragen. Bitte versuchen Sie es später erneut.") },
        { QStringLiteral("fw.error.not_configured"), QStringLiteral("Feedback ist nicht eingerichtet.") },
        { QStringLiteral("fw.not_configured.user"), QStringLiteral("Wünsche und Fehlermeldungen lassen sich von diesem Computer aus noch nicht senden. Das richtet ein, wer Quorvel bei Ihnen eingerichtet hat – etwa Ihr IT-Betreuer; bis dahin geht hier nichts verloren und nichts wird gesendet.") },
        { QStringLiteral("fw.not_configured.how"), QStringLiteral("Für die Einrichtung: die https-Adresse des Feedback-Servers unter „feedback.baseURL“ in der Einstellungsdatei von Quorvel, der Schlüssel im Schlüsselbund des Desktops (Dienst „com.vorlix.Tallwick.Pellaro“, Eintrag „feedback.apiKey“). Die Datei README beschreibt beide Schritte.") },
        { QStringLiteral("fw.error.network"), QStringLiteral("Der Feedback-Server ist nicht erreichbar. Bitte prüfen Sie Ihre Internetverbindung.") },
        { QStringLiteral("fw.error.unexpected"), QStringLiteral("Unerwartete Antwort des Feedback-Servers.") },
        { QStringLiteral("fw.error.unanswered"), QStringLiteral("Der Feedback-Server hat nicht geantwortet. Bitte versuchen Sie es später erneut.") },
        { QStringLiteral("fw.uncertain.notice"), QStringLiteral("Die Verbindung brach ab, bevor der Feedback-Server antwortete. Ihr Eintrag ist möglicherweise trotzdem angekommen. Bitte prüfen Sie das, bevor Sie ihn noch einmal senden.") },
        { QStringLiteral("fw.uncertain.check"), QStringLiteral("Prüfen, ob angekommen") },
        { QStringLiteral("fw.uncertain.checking"), QStringLiteral("Wird geprüft …") },
        { QStringLiteral("fw.uncertain.missing"), QStringLiteral("Ihr Eintrag ist nicht angekommen. Sie können ihn jetzt senden.") },
        { QStringLiteral("fw.discard.title"), QStringLiteral("Eintrag verwerfen?") },
        { QStringLiteral("fw.discard.message"), QStringLiteral("Ihr Text geht verloren, wenn Sie das Formular jetzt schließen.") },
        { QStringLiteral("fw.discard.confirm"), QStringLiteral("Verwerfen") },
        { QStringLiteral("fw.discard.keep"), QStringLiteral("Weiter bearbeiten") },
        { QStringLiteral("fw.status.pending"), QStringLiteral("In Prüfung") },
        { QStringLiteral("fw.status.planned"), QStringLiteral("Geplant") },
        { QStringLiteral("fw.status.in_progress"), QStringLiteral("In Arbeit") },
        { QStringLiteral("fw.status.done"), QStringLiteral("Umgesetzt") },
        { QStringLiteral("fw.status.declined"), QStringLiteral("Abgelehnt") },
        { QStringLiteral("fw.section.votable"), QStringLiteral("Zur Abstimmung") },
        { QStringLiteral("fw.status.bug.open"), QStringLiteral("Offen") },
        { QStringLiteral("fw.status.bug.confirmed"), QStringLiteral("Bestätigt") },
        { QStringLiteral("fw.status.bug.fixed"), QStringLiteral("Behoben") },
        { QStringLiteral("fw.status.bug.declined"), QStringLiteral("Kein Fehler") },
        { QStringLiteral("fw.section.new_responses"), QStringLiteral("Neue Antworten") },
        { QStringLiteral("fw.response.new"), QStringLiteral("Neue Antwort") },
        { QStringLiteral("fw.response.reason.wish"), QStringLiteral("Antwort auf Ihren Wunsch") },
        { QStringLiteral("fw.response.reason.bug"), QStringLiteral("Antwort auf Ihren Fehlerbericht") },
        { QStringLiteral("fw.response.reason.voted"), QStringLiteral("Antwort auf einen Wunsch, für den Sie gestimmt haben") },
        { QStringLiteral("fw.answer.title"), QStringLiteral("Antwort des Teams") },
        { QStringLiteral("fw.close"), QStringLiteral("Schließen") },
        { QStringLiteral("fw.loading"), QStringLiteral("Wird geladen …") },
        { QStringLiteral("fw.search"), QStringLiteral("Suchen") },
        { QStringLiteral("fw.search.none"), QStringLiteral("Keine Treffer für „%1“") },
        { QStringLiteral("fw.empty.wishes"), QStringLiteral("Noch keine Wünsche") },
        { QStringLiteral("fw.empty.wishes.hint"), QStringLiteral("Schreiben Sie den ersten Wunsch – andere können dafür stimmen.") },
        { QStringLiteral("fw.empty.bugs"), QStringLiteral("Keine Fehlerberichte") },
        { QStringLiteral("fw.empty.bugs.hint"), QStringLiteral("Ist Ihnen ein Fehler aufgefallen? Melden Sie ihn hier.") },
        { QStringLiteral("fw.retry"), QStringLiteral("Erneut versuchen") },
        { QStringLiteral("fw.refresh"), QStringLiteral("Aktualisieren") },
        { QStringLiteral("fw.cancel"), QStringLiteral("Abbrechen") },
        { QStringLiteral("fw.submit"), QStringLiteral("Senden") },
        { QStringLiteral("fw.sending"), QStringLiteral("Wird gesendet …") },
        { QStringLiteral("fw.field.title"), QStringLiteral("Titel") },
        { QStringLiteral("fw.field.title.placeholder.wish"), QStringLiteral("Was wünschen Sie sich?") },
        { QStringLiteral("fw.field.title.placeholder.bug"), QStringLiteral("Was funktioniert nicht?") },
        { QStringLiteral("fw.field.description"), QStringLiteral("Beschreibung") },
        { QStringLiteral("fw.field.description.placeholder.wish"), QStringLiteral("Beschreiben Sie, wofür Sie die Funktion brauchen.") },
        { QStringLiteral("fw.field.description.placeholder.bug"), QStringLiteral("Was haben Sie getan, was ist passiert, was hätten Sie erwartet?") },
        { QStringLiteral("fw.field.email"), QStringLiteral("E-Mail für Rückfragen") },
        { QStringLiteral("fw.field.email.footer"), QStringLiteral("Freiwillig. Nur für Rückfragen zu diesem Eintrag.") },
        { QStringLiteral("fw.metadata.section"), QStringLiteral("Geräteinformationen") },
        { QStringLiteral("fw.metadata.footer"), QStringLiteral("Diese Angaben werden mit dem Fehlerbericht gesendet.") },
        { QStringLiteral("fw.submitted.bug"), QStringLiteral("Danke! Ihr Fehlerbericht ist eingegangen.") },
        { QStringLiteral("fw.submitted.pending"), QStringLiteral("Danke! Ihr Wunsch wird geprüft und dann zur Abstimmung gestellt.") },
        { QStringLiteral("fw.submitted.open"), QStringLiteral("Danke! Ihr Wunsch steht jetzt zur Abstimmung.") },
        { QStringLiteral("fw.ok"), QStringLiteral("OK") },
        { QStringLiteral("fw.voted"), QStringLiteral("Sie haben dafür gestimmt") },
        { QStringLiteral("fw.votes.count.one"), QStringLiteral("%1 Stimme") },
        { QStringLiteral("fw.votes.count.other"), QStringLiteral("%1 Stimmen") },
        { QStringLiteral("fw.responses.unread.one"), QStringLiteral("%1 neue Antwort") },
        { QStringLiteral("fw.responses.unread.other"), QStringLiteral("%1 neue Antworten") },
        { QStringLiteral("fw.characters.remaining.one"), QStringLiteral("Noch %1 Zeichen") },
        { QStringLiteral("fw.characters.remaining.other"), QStringLiteral("Noch %1 Zeichen") },
    };
    return texts;
}

// German has two forms: one for exactly 1, the other for every other number.
QString counted(const QString& key, qint64 count, const QString& written)
{
    // The choice uses the raw number, not the formatted text. For "fw.votes.count", 1 gives
    // "fw.votes.count.one"; 0, 2 and -1 give "fw.votes.count.other".
    const QString form = key + (count == 1 ? QStringLiteral(".one") : QStringLiteral(".other"));
    const auto found = table().constFind(form);
    // The fallback is the key without its suffix, so a missing "fw.votes.count.other" shows as
    // "fw.votes.count" and the number is left out.
    if (found == table().constEnd())
        return key;
    // The number arrives as finished text, because arg() with a plain integer would write it
    // without the German grouping. The table entry itself stays unchanged, since arg() returns a
    // new string.
    return found->arg(written);
}

} // namespace

namespace PellaroStrings {

QString text(const QString& key)
{
    // The key is passed as its own default value, so a mistyped key shows up on screen and does
    // not leave an empty label.
    return table().value(key, key);
}

// String literals land in this overload. It converts them and hands over to the QString overload,
// so the lookup and its fallback exist once.
QString text(const char* key)
{
    // Latin-1 is enough for the keys, which are plain ASCII; the umlauts occur only in the texts.
    return text(QString::fromLatin1(key));
}

QString number(qint64 value)
{
    // The locale is fixed to German and not taken from the system, so that numbers fit the German
    // texts on every machine: 1234 becomes "1.234" even on an English desktop.
    return QLocale(QLocale::German, QLocale::Germany).toString(value);
}

QString votesCountLabel(qint64 count)
{
    // The count goes in twice: as a number to choose the form, and as text to be shown. 1 gives "1
    // Stimme" and 1234 gives "1.234 Stimmen".
    return counted(QStringLiteral("fw.votes.count"), count, number(count));
}

QString unreadResponsesLabel(qint64 count)
{
    // 1 gives "1 neue Antwort", 3 gives "3 neue Antworten". Zero is not treated specially and
    // gives "0 neue Antworten", so a caller that wants no label at zero has to check for it.
    return counted(QStringLiteral("fw.responses.unread"), count, number(count));
}

QString charactersRemainingLabel(qint64 count, qint64 limit)
{
    // With a limit of 200, a count of 195 leaves 5 and a count of 203 leaves -3. The result is not
    // cut off at zero, so the label also tells how far a text is over its limit.
    const qint64 remaining = limit - count;
    // The form follows the remaining characters, not the typed ones: 199 of 200 leaves 1 and picks
    // ".one", while -1 picks ".other".
    return counted(QStringLiteral("fw.characters.remaining"), remaining, number(remaining));
}

} // namespace PellaroStrings
