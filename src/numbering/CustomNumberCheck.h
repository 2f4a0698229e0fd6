// The verdict on a number that the user typed in place of the next number of a sequence.
#pragma once

enum class CustomNumberCheck { invalidCharacters, tooLong, matchesAutomaticFormat, alreadyUsed, valid };
