// The arguments of one subcommand: its positional words and its options. Options are
// "--name VALUE", "--name=VALUE" or a bare "--name" flag ("-o FILE" is the one short
// form); which take a value is the subcommand's to say. A word that starts with "-" and
// is not a known option is a usage error.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zb {

struct SubcommandArguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;  // option name (without dashes) -> value
    std::set<std::string> flags;
    bool help = false;
    std::string problem;  // a usage error; empty when the words were understood

    bool Has(const std::string& option) const { return values.count(option) != 0 || flags.count(option) != 0; }
    std::string Value(const std::string& option, const std::string& otherwise = "") const {
        auto found = values.find(option);
        return found == values.end() ? otherwise : found->second;
    }
};

// Splits the words after the subcommand's name. `valued` names the options that take a
// value, `bare` those that stand alone; "--help" and "-h" are always understood.
SubcommandArguments SplitArguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
                                   const std::set<std::string>& bare);

// A whole number in [low, high] from the whole of `text`; false otherwise.
bool WholeNumberIn(const std::string& text, long low, long high, long& value);

}  // namespace zb
