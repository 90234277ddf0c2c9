#pragma once

#include <functional>

namespace Import {

// Asked between the steps of an import whether it should stop: whether the user pressed Ctrl+C.
using StopCheck = std::function<bool()>;

// Thrown when the stop check said so: nothing was written.
struct Interrupted {};

// Throws Interrupted when there is a check and it says to stop.
inline void stopIfAsked(const StopCheck& stop)
{
    if (stop && stop())
        throw Interrupted();
}

} // namespace Import
