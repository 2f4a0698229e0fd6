// The banner that names the required fields still empty; hidden while none is missing. Once drawn it
// keeps its room, so that no field moves when it goes or comes back. When it grows or shrinks above the visible
// part of a scrolled form, the form is scrolled by as much, so that the field under the pointer stays
// where it is.
#pragma once

#include "ui/views/FormBanner.h"

#include <QStringList>

class StyledLabel;

class MissingFieldsBanner : public FormBanner
{
    Q_OBJECT

public:
    explicit MissingFieldsBanner(const QStringList& missingFields = {}, QWidget* parent = nullptr);

    const QStringList& missingFields() const { return m_missingFields; }
    // Entries are labels or string-table keys, in the order the editor wants them named.
    void setMissingFields(const QStringList& missingFields);
    // "Um speichern zu können, füllen Sie bitte: Kunde, Datum".
    static QString message(const QStringList& missingFields);
    StyledLabel* messageLabel() const { return m_message; }

    // Names `box` as the one that fills the required field `field` (an entry of the missing list): a
    // save refused for that field focuses it. A box that takes no focus itself (a card) hands it to its
    // first control.
    static void setFieldBox(QWidget* box, const QString& field);
    // The banner of root's window that names missing fields, nullptr while none does.
    static MissingFieldsBanner* naming(const QWidget* root);
    // The guard of a save while required fields are missing: says which in an alert over root's
    // window, focuses the box of the first and scrolls it into view in every scroll area around it,
    // and answers true. False, doing nothing, while no banner of the window names a missing field.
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

    QStringList m_missingFields;
    int m_shownHeight = 0;
    StyledLabel* m_message;
};
