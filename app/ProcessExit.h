#pragma once

// Raised to end the process at once with an exit status; caught by the program entry, so that
// the objects built so far are destroyed on the way out.
struct ProcessExit {
    int status = 1;
};
