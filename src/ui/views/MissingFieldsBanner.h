// The banner that names what keeps a form from being saved: "Pflichtfelder fehlen" with the required
// fields still empty, and "Eingabe prüfen" with each field whose value is there but wrong and why (a
// box that holds a text it refuses counts so, whatever the form names it); hidden while nothing
// stops the save. Once drawn it
// keeps its room, so that no field moves when it goes or comes back. When it grows or shrinks above the visible
// part of a scrolled form, the form is scrolled by as much, so that the field under the pointer stays
// where it is.
#pragma once

#include "ui/views/FormBanner.h"

#include "store/FieldRefusals.h"

#include <QStringList>

class StyledLabel;

class MissingFieldsBanner : public FormBanner
{
    Q_OBJECT

public:
    explicit MissingFieldsBanner(const QStringList& missingFields = {}, QWidget* parent = nullptr);

    // Every field named, the empty ones first.
    QStringList missingFields() const { return m_refusals.fields(); }
    const FieldRefusals& refusals() const { return m_refusals; }
    // Entries are labels or string-table keys, in the order the editor wants them named.
    void setMissingFields(const QStringList& missingFields);
    void setRefusals(const FieldRefusals& refusals);
    // "Um speichern zu können, füllen Sie bitte: Kunde, Datum".
    static QString message(const QStringList& missingFields);
    // The same for every refusal in one sentence, the empty fields and then those to check ("Um
    // speichern zu können, prüfen Sie bitte: Zahlungsziel in Tagen"); the line beneath each box says why.
    static QString message(const FieldRefusals& refusals);
    // What a refused save's alert says: the empty fields, then each wrong one with why on a line of
    // its own ("Zahlungsziel in Tagen: Bitte eine ganze Zahl von 0 bis 365 eingeben").
    static QString reasons(const FieldRefusals& refusals);
    // "Pflichtfelder fehlen" while a field is empty, else "Eingabe prüfen".
    static QString title(const FieldRefusals& refusals);
    StyledLabel* titleLabel() const { return m_title; }
    StyledLabel* messageLabel() const { return m_message; }
    // What the banner says now: the form's refusals, with a named field whose box holds a refused
    // text counted as wrong, and any other refused box of the window added.
    FieldRefusals shownRefusals() const;

    // Names `box` as the one that fills the required field `field` (an entry of the missing list): a
    // save refused for that field focuses it. A box that takes no focus itself (a card) hands it to its
    // first control.
    static void setFieldBox(QWidget* box, const QString& field);
    // The banner of root's window that names missing fields, nullptr while none does.
    static MissingFieldsBanner* naming(const QWidget* root);
    // The guard of a save while fields are refused: says which and why in an alert over root's window,
    // focuses the box of the first and scrolls it with its message into view in every scroll area
    // around it, and answers true. False, doing nothing, while no banner of the window names a field.
    static bool refuse(QWidget* root);
    // The control that fills the first missing field, nullptr when the editor named none.
    QWidget* firstMissingBox() const;
    // The box named for the first missing field (the card or captioned field around the control).
    QWidget* firstMissingField() const;

Q_SIGNALS:
    // Just before a hidden banner shows, so that a host may still give it another place.
    void appearing();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void keepFormInPlace();
    void showRefusals();
    // The box of a named field, the card or captioned field around its control; none when unnamed.
    QWidget* fieldBox(const QString& field) const;

    FieldRefusals m_refusals;
    int m_shownHeight = 0;
    StyledLabel* m_title;
    StyledLabel* m_message;
};
