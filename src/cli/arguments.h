// The arguments of one subcommand: its positional words and its options, read by the
// system's option parser with the usual conventions ("--name VALUE", "--name=VALUE",
// "-o FILE", "-oFILE", "--" ending the options). The options the subcommands take are
// one vocabulary (`Option`, each with its word, letter and kind); a subcommand's row
// (cli/subcommands.h) names the ones it takes, and its code reads them through typed
// accessors, never by spelling their words.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/options.h"

namespace zb {

enum class Option : uint8_t {
    Format, Output, Names, Week, Quarter, Paydays, Balance, Journal, Year, Owner, Replace, Weeks, Compact,
    Verbose, Yes,
};
constexpr size_t kOptionCount = static_cast<size_t>(Option::Yes) + 1;

enum class OptionKind : uint8_t {
    Flag,        // stands alone
    Value,       // takes a value; the last one given wins, as getopt tools have it
    EveryValue,  // takes a value, and may be given again for more (show's --week)
};

struct OptionWord {
    Option option;
    std::string_view name;  // the long name, without dashes
    char letter;            // its short form, or 0
    OptionKind kind;
};

// The vocabulary, in the order of `Option`.
constexpr OptionWord kOptionWords[] = {
    {Option::Format, "format", 0, OptionKind::Value},     {Option::Output, "output", 'o', OptionKind::Value},
    {Option::Names, "names", 0, OptionKind::Flag},        {Option::Week, "week", 0, OptionKind::EveryValue},
    {Option::Quarter, "quarter", 0, OptionKind::Value},   {Option::Paydays, "paydays", 0, OptionKind::Value},
    {Option::Balance, "balance", 0, OptionKind::Value},   {Option::Journal, "journal", 0, OptionKind::Value},
    {Option::Year, "year", 0, OptionKind::Value},         {Option::Owner, "owner", 0, OptionKind::Value},
    {Option::Replace, "replace", 0, OptionKind::Flag},    {Option::Weeks, "weeks", 0, OptionKind::Value},
    {Option::Compact, "compact", 0, OptionKind::Flag},    {Option::Verbose, "verbose", 0, OptionKind::Flag},
    {Option::Yes, "yes", 0, OptionKind::Flag},
};
static_assert(std::size(kOptionWords) == kOptionCount);

constexpr const OptionWord& WordOf(Option option) { return kOptionWords[static_cast<size_t>(option)]; }

// The output formats, in the order a subcommand's usage error names them.
enum class Format : uint8_t { ByContent, Text, Csv, Json, Ics, Journal, Rules };
// Their words for --format; ByContent (import's default: told from the file) is the
// empty one, which only a subcommand that has it as its default takes.
constexpr std::string_view kFormatWords[] = {"", "text", "csv", "json", "ics", "journal", "rules"};

// A set of options or formats, written as a list in a subcommand's row.
template <typename Member>
struct MemberSet {
    uint32_t bits = 0;
    constexpr MemberSet() = default;
    constexpr MemberSet(std::initializer_list<Member> members) {
        for (Member member : members) bits |= 1u << static_cast<unsigned>(member);
    }
    constexpr bool Holds(Member member) const { return (bits >> static_cast<unsigned>(member)) & 1u; }
};
using OptionSet = MemberSet<Option>;
using FormatSet = MemberSet<Format>;

// The --format a subcommand takes: the words it accepts and the one it has when none is given.
struct FormatChoice {
    FormatSet accepted;
    Format byDefault = Format::Text;
};

struct SubcommandArguments {
    std::vector<std::string> positional;
    std::vector<GivenOption> outerOptions;  // the caller's own options met among the words
    bool help = false;
    std::string problem;  // a usage error; empty when the words were understood
    FormatChoice formats;
    std::array<std::vector<std::string>, kOptionCount> given;  // each option's values in order ("" for a flag)

    bool Has(Option option) const { return !given[static_cast<size_t>(option)].empty(); }
    // The value given last; `otherwise` when the option was not given.
    std::string Value(Option option, std::string_view otherwise = "") const {
        const std::vector<std::string>& values = given[static_cast<size_t>(option)];
        return values.empty() ? std::string(otherwise) : values.back();
    }
    // Every value, in the order given.
    const std::vector<std::string>& Values(Option option) const { return given[static_cast<size_t>(option)]; }
    // False when the option was given as anything but a whole number in [low, high];
    // `value` is that number, and stays as it was when the option was not given.
    bool NumberIn(Option option, long low, long high, long& value) const;
    // The format --format names, or the subcommand's default when it is not given;
    // false when the word is not one of the subcommand's formats.
    bool ChosenFormat(Format& format) const;
    // The usage error for a --format the subcommand does not take: "--format is csv or json".
    std::string FormatProblem() const;
};

// The parser's rules for a set of options, "--help"/"-h" after them.
std::vector<OptionRule> OptionRules(OptionSet options);

// Reads the words after a subcommand's name, by the options of its row. `outer` are
// options of the caller that may stand among them too (the launcher's --data and the
// like): they are handed back in outerOptions, in order, and never counted as the
// subcommand's.
SubcommandArguments ParseArguments(OptionSet options, FormatChoice formats, const std::vector<std::string>& words,
                                   const std::vector<OptionRule>& outer = {});

// A whole number in [low, high] from the whole of `text`; false otherwise.
bool WholeNumberIn(const std::string& text, long low, long high, long& value);

}  // namespace zb
