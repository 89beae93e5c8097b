#include "store/storage_answers.h"

#include "util/fileutil.h"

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

bool CopyAsking(const std::string& source, const std::string& destination, StorageAnswers& answers) {
    for (;;) {
        const int code = CopyFile(source, destination);
        if (code == kFileOk) return true;
        if (!answers.TryAgain({FileProblem::Work::Copy, source, destination, code})) return false;
    }
}

}  // namespace zb
