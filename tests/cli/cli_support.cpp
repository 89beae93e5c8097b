#include "cli/cli_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zb::test {

namespace {

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

CliFixture::CliFixture() {
    if (const char* binary = std::getenv("ZB_BINARY")) binary_ = binary;
    if (Ready()) Run({"list"});  // makes the data directory from the templates
}

Outcome CliFixture::Run(const std::vector<std::string>& words, const std::string& input,
                        const std::string& outputTo) const {
    std::string command = "cd " + Quoted(h.dir.string()) + " && " + Quoted(binary_) + " --data data";
    for (const std::string& word : words) command += " " + Quoted(word);
    if (input == kClosedInput) {
        command += " <&-";
    } else if (!input.empty()) {
        command += " <" + Quoted((h.dir / input).string());
    }
    if (outputTo == kClosedOutput) {
        command += " >&-";
    } else if (!outputTo.empty()) {
        command += " >" + Quoted(outputTo);
    }
    command += " 2>" + Quoted((h.dir / "stderr.txt").string());
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t got = 0;
    while (pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, got);
    const int status = pipe ? pclose(pipe) : -1;
    outcome.status = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.err = Text("stderr.txt");
    std::filesystem::remove(h.dir / "stderr.txt");
    return outcome;
}

std::string CliFixture::Text(const std::string& name) const {
    std::ifstream in(h.dir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void CliFixture::Write(const std::string& name, const std::string& text) const {
    std::ofstream(h.dir / name, std::ios::binary) << text;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> CliFixture::Snapshot() const {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(h.dir / "data")) {
        // The run lock is the one file every run may create; it holds nothing.
        if (!entry.is_regular_file() || entry.path().filename() == "REGISTRY.LCK") continue;
        const std::string name = std::filesystem::relative(entry.path(), h.dir).string();
        files.emplace_back(name, h.ReadBytes(name));
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace zb::test
