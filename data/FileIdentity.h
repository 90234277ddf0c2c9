#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// What tells one file at a path from another put there: the file's device and inode, its size,
// its modification time and its change time. A file renamed over the path has another inode;
// bytes written into it change its modification time, and its change time too, which no program
// can set back.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    // Nothing when no file is at the path.
    static std::optional<FileIdentity> of(const QString& path);

    bool operator==(const FileIdentity&) const = default;
};
