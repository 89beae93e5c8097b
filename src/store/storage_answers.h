// What storage asks while it works, and what it tells of what it did on its own. Storage
// itself draws nothing and waits for nothing: the one it works for answers. The
// full-screen program answers on screen (filing/screen_answers: the retry prompt and
// the notices); the command line answers with NoOneAsked and reports the results it is
// given in its own words.
#pragma once

#include <string>

namespace zb {

// File work that failed: what was tried, on which path, and the file code.
struct FileProblem {
    enum class Work {
        Access,   // reading or replacing the registry
        Write,    // writing a new file
        Copy,     // copying `path` to `destination`
        Restore,  // putting kept changes in place of the budget file `path`
    };
    Work work = Work::Access;
    std::string path;
    std::string destination;
    int code = 0;
};

class StorageAnswers {
  public:
    virtual ~StorageAnswers() = default;
    // True to try the failed work again; false to give it up.
    virtual bool TryAgain(const FileProblem& problem) = 0;
    // A registry written elsewhere got back `count` names this run knew (store/registry).
    virtual void ListedAgain(int count) = 0;
};

// Gives up failed work at once and tells nothing.
StorageAnswers& NoOneAsked();

// Copies a file (keeping its date, nothing partial), asking whether to try again while
// it fails; false when that was given up.
bool CopyAsking(const std::string& source, const std::string& destination, StorageAnswers& answers);

}  // namespace zb
