#pragma once

#include <QString>

// The desktop shell's "open" command; the program hands the desktop's to the controls that open
// addresses and files, tests their own to see what was asked.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void open(const QString& target) = 0;
};

// Opens through the desktop's handler for web addresses and files.
class DesktopShell : public Shell {
public:
    void open(const QString& target) override;
};
