#pragma once

// Large, short-lived buffers (a search's sort keys and result rows, a description being read) are
// taken from the system and handed back to it when freed. glibc raises its threshold for this each
// time such a buffer is freed, after which they come from the heap, and the free space they leave
// stays in the process's memory. Called once, at start.
void keepLargeBuffersOffTheHeap();
