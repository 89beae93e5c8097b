// Inside the platform: the clock tells the keyboard when the program is visibly busy
// (a delay), so that keys arriving then are marked for the next key wait to discard.
#pragma once

namespace zb {

void BusyPeriodBegins();  // keys waiting so far came while the program was handling keys
void BusyPeriodEnds();    // keys waiting now came during the busy period

}  // namespace zb
