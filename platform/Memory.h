// The process's heap as the system sees it.
#pragma once

#include <cstddef>

// Hands the free memory of the heap back to the system, keeping about
// reserve bytes at its top for what is allocated next. It walks the heap's
// free blocks, so it is meant for after a large amount was freed.
void ReturnFreeMemory(std::size_t reserve);
