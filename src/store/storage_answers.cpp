#include "store/storage_answers.h"

namespace zb {

namespace {

class Unasked final : public StorageAnswers {
  public:
    bool TryAgain(const FileProblem&) override { return false; }
    void ListedAgain(int) override {}
};

}  // namespace

StorageAnswers& NoOneAsked() {
    static Unasked answers;
    return answers;
}

}  // namespace zb
