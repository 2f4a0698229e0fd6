// Classifying an amount's label into its role.
#include "Murello/AmountCandidate.h"

#include "Murello/Lexicon.h"
#include "Murello/TextFolding.h"

namespace Murello {

// Tests run from the most specific label to the weakest and the first hit decides, so a label
// holding both a net word and a bare total word becomes net, not gross.
AmountRole AmountRole::classify(const QString &label)
{
    if (!hasLetter(label))
        return {};
    const bool inclusive = Lexicon::regex(Pattern::inclusiveWord).isMatchedIn(label);
    const bool excluded = !inclusive && Lexicon::regex(Pattern::nonTotalAmountWord).isMatchedIn(label);
    if (!excluded && Lexicon::regex(Pattern::grossTotalLabel).isMatchedIn(label))
        return gross(2);
    // With an inclusive word no net match is sought, so a tax word beside it can only yield tax.
    const std::optional<MurelloRegex::Match> net
        = inclusive ? std::nullopt : Lexicon::regex(Pattern::netTotalLabel).firstMatch(label);
    bool decided = false;
    AmountRole role;
    // Beside a tax identifier only a net match decides; otherwise the label still reaches the bare
    // total test below.
    if (Lexicon::regex(Pattern::taxIdentifierContext).isMatchedIn(label)) {
        if (net) {
            role.kind = Kind::net;
            decided = true;
        }
    } else {
        const std::optional<MurelloRegex::Match> tax = Lexicon::regex(Pattern::taxWord).firstMatch(label);
        if (net && tax) {
            // The earlier word wins: tax at 0 and net at 5 gives tax, while equal positions give
            // net.
            role.kind = tax->range().location < net->range().location ? Kind::tax : Kind::net;
            decided = true;
        } else if (net || tax) {
            role.kind = net ? Kind::net : Kind::tax;
            decided = true;
        }
    }
    if (decided)
        return role;
    if (!excluded && Lexicon::regex(Pattern::bareTotalLabel).isMatchedIn(label))
        return gross(1);
    return {};
}

} // namespace Murello
