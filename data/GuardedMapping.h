#pragma once

#include "data/FileDescriptor.h"

#include <cstddef>
#include <memory>

// A file mapped into memory for reading, which the process survives being cut short under it.
//
// Another program may truncate a file that is mapped; reading a page of the mapping past the
// file's new end then raises SIGBUS, whose default action ends the process. Files replaced by a
// rename are harmless: the mapping keeps the old file. While a mapping is alive, a handler of
// SIGBUS puts zero pages over it from the page that faulted to its end, so that the read goes on
// with zeros, and marks it damaged; a mapping whose file no longer has its size is damaged too
// (the part of the last page past the new end reads as zeros without a signal). Whoever reads a
// mapping so guarded stays within its arrays whatever values it reads, and drops what it derived
// from the mapping once it is damaged. The mapping stays rather than a copy on the heap, as it is
// what keeps large derived data out of the process's own memory; no lock or seal keeps another
// program of the user from cutting a file short.
class GuardedMapping {
public:
    // Maps the file, of `size` bytes, not empty; nothing when it cannot be mapped or too many
    // mappings are alive already. Holds the file open, to see its size.
    static std::unique_ptr<GuardedMapping> map(int fd, std::size_t size);
    ~GuardedMapping();
    GuardedMapping(const GuardedMapping&) = delete;
    GuardedMapping& operator=(const GuardedMapping&) = delete;

    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    // Whether the file was found cut short: some of the mapping may read as zeros.
    bool isDamaged() const;

    // Where the signal handler finds a live mapping.
    struct Slot;

private:
    GuardedMapping(const char* data, std::size_t size, Slot* slot, FileDescriptor fd);

    const char* m_data;
    std::size_t m_size;
    Slot* m_slot;
    FileDescriptor m_fd;
};
