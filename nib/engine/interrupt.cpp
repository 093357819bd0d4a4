/*
 * One process-wide atomic flag, created on the first call and shared by every caller.
 */
#include "nib/engine/interrupt.h"

namespace nib {

std::atomic<bool>& userInterrupt() {
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace nib
