/*
 * Creates the shared binding on the first call and returns that same object afterwards.
 */
#include "kit/debug/GMPlatform.h"

namespace Vantor {

GMPlatform& GMPlatform::Current() {
    static GMPlatform platform;
    return platform;
}

}  // namespace Vantor
