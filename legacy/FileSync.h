#pragma once

#include <QString>

// Makes what was written to a file, or to a folder's list of names, durable before the next step
// relies on it; throws EngineError when the system cannot.
void syncFile(const QString& path);
void syncFolder(const QString& path);
