#include "platform/system/options.h"

#include <getopt.h>

namespace zb {

namespace {

constexpr int kLongBase = 1000;  // getopt's value of rule i is kLongBase + i

// The word that named an option, "--name" of "--name=value", for a message.
std::string OptionWord(const char* word) {
    std::string text = word ? word : "";
    if (text.starts_with("--")) return text.substr(0, text.find('='));
    return text.substr(0, 2);
}

std::string RuleWord(const OptionRule& rule, bool asLetter) {
    return asLetter ? std::string("-") + rule.letter : "--" + rule.name;
}

// How many long names "--word" is the beginning of.
int Abbreviates(const std::string& word, const std::vector<OptionRule>& rules) {
    if (!word.starts_with("--")) return 0;
    int count = 0;
    for (const OptionRule& rule : rules) count += rule.name.starts_with(word.substr(2));
    return count;
}

}  // namespace

ParsedWords ParseWords(const std::vector<std::string>& words, const std::vector<OptionRule>& rules,
                       OptionOrder order) {
    ParsedWords parsed;
    // getopt works on a C argument vector it may reorder; the texts stay in `storage`.
    std::vector<std::string> storage;
    storage.reserve(words.size() + 1);
    storage.push_back("zbudget");
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : storage) argv.push_back(word.data());
    argv.push_back(nullptr);

    // "-" hands back every other word in its place (whatever POSIXLY_CORRECT says), "+"
    // stops at the first; ":" reports a missing value apart from an unknown option.
    std::string letters = order == OptionOrder::Anywhere ? "-:" : "+:";
    std::vector<option> table;
    for (size_t i = 0; i < rules.size(); ++i) {
        const OptionRule& rule = rules[i];
        table.push_back({rule.name.c_str(), rule.takesValue ? required_argument : no_argument, nullptr,
                         kLongBase + static_cast<int>(i)});
        if (rule.letter != 0) letters += std::string(1, rule.letter) + (rule.takesValue ? ":" : "");
    }
    table.push_back({nullptr, 0, nullptr, 0});

    auto ruleOf = [&](int value, bool& asLetter) -> const OptionRule* {
        asLetter = value < kLongBase;
        if (!asLetter) return &rules[static_cast<size_t>(value - kLongBase)];
        for (const OptionRule& rule : rules) {
            if (rule.letter != 0 && rule.letter == value) return &rule;
        }
        return nullptr;
    };

    const int argc = static_cast<int>(storage.size());
    opterr = 0;
    optind = 0;  // glibc: start afresh, reading the order mark of `letters` again
    for (;;) {
        const int got = getopt_long(argc, argv.data(), letters.c_str(), table.data(), nullptr);
        if (got == -1) break;
        if (got == 1) {
            parsed.positional.push_back(optarg);
            continue;
        }
        bool asLetter = false;
        if (got == ':') {
            const OptionRule* rule = ruleOf(optopt, asLetter);
            parsed.problem = (rule ? RuleWord(*rule, asLetter) : OptionWord(argv[optind - 1])) + " needs a value";
            break;
        }
        if (got == '?') {
            const OptionRule* rule = optopt != 0 ? ruleOf(optopt, asLetter) : nullptr;
            if (rule && !asLetter) {
                parsed.problem = RuleWord(*rule, false) + " takes no value";
            } else if (optopt != 0 && optopt < kLongBase) {
                parsed.problem = std::string("unknown option -") + static_cast<char>(optopt);
            } else {
                const std::string word = OptionWord(argv[optind - 1]);
                parsed.problem = (Abbreviates(word, rules) > 1 ? "ambiguous option " : "unknown option ") + word;
            }
            break;
        }
        const OptionRule* rule = ruleOf(got, asLetter);
        if (!rule) continue;
        parsed.options.push_back({rule->name, rule->takesValue && optarg ? optarg : ""});
    }
    if (parsed.problem.empty()) {
        for (int i = optind; i < argc; ++i) parsed.positional.push_back(argv[static_cast<size_t>(i)]);
    }
    return parsed;
}

}  // namespace zb
