// Storage's questions answered on screen: the retry prompt for failed file work
// (Retry, Ignore, or Quit after a second question) and the notice of the names a
// registry written elsewhere got back, on the bottom line, waiting for a key.
#pragma once

#include "store/storage_answers.h"

namespace zb {

StorageAnswers& OnScreen();

}  // namespace zb
