// Returning freed heap memory to the system: the C library keeps freed
// blocks in its arenas and gives back only what lies at the top of the heap
// unless asked to release the free pages everywhere.
#include "platform/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReturnFreeMemory([[maybe_unused]] std::size_t reserve)
{
#if defined(__GLIBC__)
    malloc_trim(reserve);
#endif
}
