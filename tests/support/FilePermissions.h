#pragma once

// While alive, file permissions bind this process even when it runs as root: the capabilities
// that let root read and write every file are dropped from its effective set, and given back at
// the end. Lets tests make a file or folder read-only for real.
class FilePermissionsEnforced {
public:
    FilePermissionsEnforced();
    ~FilePermissionsEnforced();
    FilePermissionsEnforced(const FilePermissionsEnforced&) = delete;
    FilePermissionsEnforced& operator=(const FilePermissionsEnforced&) = delete;

    bool ok() const { return m_ok; }

private:
    bool m_ok = true;
    bool m_dropped = false;
    unsigned m_effective = 0;
};
