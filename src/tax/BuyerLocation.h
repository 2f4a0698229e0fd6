// Where the buyer of a document sits relative to the company.
#pragma once

enum class BuyerLocation {
    // The buyer's country is the company's.
    domestic,
    // Company and buyer in different EU member states.
    euMemberState,
    // Any other known buyer country.
    thirdCountry,
    // No buyer country can be told.
    undetermined,
};
