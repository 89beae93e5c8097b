#include "cli/arguments.h"

#include <algorithm>
#include <cstdlib>

namespace zb {

namespace {

OptionRule Valued(const char* name, char letter = 0) { return {name, letter, true}; }
OptionRule Bare(const char* name) { return {name, 0, false}; }

struct SubcommandSpecs {
    std::string_view name;
    std::vector<OptionRule> options;
};

const std::vector<SubcommandSpecs>& Table() {
    static const std::vector<SubcommandSpecs> table = {
        {"list", {Valued("format"), Valued("output", 'o'), Bare("names")}},
        {"show", {Valued("week"), Valued("quarter"), Valued("format"), Valued("output", 'o'), Valued("paydays"),
                  Valued("balance"), Valued("journal")}},
        {"export", {Valued("format"), Valued("output", 'o'), Valued("paydays")}},
        {"import", {Valued("year"), Valued("format"), Valued("owner"), Bare("replace")}},
        {"print", {Valued("weeks"), Valued("output", 'o'), Bare("compact"), Bare("verbose")}},
        {"graph", {Valued("quarter"), Valued("output", 'o')}},
        {"copy", {Valued("year"), Valued("owner")}},
        {"delete", {Bare("yes")}},
        {"rename", {}},
        {"paydays", {Valued("output", 'o')}},
    };
    return table;
}

}  // namespace

std::vector<OptionRule> SubcommandOptions(std::string_view name) {
    for (const SubcommandSpecs& command : Table()) {
        if (command.name != name) continue;
        std::vector<OptionRule> options = command.options;
        options.push_back({"help", 'h', false});
        return options;
    }
    return {};
}

SubcommandArguments ParseSubcommandWords(std::string_view name, const std::vector<std::string>& words,
                                         const std::vector<OptionRule>& outer) {
    std::vector<OptionRule> rules = SubcommandOptions(name);
    const size_t own = rules.size();
    rules.insert(rules.end(), outer.begin(), outer.end());
    const ParsedWords parsed = ParseWords(words, rules, OptionOrder::Anywhere);

    SubcommandArguments arguments;
    arguments.positional = parsed.positional;
    arguments.problem = parsed.problem;
    for (const GivenOption& given : parsed.options) {
        const auto rule = std::find_if(rules.begin(), rules.end(), [&](const OptionRule& s) { return s.name == given.name; });
        if (static_cast<size_t>(rule - rules.begin()) >= own) {
            arguments.outerOptions.push_back(given);
        } else if (given.name == "help") {
            arguments.help = true;
        } else if (!rule->takesValue) {
            arguments.flags.insert(given.name);
        } else {
            // As getopt tools do, the last of a repeated option wins; a subcommand that
            // takes every value (show's --week) reads them all.
            arguments.values[given.name] = given.value;
            arguments.everyValue[given.name].push_back(given.value);
        }
    }
    return arguments;
}

bool WholeNumberIn(const std::string& text, long low, long high, long& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::strtol(text.c_str(), nullptr, 10);
    return value >= low && value <= high;
}

}  // namespace zb
