#pragma once

// While alive, every SQLite connection that this process opens holds strings and blobs of at
// most `bytes` bytes, as if SQLite had been built with that SQLITE_MAX_LENGTH: a test meets the
// limit without allocating a gigabyte. One at a time.
class SqliteLengthLimit {
public:
    explicit SqliteLengthLimit(int bytes);
    ~SqliteLengthLimit();
    SqliteLengthLimit(const SqliteLengthLimit&) = delete;
    SqliteLengthLimit& operator=(const SqliteLengthLimit&) = delete;
};
