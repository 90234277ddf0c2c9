#include "app/HeapPolicy.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepLargeBuffersOffTheHeap()
{
#if defined(__GLIBC__)
    // glibc's default threshold; setting it at all stops it from growing.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
