#include "cli/arguments.h"

#include <cstdlib>

namespace zb {

SubcommandArguments SplitArguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
                                   const std::set<std::string>& bare) {
    SubcommandArguments parsed;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--help" || word == "-h") {
            parsed.help = true;
            continue;
        }
        if (word.size() < 2 || word[0] != '-') {
            parsed.positional.push_back(word);
            continue;
        }
        std::string name = word == "-o" ? "o" : word.starts_with("--") ? word.substr(2) : "";
        std::string value;
        bool valueGiven = false;
        if (const size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            valueGiven = true;
        }
        if (valued.count(name) != 0) {
            if (!valueGiven) {
                if (i + 1 >= words.size()) {
                    parsed.problem = word + " needs a value";
                    return parsed;
                }
                value = words[++i];
            }
            if (parsed.values.count(name) != 0) {
                parsed.problem = word + " is given twice";
                return parsed;
            }
            parsed.values[name] = value;
        } else if (bare.count(name) != 0 && !valueGiven) {
            parsed.flags.insert(name);
        } else {
            parsed.problem = "unknown option " + word;
            return parsed;
        }
    }
    return parsed;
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
