#include "cli/arguments.h"

#include <algorithm>
#include <cstdlib>

namespace zb {

namespace {

constexpr bool VocabularyInOrder() {
    for (size_t i = 0; i < kOptionCount; ++i) {
        if (static_cast<size_t>(kOptionWords[i].option) != i) return false;
    }
    return true;
}
static_assert(VocabularyInOrder(), "kOptionWords lists the options in the order of Option");
static_assert(std::size(kFormatWords) == static_cast<size_t>(Format::Rules) + 1);

const OptionRule kHelpRule = {"help", 'h', false};  // not constexpr: clang cannot make a std::string at compile time

}  // namespace

std::vector<OptionRule> OptionRules(OptionSet options) {
    std::vector<OptionRule> rules;
    for (const OptionWord& word : kOptionWords) {
        if (options.Holds(word.option)) rules.push_back({std::string(word.name), word.letter, word.kind != OptionKind::Flag});
    }
    rules.push_back(kHelpRule);
    return rules;
}

SubcommandArguments ParseArguments(OptionSet options, FormatChoice formats, const std::vector<std::string>& words,
                                   const std::vector<OptionRule>& outer) {
    std::vector<OptionRule> rules = OptionRules(options);
    const size_t own = rules.size();
    rules.insert(rules.end(), outer.begin(), outer.end());
    const ParsedWords parsed = ParseWords(words, rules, OptionOrder::Anywhere);

    SubcommandArguments arguments;
    arguments.positional = parsed.positional;
    arguments.problem = parsed.problem;
    arguments.formats = formats;
    for (const GivenOption& given : parsed.options) {
        const auto rule = std::find_if(rules.begin(), rules.end(), [&](const OptionRule& r) { return r.name == given.name; });
        if (static_cast<size_t>(rule - rules.begin()) >= own) {
            arguments.outerOptions.push_back(given);
        } else if (given.name == kHelpRule.name) {
            arguments.help = true;
        } else {
            const auto word = std::find_if(std::begin(kOptionWords), std::end(kOptionWords),
                                           [&](const OptionWord& w) { return w.name == given.name; });
            arguments.given[static_cast<size_t>(word->option)].push_back(given.value);
        }
    }
    return arguments;
}

bool SubcommandArguments::NumberIn(Option option, long low, long high, long& value) const {
    return !Has(option) || WholeNumberIn(Value(option), low, high, value);
}

bool SubcommandArguments::ChosenFormat(Format& format) const {
    if (!Has(Option::Format)) {
        format = formats.byDefault;
        return true;
    }
    const std::string word = Value(Option::Format);
    for (size_t i = 0; i < std::size(kFormatWords); ++i) {
        const Format named = static_cast<Format>(i);
        // The empty word names ByContent only where it is the default.
        const bool taken = named == Format::ByContent ? formats.byDefault == Format::ByContent : formats.accepted.Holds(named);
        if (kFormatWords[i] == word && taken) {
            format = named;
            return true;
        }
    }
    return false;
}

std::string SubcommandArguments::FormatProblem() const {
    std::vector<std::string_view> named;
    for (size_t i = 0; i < std::size(kFormatWords); ++i) {
        if (static_cast<Format>(i) != Format::ByContent && formats.accepted.Holds(static_cast<Format>(i))) {
            named.push_back(kFormatWords[i]);
        }
    }
    std::string text = "--format is ";
    for (size_t i = 0; i < named.size(); ++i) {
        text += std::string(i == 0 ? "" : i + 1 == named.size() ? " or " : ", ") + std::string(named[i]);
    }
    return text;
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
