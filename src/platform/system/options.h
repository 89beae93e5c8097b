// The system's option parser (getopt_long) over a list of command-line words, with the
// usual conventions: "--name VALUE", "--name=VALUE", an unambiguous abbreviation of a
// long name, "-x VALUE" and "-xVALUE" for a letter, and "--" ending the options. The
// parser never prints; what it cannot take comes back as a problem for the caller to
// word.
#pragma once

#include <string>
#include <vector>

namespace zb {

struct OptionRule {
    std::string name;        // the long name, without dashes ("output")
    char letter = 0;         // its short form ('o'), or 0 for none
    bool takesValue = false;
};

struct GivenOption {
    std::string name;   // the long name of the rule it matched
    std::string value;  // its value; empty for an option that takes none
};

struct ParsedWords {
    std::vector<GivenOption> options;     // in the order given
    std::vector<std::string> positional;  // the other words, in order
    std::string problem;                  // empty when every word was understood
};

enum class OptionOrder {
    Anywhere,          // options may stand before, between and after the other words
    BeforeFirstWord,   // the first other word ends the options: it and all after it are positional
};

ParsedWords ParseWords(const std::vector<std::string>& words, const std::vector<OptionRule>& rules,
                       OptionOrder order);

}  // namespace zb
