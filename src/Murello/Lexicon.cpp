// The pattern table; texts are raw literals so that each reads exactly as it is matched.
#include "Murello/Lexicon.h"

#include "Murello/Lookalikes.h"
#include "Murello/ValueParsers.h"

#include <QRegularExpression>

#include <array>
#include <memory>
#include <mutex>

namespace Murello {

namespace {

// Turns a constant table of pattern texts into compiled regular expressions, each built at most
// once and then shared. A Pattern value serves directly as the row number, so the enumeration and
// the table have to keep the same order. A request for an expression takes the row's text,
// replaces its placeholders with the month names and look-alike spellings, compiles the outcome
// and keeps it for later requests. The table itself never changes; the only shared state that does
// is the store of compiled expressions, which a flag per row guards against threads asking at the
// same time.
struct PatternSource
{
    // Points at a string literal, which lives as long as the program, so the row owns nothing and
    // can be a compile-time constant. Lexicon::name() hands this out, but no lookup here goes by
    // it: renaming a row leaves the expression that a Pattern value yields unchanged, while moving
    // the row does not.
    const char16_t *name;
    // Not yet a finished expression: source() has to replace the placeholders first. Capturing
    // groups are numbered from the left, so a group added in front shifts the later ones, which is
    // why plain grouping is written "(?:". The order also differs by row: isoDate captures year,
    // month, day, but dottedDate day, month, year. Named groups are used where the parts vary: for
    // "1.234,56" the amount row gives int "1.234", sep ".", dec "," and frac "56". As the
    // separator is repeated by back-reference, "1.234,567" is not read as one grouped whole
    // number.
    const char16_t *text;
};

// "{months}" stands for the alternation of all month names, longest first; "{~word}" for the label word as printed
// or with its letters read as the look-alike table's label readings ("{~mwst}" also matches "MuSt" and "hwst").
constexpr PatternSource patternTable[] = {
    { u"invoiceNumberLabel",
        uR"re((?<![\p{L}])(?:rechnungs?\s?-?\s?(?:nummer|nr\.?|no\.?)|rechnung\s?(?:nr\.?|no\.?|#|nummer)|re\.?\s?-\s?nr\.?|re-?nr\.?|beleg\s?-?\s?(?:nummer|nr\.?)|gutschrift(?:s)?\s?-?\s?(?:nummer|nr\.?)|quittungs?\s?-?\s?(?:nummer|nr\.?)|korrektur(?:rechnung)?\s?-?\s?(?:nummer|nr\.?)|dokument\s?-?\s?(?:nummer|nr\.?)|bon\s?-?\s?(?:nummer|nr\.?)|tax invoice(?:\s(?:no\.?|number|#))?|invoice\s?(?:number|no\.?|nr\.?|#|id)|invoice#|receipt\s(?:number|no\.?|#)|order number\s?/\s?receipt|credit note\s(?:number|no\.?)|document\s(?:number|no\.?)|bill\s(?:number|no\.?)|(?:n[°o]|numero)\s(?:de\s)?facture|facture\s(?:n[°o]|numero)|avoir\sn[°o]|(?:numero|n\.)\s(?:di\s)?fattura|fattura\s(?:n\.?|nr\.?|numero)|faktura(?:\svat)?\s(?:nr|numer)|nr\.?\sfaktury)(?![\p{L}]))re" },
    { u"documentTitle",
        uR"re(^(?:rechnung|invoice|gutschrift|facture|fattura|faktura(?:\svat)?|steuerrechnung|tax invoice|quittung|rechnungskorrektur|korrekturrechnung|stornorechnung|credit note|avoir|beleg|bon|kassenbon)(?:\s?/\s?lieferschein)?\b)re" },
    { u"bareNumberLabel", uR"re(^(?:re|rechnung|invoice|nr\.?|nummer|number|no\.?|beleg)[:.]?$)re" },
    { u"otherNumberContext",
        uR"re((?:kunden|customer|client|konto|account|vertrag|contract|mandat|steuer|ust|vat|tax|telefon|phone|fax|seite|page|artikel|article|lieferschein|abrechnungs|zahlungsreferenz|subscription|lieferant|auftrags|bestell|order|referenz|reference|sip-id|laufende|mitglied|member|ticket|tracking|sendung|kassen|terminal|trace|beleg-?id))re" },
    { u"orderNumberLabel",
        uR"re((?<![\p{L}])(?:auftrags\s?-?\s?(?:nummer|nr\.?)|bestell\s?-?\s?(?:nummer|nr\.?)|order\s(?:number|no\.?|id)|commande\sn[°o]))re" },
    { u"creditNoteTitle",
        uR"re(^(?:gutschrift|rechnungskorrektur|korrekturrechnung|stornorechnung|storno-?rechnung|credit\snote|credit\smemo|avoir|nota\sdi\scredito|faktura\skorygujaca)\b|gutschrift(?:s)?\s?-?\s?(?:nummer|nr))re" },
    { u"tillReceiptWord",
        uR"re(kassenbon|kassenbeleg|(?<![\p{L}])quittung|bon-?\s?nr|bonnummer|(?<![\p{L}])tse(?![\p{L}])|tse-|kassen-?\s?nr|kasse\s?\d|ruckgeld|gegeben|kassierer|terminal-?id|trace-?nr)re" },
    { u"reverseChargeNote",
        uR"re(reverse[\s-]charge|steuerschuldnerschaft\sdes\sleistungsempfangers|steuerschuld(?:nerschaft)?\s(?:geht\s)?(?:auf\sden|beim)\sleistungsempfanger|§\s?13b|13b\sustg|autoliquidation|inversione\scontabile|odwrotne\sobciazenie|vat\sreverse\scharged|reverse\scharge\sprovisions)re" },
    { u"intraCommunityNote", uR"re(innergemeinschaftliche\s(?:waren)?lieferung|steuerfreie\sinnergemeinschaftliche|intra-?community\s(?:supply|delivery)|livraison\sintracommunautaire|cessione\sintracomunitaria)re" },
    { u"smallBusinessNote",
        uR"re(§\s?19\s(?:abs\.?\s?1\s)?ustg|kleinunternehmer|keine\sumsatzsteuer\s(?:berechnet|ausgewiesen)|ohne\sumsatzsteuer|franchise\sen\sbase|tva\snon\sapplicable|art\.?\s?293\s?b|§\s?6\sabs\.?\s?1\sz\.?\s?27\sustg)re" },
    { u"invoiceDateLabel",
        uR"re((?<![\p{L}])(?:rechnungs-?\s?datum|beleg-?\s?datum|ausstellungsdatum|ausgestellt\sam|datum\sder\srechnung|erstellungsdatum|dokumentdatum|gutschriftsdatum|invoice\sdate|date\sof\sissue|issue\sdate|issued(?:\son)?|billing\sdate|date\sd'emission|date\sde\s(?:la\s)?facture|data\s(?:della\s)?fattura|data\swystawienia|rechnungsdatum\s?/\s?lieferdatum)(?![\p{L}]))re" },
    // A speck or a rule's end read before the word ("\"Datum", "| Datum") still leaves it first.
    { u"bareDateLabel", uR"re(^[^\p{L}\p{N}\s]{0,2}\s?(?:datum|date|dated|le|data|dne)\b)re" },
    { u"otherDateContext",
        uR"re((?:liefer|leistung|bestell|order|fallig|faellig|due|zahlbar|payment|zahlung|geburt|birth|zeitraum|period|gultig|valid|bezahlt|paid|abbuchung|mandat|seit|since|vertrag|kunde\sseit|druck|print|versand|shipping|ausgeliefert|mhd|haltbar|umtausch|ruckgabe|garantie|buchung))re" },
    { u"dueDateLabel",
        uR"re((?<![\p{L}])(?:falligkeit(?:sdatum)?|fallig\s(?:am|bis|zum)|fallig:|zahlbar\s(?:bis|am|zum)|zahlungsziel|zu\szahlen\sbis|due\sdate|date\sdue|payment\sdue|due\son|due\sby|pay\sby|due|echeance|date\sd'echeance|a\sregler\savant|scadenza|termin\splatnosci)(?![\p{L}]))re" },
    { u"serviceDateLabel",
        uR"re((?<![\p{L}])(?:liefer-?\s?datum|liefertag|leistungs-?\s?datum|leistungstag|leistungszeitpunkt|delivery\sdate|date\sof\s(?:supply|service)|service\sdate|date\sde\slivraison|/\s?lieferdatum)(?![\p{L}]))re" },
    { u"servicePeriodLabel",
        uR"re((?<![\p{L}])(?:leistungszeitraum|abrechnungszeitraum|zeitraum|service\speriod|billing\speriod|period|periode|periodo|okres|laufzeit)(?![\p{L}]))re" },
    { u"paymentTermDays",
        uR"re((?:zahlbar|zahlung|zahlungsziel|zahlungsbedingung(?:en)?|payable|payment|terms|netto|due|faellig|fallig|a\sregler|pagamento|platnosc)[^0-9]{0,40}?(\d{1,3})\s?(?:tage|tagen|days|jours|giorni|dni)|(\d{1,3})\s?(?:tage|days|jours)\s(?:netto|net)|(?<![\p{L}])net\s?(\d{1,3})(?![\d]))re" },
    { u"immediatePayment",
        uR"re(sofort\s(?:fallig|zahlbar|nach\serhalt)|zahlbar\ssofort|due\s(?:on|upon)\sreceipt|payable\simmediately|due\simmediately|a\sreception|des\sreception|pagamento\simmediato)re" },
    { u"directDebitWord",
        uR"re(lastschrift|abgebucht|eingezogen|einzug(?![\p{L}])|einziehen|mandatsreferenz|glaubiger-?\s?id|direct\sdebit|prelevement|addebito|polecenie\szaplaty)re" },
    { u"cardPaymentWord",
        uR"re(kreditkarte|credit\s(?:card|or\sdebit\scard)|debit\scard|mastercard|(?<![\p{L}])visa(?![\p{L}])|american\sexpress|(?<![\p{L}])amex(?![\p{L}])|card\sending|karte\sendet|kartenzahlung|ec-?\s?karte|girocard|maestro|debitkarte|apple\spay|google\spay|carte\sbancaire|carta\sdi\scredito|(?<![\p{L}-])karte(?![\p{L}]))re" },
    { u"paypalWord", uR"re(paypal)re" },
    { u"cashPaymentWord",
        uR"re(barzahlung|(?<![\p{L}])bar(?![\p{L}])\s*(?:€|eur)?|ruckgeld|wechselgeld|(?<![\p{L}])cash(?![\p{L}])|especes|contanti|gotowka)re" },
    { u"bankTransferWord",
        uR"re(uberweis|bank\s?transfer|wire\stransfer|virement|bonifico|przelew|bankverbindung|zahlbar\s.*\s(?:auf|an)\s(?:unser|das|folgende))re" },
    { u"alreadyPaidWord",
        uR"re(bereits\sbezahlt|wurde\s(?:bereits\s)?bezahlt|ist\sbezahlt|vollstandig\sbezahlt|bezahlt\sam|betrag\s(?:dankend\s)?erhalten|zahlung\serhalten|beglichen|paid\sin\sfull|payment\sreceived|thanks\sfor\syour\spayment|has\sbeen\scharged|amount\spaid|total\spaid|^paid$|^bezahlt|paid\son|paye|acquittee|zaplacono|oplacono|zahlung\svon\s(?:mastercard|visa|amex|american\sexpress)|dankend\serhalten)re" },
    { u"grossTotalLabel",
        uR"re((?<![\p{L}])(?:gesamtbetrag|rechnungsbetrag|endbetrag|endsumme|gesamtsumme|rechnungsgesamtsumme|rechnungssumme|zahlbetrag|zahlungsbetrag|zu\s(?:be)?zahlen(?:der\sbetrag)?|zu\s(?:be)?zahlender\sbetrag|rechnungstotal|totalbetrag|endtotal|gesamttotal|rechnungsendbetrag|gesamt\s?brutto|bruttobetrag|brutto\s?summe|summe\sbrutto|brutto\sgesamt|fallige?r?\sbetrag|gesamtpreis|gesamt\s\(?inkl|summe\s\(?inkl|total\s\(?inkl|total\sincl|total\s(?:due|amount|ttc|a\spayer|paid|charged)|amount\s(?:due|paid|payable|charged)|grand\stotal|your\sorder|invoice\stotal|balance\sdue|montant\s(?:ttc|total|a\spayer|du)|net\sa\spayer|totale\s(?:fattura|documento|da\spagare)|importo\s(?:totale|da\spagare)|do\szaplaty|razem\sdo\szaplaty|te\sbetalen|totaal\s?bedrag)(?![\p{L}]))re" },
    { u"bareTotalLabel",
        uR"re(^(?:(?!zw)\p{L}{1,2}\s(?=total|gesamt|summe))?(?:total|totaal|gesamt|summe|{~summe}|brutto|betrag|fahrpreis|montant|totale|razem|sum|summe\seur|gesamt\seur|total\seur|eur|kartenzahlung|ec-?karte|girocard|visa|mastercard)\b)re" },
    { u"nonTotalAmountWord",
        uR"re((?:netto|(?<![\p{L}])net(?![\p{L}])|zwischensumme|subtotal|sub-total|excl|exkl|ohne\s(?:mwst|ust)|(?<![\p{L}])ht(?![\p{L}])|rabatt|discount|skonto|nachlass|ruckgeld|wechselgeld|change|trinkgeld|tip|anzahlung|abschlag|bereits\sgezahlt|pfand|deposit|einzelpreis|unit|preis\sje|stuckpreis|menge|anzahl|qty|position|(?<![\p{L}])bar(?![\p{L}])|gegeben|given))re" },
    { u"netTotalLabel",
        uR"re((?<![\p{L}])(?:nettobetrag|netto\s?summe|summe\snetto|gesamt\s?netto|netto\sgesamt|zwischensumme(?:\s\(?netto\)?)?|nettowert|warenwert\snetto|summe\spositionen\snetto|nettosumme|summe\s\(netto\)|netto|nettopreis|subtotal|sub-total|total\s(?:excl\.?|excluding)\s(?:tax|vat)|total\snet|net\stotal|net\samount|total\sht|montant\sht|imponibile|wartosc\snetto)(?![\p{L}]))re" },
    { u"taxWord",
        uR"re((?<![\p{L}])(?:{~mwst}|mehrwertsteuer|ust|umsatzsteuer|vorsteuer|steuer|steuerbetrag|vat|tax|tva|iva|btw|ptu|mva|moms|imposta)(?![\p{L}]))re" },
    { u"taxIdentifierContext",
        uR"re((?:ust\.?\s?-?\s?id|ustid|ust-?idnr|vat\s?(?:no|number|id|reg)|tax\s?(?:id|number|no)|steuer\s?-?\s?(?:nummer|nr)|st\.?\s?-?\s?nr|identifikationsnummer|registration|steuerschuldner|reverse|befreit|exempt|steuerfrei|ohne\s(?:mwst|ust)|keine\s(?:mwst|umsatzsteuer)))re" },
    { u"inclusiveWord", uR"re((?:inkl|incl|einschl|einschliesslich|including|enthalt|darin|ttc))re" },
    { u"currencyStatement",
        uR"re((?:currency|wahrung|devise|valuta)\s?:?\s?(eur|usd|chf|gbp|pln|cad|aud)|amounts\sare\sin\s(us\sdollars|usd|euro|eur)|all\samounts\sare\sin\s(usd|eur|gbp|chf)|alle\sbetrage\sin\s(euro|eur)|betrage\sin\s(eur|euro|chf)|\((eur|usd|chf|gbp)\))re" },
    { u"billToLabel",
        uR"re(^(?:bill\sto|billed\sto|invoice\sto|rechnung\san|rechnungsempfanger|rechnungsadresse|lieferadresse|lieferanschrift|leistungsempfanger|kunde|customer|client|kaufer|buyer|ship\sto|shipping\saddress|versand\san|lieferung\san|to|an|abrechnen\sbis|receipt\sto|sold\sto|destinataire|facture\sa|fatturare\sa|nabywca|empfanger)\b:?)re" },
    { u"sellerLabel",
        uR"re(^(?:verkaufer|verkauft\svon|receipt\sfrom|abrechnen\svon|rechnungssteller|seller|sold\sby|vendor|from|fournisseur|vendeur|emetteur|venditore|sprzedawca|leistungserbringer|auftragnehmer)\b:?)re" },
    { u"headerNoiseLine",
        uR"re(^(?:rechnung|invoice|receipt|quittung|kassenbon|gutschrift|facture|fattura|faktura|steuerrechnung|tax\sinvoice|rechnung/lieferschein|lieferschein|seite|page|datum|date|kunde|customer|sehr\sgeehrte|dear|hallo|hello|vielen\sdank|thank|thanks|bestellung|order|zahlung|payment|betreff|subject|summe|total|beschreibung|description|pos\.?|menge|artikel|details|paid|bezahlt)\b|^(?:original|kopie|copy|duplikat)(?:\s?[-:*]?\s?(?:kundenbeleg|handlerbeleg|beleg|kassenbon|rechnung|quittung|receipt|invoice)?\s?[-:*]*)$|(?<![\p{L}])(?:danke|dankt|dank)\s(?:fur|fuer)\s)re" },
    { u"vatIDLabel",
        uR"re(ust\.?\s?-?\s?{~id}|ust{~id}|ust-?{~id}nr|ust\.?-?id\.?-?nr|umsatzsteuer-?\s?id|umsatzsteuer-?identifikationsnummer|vat\s?(?:no|number|id|reg|registration)|tva\sintracom|n[°o]\stva|numero\sde\stva|partita\siva|p\.?\s?iva|(?<![\p{L}])uid|(?<![\p{L}])nip(?![\p{L}])|mwst-?nr|btw-?nr|vat:|de\svat|eu\svat)re" },
    { u"customerSideWord",
        uR"re(des\skunden|kunden|ihre|your|customer|buyer|client|leistungsempfanger|empfanger|du\sclient|acquirente|nabywcy)re" },
    { u"taxNumberLabel",
        uR"re(steuer\s?-?\s?(?:nummer|nr\.?)|st\.?\s?-?\s?nr\.?|(?<![\p{L}])stnr|tax\s(?:number|no\.?)|siret|siren)re" },
    { u"bicLabel", uR"re((?<![\p{L}])(?:bic|swift)(?![\p{L}]))re" },
    { u"customerAccountWord",
        uR"re(von\s(?:ihrem|deinem|dem)\skonto|ihr(?:em)?\skonto|dein(?:em)?\skonto|ihre\siban|deine\siban|your\s(?:account|iban)|abgebucht|eingezogen|belastet|debited|mandat|kontoinhaber:?\s|erstattung|gutgeschrieben|refund)re" },
    { u"amount",
        uR"re((?<![\p{L}\d.,])(?<sign>[-−–]\s?)?(?<pre>(?:US\$|CA\$|AU\$|A\$|C\$|\$|€|£|EUR|USD|CHF|GBP|SFr\.?|Fr\.|zł|PLN))?\s?(?<int>\d{1,3}(?:(?<sep>[.,'’])\d{3})(?:\k<sep>\d{3})*|\d+)(?:\s?(?<dec>[.,])\s?(?<frac>\d{2}(?!\d)|-{1,2}))(?![.,]\d)(?!\s?%)(?<trail>-(?=\s|$|[€$£A-Z]))?(?:\s?(?<post>(?:€|EUR|USD|US\$|\$|CHF|Fr\.?|SFr\.?|£|GBP|zł|PLN)))?(?![\p{L}]))re" },
    { u"spaceGroupedAmount",
        uR"re((?<![\p{L}\d.,])(?<sign>[-−–]\s?)?(?<pre>(?:US\$|CA\$|AU\$|A\$|C\$|\$|€|£|EUR|USD|CHF|GBP|SFr\.?|Fr\.|zł|PLN))?\s?(?<int>\d{1,3}(?:(?<sep>[.,'’ \x{00A0}\x{202F}])\d{3})(?:\k<sep>\d{3})*|\d+)(?:\s?(?<dec>[.,])\s?(?<frac>\d{2}(?!\d)|-{1,2}))(?![.,]\d)(?!\s?%)(?<trail>-(?=\s|$|[€$£A-Z]))?(?:\s?(?<post>(?:€|EUR|USD|US\$|\$|CHF|Fr\.?|SFr\.?|£|GBP|zł|PLN)))?(?![\p{L}]))re" },
    { u"wholeAmount",
        uR"re((?<![\p{L}\d.,])(?:(?<pre>(?:US\$|CA\$|AU\$|A\$|C\$|\$|€|£|EUR|USD|CHF|GBP|SFr\.?|Fr\.|zł|PLN))\s?(?<int1>\d{1,3}(?:[.,'’]\d{3})+|\d+)(?![.,]?\d)|(?<int2>\d{1,3}(?:[.,'’]\d{3})+|\d+)\s?(?<post>€|EUR|CHF|Fr\.|USD|\$))(?![\p{L}\d]))re" },
    { u"isoDate", uR"re((?<![\d-])(\d{4})-(\d{2})-(\d{2})(?![\d]))re" },
    // A time of day read onto the year, without the blank between ("25.02.2014:52", "25.02.202014:52"), is no part of
    // it: the year is the two or four digits before the time's hour. A blank read before the dot of a four-digit
    // year of these centuries leaves the date one ("6.05 .2020").
    { u"dottedDate",
        uR"re((?<![\d.])(\d{1,2})\.\s?(\d{1,2})(?:\.\s?|\s\.(?=(?:19|20)\d{2}(?![\d:])))(\d{4}(?!:\d)(?![\d])|(?:\d{4}|\d{2})(?=[0-2]\d:[0-5]\d(?![\d]))|\d{2}(?!\.\d)(?![\d])))re" },
    { u"dashedDate", uR"re((?<![\d-])(\d{1,2})-(\d{1,2})-(\d{4})(?![\d-]))re" },
    // A dotted day whose dot the recogniser read as a comma: with a four-digit year, or with two beside a
    // time of day ("09:48 02.03,2020", "23,03.20 15:32"); no amount is written so.
    { u"commaDate", uR"re((?<![\d.,])(\d{1,2})[.,]\s?(\d{1,2})[.,]\s?((?:19|20)\d{2})(?![\d]|[.,]\d))re" },
    { u"timedCommaDate",
        uR"re((?<![\d.,])(?:(?<=\d:\d\d\s)|(?=\d{1,2}[.,]\d{1,2}[.,]\d{2}\s+\d{1,2}:\d{2}(?!\d)))(\d{1,2})[.,](\d{1,2})[.,](\d{2})(?![\d]|[.,]\d))re" },
    // A dotted day whose dot after the day was lost ("1402.2020"), with a four-digit year of these centuries or
    // with two beside a time of day ("1404.20 18:12"); or whose dot before the year was read as a colon
    // ("18.03:2020"), or as a blank before a year and a time of day ("09.03 2020 07:48", "24.02 20 14:52"). No
    // amount or number is written so; a price before a year ("Summe 12.03 2024") has no time of day after it.
    { u"gluedDayDate",
        uR"re((?<![\d.,:])(\d{2})(\d{2})\.((?:19|20)\d{2}(?![\d])|\d{2}(?=\s+[0-2]?\d:[0-5]\d(?!\d)))(?![.,:]\d))re" },
    { u"looseYearDate",
        uR"re((?<![\d.,:])(\d{1,2})\.(\d{1,2})(?::|\s(?=(?:(?:19|20)\d{2}|\d{2})\s+[0-2]?\d:[0-5]\d(?!\d)))((?:19|20)\d{2}(?![\d])|\d{2}(?=\s+[0-2]?\d:[0-5]\d(?!\d)))(?![.,:]\d))re" },
    { u"slashDate", uR"re((?<![\d/])(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?![\d/]))re" },
    // A blank read after the decimal separator keeps the rate whole ("19. 00 %"): its decimals are no rate of
    // their own.
    { u"percent", uR"re((?<![\d.,])(\d{1,2}(?:[.,]\s?\d{1,3})?)\s?%)re" },
    { u"dayMonthYear",
        uR"re((?<![\d])(\d{1,2})(?:\.|er|st|nd|rd|th)?\s*(?:de\s+)?({months})\.?,?\s*(\d{4})(?![\d]))re" },
    { u"monthDayYear", uR"re((?<![\p{L}])({months})\.?\s+(\d{1,2})(?:st|nd|rd|th)?,?\s+(\d{4})(?![\d]))re" },
    { u"monthRange",
        uR"re((?<![\p{L}])({months})\.?\s+(\d{1,2})\s*[-–]\s*({months})\.?\s+(\d{1,2}),?\s+(\d{4})(?![\d]))re" },
    { u"monthYear", uR"re((?<![\p{L}\d.])({months})\.?\s+(\d{4})(?![\d]))re" },
    { u"iban", uR"re((?<![A-Za-z0-9])([A-Z0-9]{2}\s?\d{2}(?:\s?[A-Z0-9]){10,32}))re" },
    { u"vatID", uR"re((?<![A-Za-z0-9])(?=((?:ATU|CHE|[A-Z]{2})[\s.\-]?[0-9A-Z][0-9A-Z\s.\-+*]{5,18})))re" },
    { u"bic", uR"re((?<![A-Z0-9])([A-Z]{4}[A-Z]{2}[A-Z0-9]{2}(?:[A-Z0-9]{3})?)(?![A-Z0-9]))re" },
    { u"email", uR"re([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})re" },
    { u"vatIDFormatATU", uR"re(^ATU\d{8}$)re" },
    { u"vatIDFormatBE", uR"re(^BE[01]\d{9}$)re" },
    { u"vatIDFormatBG", uR"re(^BG\d{9,10}$)re" },
    { u"vatIDFormatCY", uR"re(^CY\d{8}[A-Z]$)re" },
    { u"vatIDFormatCZ", uR"re(^CZ\d{8,10}$)re" },
    { u"vatIDFormatDE", uR"re(^DE\d{9}$)re" },
    { u"vatIDFormatDK", uR"re(^DK\d{8}$)re" },
    { u"vatIDFormatEE", uR"re(^EE\d{9}$)re" },
    { u"vatIDFormatEL", uR"re(^EL\d{9}$)re" },
    { u"vatIDFormatES", uR"re(^ES[A-Z0-9]\d{7}[A-Z0-9]$)re" },
    { u"vatIDFormatFI", uR"re(^FI\d{8}$)re" },
    { u"vatIDFormatFR", uR"re(^FR[A-HJ-NP-Z0-9]{2}\d{9}$)re" },
    { u"vatIDFormatHR", uR"re(^HR\d{11}$)re" },
    { u"vatIDFormatHU", uR"re(^HU\d{8}$)re" },
    { u"vatIDFormatIE", uR"re(^IE(\d{7}[A-W][A-I]?|\d[A-Z+*]\d{5}[A-W])$)re" },
    { u"vatIDFormatIT", uR"re(^IT\d{11}$)re" },
    { u"vatIDFormatLT", uR"re(^LT(\d{9}|\d{12})$)re" },
    { u"vatIDFormatLU", uR"re(^LU\d{8}$)re" },
    { u"vatIDFormatLV", uR"re(^LV\d{11}$)re" },
    { u"vatIDFormatMT", uR"re(^MT\d{8}$)re" },
    { u"vatIDFormatNL", uR"re(^NL\d{9}B\d{2}$)re" },
    { u"vatIDFormatPL", uR"re(^PL\d{10}$)re" },
    { u"vatIDFormatPT", uR"re(^PT\d{9}$)re" },
    { u"vatIDFormatRO", uR"re(^RO\d{2,10}$)re" },
    { u"vatIDFormatSE", uR"re(^SE\d{12}$)re" },
    { u"vatIDFormatSI", uR"re(^SI\d{8}$)re" },
    { u"vatIDFormatSK", uR"re(^SK\d{10}$)re" },
    { u"vatIDFormatGB", uR"re(^GB(\d{9}|\d{12}|GD\d{3}|HA\d{3})$)re" },
    { u"vatIDFormatXI", uR"re(^XI(\d{9}|\d{12})$)re" },
    { u"vatIDFormatCHE", uR"re(^CHE\d{9}$)re" },
    { u"vatIDFormatEU", uR"re(^EU\d{9}$)re" },
    { u"vatIDFormatNO", uR"re(^NO\d{9}(MVA)?$)re" },
    { u"spaceGroupingHint", uR"re((?<![\p{L}])(?:tva|ttc|chf|facture|montant|che-\d))re" },
    { u"usAddressHint",
        uR"re(united\sstates|(?<![\p{L}])usa(?![\p{L}])|,\s(?:ny|ca|tx|fl|wa|ma|il|nj|pa|ga|co|or|az|nc|va|mi|oh|mn|ut|nv|md|ct|dc)\s\d{5})re" },
    { u"slashDatePrefix", uR"re(^(\d{1,2})/(\d{1,2})/)re" },
    { u"postalCodeCity", uR"re((?<![\d])(?:[A-Z]{1,2}-)?\d{4,5}\s\p{Lu})re" },
    { u"addressSeparator", uR"re(\s[•·|∙‧]\s?|\s-\s|,\s|\s\|)re" },
    { u"postalCodeCityStrict", uR"re((?<![\d])(?:[A-Z]{1,2}-)?\d{4,5}(?![\d])\s\p{Lu})re" },
    { u"streetAddress",
        uR"re((?:str\.|stra(?:ss|ß)e|weg|platz|allee|gasse|ring|damm|ufer|chaussee|markt|street|road|avenue|rue|strada|via|ulica|ul\.)\s?\d|\p{L}\s\d{1,4}[a-z]?(?:\s?-\s?\d{1,4})?\s?(?:[•·|,]|\s-\s))re" },
    { u"currencyColumnHeader", uR"re(\((eur|usd|chf|gbp|pln)\))re" },
    { u"currencyCodeWord", uR"re((?<![\p{L}])(eur|usd|chf|gbp|pln)(?![\p{L}]))re" },
    { u"baseAmountSuffix",
        uR"re((?:auf|on|von|sur|su|base|basis|bemessungsgrundlage)\s?(?:eur|€|\$|usd|chf|us\$)?\s?$)re" },
    { u"totalRowWord", uR"re(summe|gesamt|total|zwischensumme|subtotal|montant|totale|razem)re" },
    { u"twoDecimals", uR"re(\d[.,]\d{2})re" },
    { u"prefixedNumber", uR"re(^[#:.\s]*([A-Z]{1,4})\s(\d{3,})(?![\w-]))re" },
    { u"numberAfterLabel",
        uR"re((?i)^[#:.\s]*(?:(?:nr|no|nummer|number|n°)\.?\s?[:#]?\s*)?([A-Za-z0-9][A-Za-z0-9\-/_.#]*[A-Za-z0-9]))re" },
    { u"amountShape", uR"re(^\d{1,3}(?:[.,]\d{3})*[.,]\d{2}$)re" },
    // The names of the country table of the party analysis, in its order.
    { u"countryName",
        uR"re((?<![\p{L}])(deutschland|germany|allemagne|osterreich|austria|autriche|schweiz|switzerland|suisse|svizzera|frankreich|france|irland|ireland|irlande|zypern|cyprus|chypre|luxemburg|luxembourg|niederlande|netherlands|pays-bas|belgien|belgium|belgique|italien|italy|italia|spanien|spain|espana|polen|poland|polska|vereinigtes konigreich|united kingdom|england|united states|usa|vereinigte staaten|kanada|canada|danemark|denmark|schweden|sweden|tschechien|czech|liechtenstein)(?![\p{L}]))re" },
    { u"taxNumberForm", uR"re(^\d{2,3}/\d{3,4}/\d{4,5}|^\d{2,3}\s\d{3}\s\d{4,5}|^\d{10,13})re" },
    { u"legalForm",
        uR"re((?<![\p{L}])(?:GmbH(?:\s?&\s?Co\.?\s?KG)?|gGmbH|mbH|AG|UG(?:\s?\(haftungsbeschränkt\))?|KGaA|KG|OHG|GbR|e\.\s?K\.|e\.\s?V\.|eG|SE|Ltd\.?|LTD\.?|Limited|LIMITED|Inc\.?|INC\.?|LLC|LLP|PLC|plc|PBC|Corp\.?|Corporation|S\.?\s?[àa]\.?\s?r\.?\s?l\.?|SARL|SAS|SASU|S\.A\.|SA|B\.V\.|BV|N\.V\.|NV|S\.r\.l\.|SRL|S\.p\.A\.|SpA|sp\.\s?z\s?o\.o\.|AB|ApS|Oy|GesmbH|Ges\.m\.b\.H\.|PartG(?:\smbB)?)(?![\p{L}]))re" },
    { u"sellerNamePrefix",
        uR"re(^(?:copyright\s?)?(?:©|\(c\))?\s?(?:\d{4}(?:\s?-\s?\d{4})?)?\s?(?:sold\sthrough|sold\sby|verkauft\svon|receipt\sfrom|rechnungssteller:?|inh\.|inhaber(?:in)?:?|betreiber(?:in)?:?|franchisenehmer(?:in)?:?|via|von|from)?\s*)re" },
    { u"openingHours",
        uR"re((?<![\p{L}])(?:mo|di|mi|do|fr|sa|so|mon|tue|wed|thu|fri|sat|sun)[.,]?\s?[-–]\s?(?:mo|di|mi|do|fr|sa|so|mon|tue|wed|thu|fri|sat|sun)(?![\p{L}])|\d{1,2}[:.]\d{2}\s?uhr|offnungszeit)re" },
    { u"sloganLine", uR"re([!?]|,\s?\p{Ll}\p{L}|^\s*(?i:mein|meine|dein|deine|ihr|ihre|unser|unsere|euer|eure)\s+\p{L}|^\s*\p{L}+(?:\s[-\x{2013}\x{00B7}\x{2022}|]\s\p{L}+){2,}\s*$)re" },
    { u"addressLine", uR"re((?<![\d])\d{4,5}\s\p{L}|(?:str\.|strasse|straße|street|road|avenue|platz|weg)\s?\d)re" },
    { u"businessKind",
        uR"re((?:apotheke|drogerie|backerei|baeckerei|konditorei|metzgerei|fleischerei|\p{L}{3,}handlung|baumarkt|supermarkt|getrankemarkt|restaurant|gaststatte|gasthaus|pizzeria|cafe|hotel|tankstelle|station|kiosk|optik|blumenhaus|reformhaus|warenhaus|kaufhaus|modehaus|mobelhaus|moebelhaus|schuhhaus|pharmacie|boulangerie|boucherie|librairie|apotheek|bakkerij|drogisterij|schuhe|mode|moden|textilien|sportartikel|spielwaren|getranke|mobel|moebel|elektro|elektronik|bucher|buecher|imbiss|imbiß|doner|kebab|pizza|grill|bistro|floristik|blumen|friseur|frisor|feinkost|(?:\p{L}{3,})?(?:markt|market|marche)|\p{L}{3,}(?:center|centrum|zentrum|waren|erei|park|bedarf))(?![\p{L}]))re" },
    { u"companyWordsOnly",
        uR"re(^(?:(?:\p{L}*(?:markt|stiftung|vertrieb|vertriebs|handel|handels|gesellschaft|ges\.|holding|verwaltung|verwaltungs|betrieb|betriebs|warenhaus|kaufhaus)|sb|elektro|electro|deutschland|germany|und|co\.?|&)[\s-]*)+$)re" },
    { u"domainName", uR"re((?:^|[^a-z0-9-])([a-z0-9][a-z0-9-]{2,})\.(?:de|at|ch|com|eu|fr|nl|lu|be|net|org|info|shop)(?![a-z]))re" },
};
// Stops the build when a row is added or removed without its enumerator, since a table that is too
// short would be read past its end by the last Pattern values. It compares the counts only, not
// the order: a row appended at the end together with an enumerator inserted in the middle still
// passes, and each value from there on would then yield its neighbour's text. Add both at the same
// position.
static_assert(std::size(patternTable) == size_t(Lexicon::patternCount));

} // namespace

// Reads the row at the enumerator's position, without a search and without a range check. A
// Pattern made from an integer therefore has to lie between 0 and patternCount - 1. The same holds
// for source() and regex(), which index in the same way.
QString Lexicon::name(Pattern pattern)
{
    // No length is passed, so the text is read up to the literal's terminating zero. The result is
    // a string of its own, which the caller may change without touching the table.
    return QString::fromUtf16(patternTable[int(pattern)].name);
}

// Gives the text that regex() compiles, with the month names put in first and the label words
// after them. Nothing is kept between calls: each one copies the row and expands it again. That
// cost is paid once per pattern when the call comes from regex(), but a caller who wants to match
// repeatedly should go through regex() and not compile this text anew each time.
QString Lexicon::source(Pattern pattern)
{
    // A working copy that the replacements below edit in place. The row keeps its placeholders, so
    // a later call starts from the same text and arrives at the same expansion.
    QString text = QString::fromUtf16(patternTable[int(pattern)].text);
    // The check spares the rows without month names the building of the alternation. The
    // replacement covers every occurrence, which monthRange needs because it names two months. The
    // rows put the placeholder inside a capturing group of their own, so the month found is a
    // numbered part: dayMonthYear gives day 1, month 2, year 3, and monthRange gives month 1, day
    // 2, month 3, day 4, year 5. These numbers hold only as long as the inserted alternation
    // brings no capturing groups itself.
    if (text.contains(u"{months}"))
        text.replace(u"{months}"_qs, ValueParsers::monthNamePattern());
    // Built on the first call and reused by later ones. The tilde tells a label word from a
    // quantifier such as "{1,3}" and from the month placeholder, so neither is touched. Group 1 is
    // the word without its braces, "mwst" for "{~mwst}". Only lower-case ASCII letters and digits
    // are recognised: a word written with a capital, an umlaut or a hyphen would not be found here
    // and would stay in the expression as it stands.
    static const QRegularExpression labelWord(u"\\{~([a-z0-9]+)\\}"_qs);
    // Each round replaces the first placeholder and then searches again from the start, because
    // the inserted text has another length and the old positions no longer fit. vatIDLabel holds
    // "{~id}" three times, so three rounds replace and the fourth search ends the loop. It ends
    // only if the inserted text contains no such placeholder itself. That text also lands between
    // other characters, as in "ust-?{~id}nr", so alternatives in it must be enclosed in a group;
    // otherwise they would split the whole row. A capturing group in it would shift the numbers of
    // the groups after it.
    for (QRegularExpressionMatch match = labelWord.match(text); match.hasMatch(); match = labelWord.match(text))
        text.replace(match.capturedStart(), match.capturedLength(), Lookalikes::labelPattern(match.captured(1)));
    // Now free of the placeholders recognised above. A row that had none, such as paypalWord or
    // percent, comes back exactly as the table states it.
    return text;
}

// The reference stays valid until the program's static objects are destroyed, and later calls with
// the same pattern return the same object, so callers may hold on to it but do not own it. Threads
// may call this at the same time: those asking for the same unbuilt pattern wait until the first
// has built it, and those asking for different patterns do not hold each other up, as each entry
// has its own flag.
const MurelloRegex &Lexicon::regex(Pattern pattern)
{
    // Each entry is built on its own first request, so a reading that never needs a pattern never compiles it.
    static std::array<std::once_flag, patternCount> built;
    // Runs parallel to the flags: an entry is null until the flag of the same index has been
    // passed, so it must not be read before that. The pointer lets an entry stay empty at first,
    // which an array of the expressions themselves could not do, and the const keeps one user from
    // changing an expression that others share. The number of entries equals the number of table
    // rows, as the assertion above enforces, so one index fits all three.
    static std::array<std::unique_ptr<const MurelloRegex>, patternCount> compiled;
    // One number selects the flag, the slot and, turned back into a Pattern inside the lambda, the
    // table row. It is captured by value; the two arrays need no capture because they are static.
    const int index = int(pattern);
    // Expansion and compiling both happen inside the guarded call, so no thread sees a slot half
    // filled. If either throws, the flag stays unset and the next request tries again. The helpers
    // that source() calls for month names and label words must not request this same pattern from
    // regex(): the inner call would wait for the outer one, which in turn waits for it, and
    // neither would return.
    std::call_once(
        built[index], [index] { compiled[index] = std::make_unique<const MurelloRegex>(source(Pattern(index))); });
    // Not null here, because the guarded call returns only once some thread has filled the slot.
    // Its return also makes that thread's write visible to this one, so the read needs no lock,
    // and since a slot is never filled a second time, the reference cannot go stale through a
    // later request.
    return *compiled[index];
}

} // namespace Murello
