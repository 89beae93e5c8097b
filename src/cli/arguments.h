// The arguments of one subcommand: its positional words and its options, read by the
// system's option parser with the usual conventions ("--name VALUE", "--name=VALUE",
// "-o FILE", "-oFILE", "--" ending the options). Which options a subcommand takes, and
// which of them take a value, is said once here, in one table.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/options.h"

namespace zb {

struct SubcommandArguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;  // option name (without dashes) -> its last value
    std::map<std::string, std::vector<std::string>> everyValue;  // -> each value, in order
    std::set<std::string> flags;
    std::vector<GivenOption> outerOptions;  // the caller's own options met among the words
    bool help = false;
    std::string problem;  // a usage error; empty when the words were understood

    bool Has(const std::string& option) const { return values.count(option) != 0 || flags.count(option) != 0; }
    std::string Value(const std::string& option, const std::string& otherwise = "") const {
        auto found = values.find(option);
        return found == values.end() ? otherwise : found->second;
    }
};

// The options of a subcommand ("--help"/"-h" among them); empty for an unknown name.
std::vector<OptionRule> SubcommandOptions(std::string_view name);

// Reads the words after the subcommand's name. `outer` are options of the caller that
// may stand among them too (the launcher's --data and the like): they are handed back in
// outerOptions, in order, and never counted as the subcommand's.
SubcommandArguments ParseSubcommandWords(std::string_view name, const std::vector<std::string>& words,
                                         const std::vector<OptionRule>& outer = {});

// A whole number in [low, high] from the whole of `text`; false otherwise.
bool WholeNumberIn(const std::string& text, long low, long high, long& value);

}  // namespace zb
