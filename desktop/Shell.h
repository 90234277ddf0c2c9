#pragma once

#include <QString>

// The desktop shell's "open" command, replaceable so that tests can see what was asked.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void open(const QString& target) = 0;

    static Shell& current();
    // Installs a shell (nullptr restores the desktop's); the caller keeps ownership.
    static void setCurrent(Shell* shell);
};

// Opens through the desktop's handler for web addresses and files.
class DesktopShell : public Shell {
public:
    void open(const QString& target) override;
};
