#include "platform/system/options.h"

#include <getopt.h>

namespace zb {

namespace {

constexpr int kLongBase = 1000;  // getopt's value of spec i is kLongBase + i

// The word that named an option, "--name" of "--name=value", for a message.
std::string OptionWord(const char* word) {
    std::string text = word ? word : "";
    if (text.starts_with("--")) return text.substr(0, text.find('='));
    return text.substr(0, 2);
}

std::string SpecWord(const OptionSpec& spec, bool asLetter) {
    return asLetter ? std::string("-") + spec.letter : "--" + spec.name;
}

// How many long names "--word" is the beginning of.
int Abbreviates(const std::string& word, const std::vector<OptionSpec>& specs) {
    if (!word.starts_with("--")) return 0;
    int count = 0;
    for (const OptionSpec& spec : specs) count += spec.name.starts_with(word.substr(2));
    return count;
}

}  // namespace

ParsedWords ParseWords(const std::vector<std::string>& words, const std::vector<OptionSpec>& specs,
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
    for (size_t i = 0; i < specs.size(); ++i) {
        const OptionSpec& spec = specs[i];
        table.push_back({spec.name.c_str(), spec.takesValue ? required_argument : no_argument, nullptr,
                         kLongBase + static_cast<int>(i)});
        if (spec.letter != 0) letters += std::string(1, spec.letter) + (spec.takesValue ? ":" : "");
    }
    table.push_back({nullptr, 0, nullptr, 0});

    auto specOf = [&](int value, bool& asLetter) -> const OptionSpec* {
        asLetter = value < kLongBase;
        if (!asLetter) return &specs[static_cast<size_t>(value - kLongBase)];
        for (const OptionSpec& spec : specs) {
            if (spec.letter != 0 && spec.letter == value) return &spec;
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
            const OptionSpec* spec = specOf(optopt, asLetter);
            parsed.problem = (spec ? SpecWord(*spec, asLetter) : OptionWord(argv[optind - 1])) + " needs a value";
            break;
        }
        if (got == '?') {
            const OptionSpec* spec = optopt != 0 ? specOf(optopt, asLetter) : nullptr;
            if (spec && !asLetter) {
                parsed.problem = SpecWord(*spec, false) + " takes no value";
            } else if (optopt != 0 && optopt < kLongBase) {
                parsed.problem = std::string("unknown option -") + static_cast<char>(optopt);
            } else {
                const std::string word = OptionWord(argv[optind - 1]);
                parsed.problem = (Abbreviates(word, specs) > 1 ? "ambiguous option " : "unknown option ") + word;
            }
            break;
        }
        const OptionSpec* spec = specOf(got, asLetter);
        if (!spec) continue;
        parsed.options.push_back({spec->name, spec->takesValue && optarg ? optarg : ""});
    }
    if (parsed.problem.empty()) {
        for (int i = optind; i < argc; ++i) parsed.positional.push_back(argv[static_cast<size_t>(i)]);
    }
    return parsed;
}

}  // namespace zb
