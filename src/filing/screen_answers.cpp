#include "filing/screen_answers.h"

#include <string>

#include "util/colours.h"
#include "util/fileutil.h"
#include "util/prompts.h"
#include "util/screen.h"

namespace zb {

namespace {

std::string RetryMessage(const FileProblem& problem) {
    constexpr const char* kLegend = ".  <R> Retry   <I> Ignore   <Q> Quit";
    switch (problem.work) {
        case FileProblem::Work::Access: return "Unable to access " + problem.path + kLegend;
        case FileProblem::Work::Write: return "Unable to write " + problem.path + kLegend;
        case FileProblem::Work::Copy: return CopyRetryMessage(problem.path, problem.destination, problem.code);
        case FileProblem::Work::Restore: return "Unable to restore " + problem.path + kLegend;
    }
    return "";
}

class ScreenAnswers final : public StorageAnswers {
  public:
    bool TryAgain(const FileProblem& problem) override {
        bool ignored = false;
        RetryPrompt(RetryMessage(problem), ignored);
        return !ignored;
    }

    void ListedAgain(int count) override {
        ClearBottomLine();
        UseColours(Role::Prompt);
        Beep();
        WriteAt(25, 1, "Registry changed elsewhere: " + std::to_string(count) + " of your budgets " +
                           (count == 1 ? "is" : "are") + " listed again. Press a key.");
        WaitKey();
        ClearBottomLine();
    }
};

}  // namespace

StorageAnswers& OnScreen() {
    static ScreenAnswers answers;
    return answers;
}

}  // namespace zb
