#pragma once

#include "desktop/Shell.h"

#include <QStringList>

// A shell that remembers what it was asked to open, and opens nothing.
class RecordingShell : public Shell {
public:
    void open(const QString& target) override { opened.append(target); }
    QStringList opened;
};
