// ProcessMemory: what the process holds (peak resident set) and how the C allocator hands large
// blocks back to the system.
#pragma once

namespace engine::ProcessMemory {

// Peak resident memory of this process in kilobytes (VmHWM), 0 when the system does not say.
long PeakResidentKilobytes();
// Resident memory now in kilobytes (VmRSS), 0 when the system does not say.
long ResidentKilobytes();

// Hands the allocator's free memory at the top of its heaps and in whole free pages back to the
// system (glibc keeps it resident otherwise). Cheap enough for a resting point such as a
// level's end; nothing when the allocator has no such call.
void TrimHeap();

// Large blocks (128 KB and up) are mapped on their own and returned to the system when freed.
// glibc otherwise raises that bar after the first large free (to 32 MB at most), and the big
// short-lived buffers of texture uploads and of a software GL driver then stay in the heap as
// free space that still counts as resident. Call once, early in main.
void ReturnLargeBlocksOnFree();

}  // namespace engine::ProcessMemory
