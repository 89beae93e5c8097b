// Prints the options the program takes, from its own tables, one line a place: "-" for
// the launcher's own, then each subcommand's name; after it the options offered there,
// sorted: the long names and the letters, and after a subcommand the launcher's shared
// options. The completion test holds every shell's completions to these lines.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "main/launcher.h"

namespace {

void AddWords(const std::vector<zb::OptionRule>& rules, std::set<std::string>& words) {
    for (const zb::OptionRule& rule : rules) {
        words.insert("--" + rule.name);
        if (rule.letter != 0) words.insert(std::string("-") + rule.letter);
    }
}

void PrintPlace(const std::string& place, const std::set<std::string>& words) {
    std::string line = place;
    for (const std::string& word : words) line += " " + word;
    std::puts(line.c_str());
}

}  // namespace

int main() {
    std::set<std::string> launcher;
    AddWords(zb::LauncherOptions(), launcher);
    PrintPlace("-", launcher);
    for (const zb::Subcommand& row : zb::Subcommands()) {
        std::set<std::string> words;
        AddWords(zb::SubcommandOptions(row.name), words);
        AddWords(zb::SharedOptions(), words);
        PrintPlace(std::string(row.name), words);
    }
    std::set<std::string> help;
    AddWords(zb::OptionRules({}), help);
    PrintPlace("help", help);
    return 0;
}
