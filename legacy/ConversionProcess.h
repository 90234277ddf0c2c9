#pragma once

#include "legacy/JetConversion.h"

#include <QString>

// The conversion of a Jet file in a process of its own: libmdb trusts what it reads, and on some
// damaged files it runs for ever (found by fuzzing), where the program must show an error.
// The program runs itself with ChildArgument; the child tells its progress on its standard
// output, a line at a time, and the parent stops a child that crashed or fell silent.
namespace ConversionProcess {

inline constexpr char ChildArgument[] = "--jet-donustur";

// How long the parent waits for a line of the child before it takes the file for damaged.
constexpr int SilenceLimitMs = 30000;

// The child's work: converts the Jet file at `source` into `target`; returns the exit status.
int runChild(const QString& source, const QString& target);

// Runs `program ChildArgument source target` and relays its progress; throws EngineError with
// the child's reason, or when it crashed or said nothing for `silenceLimitMs`, and
// JetConversion::Stopped when the progress callback asks to stop. The child's standard error
// goes to the program's own.
JetConversion::Outcome convert(const QString& program, const QString& source, const QString& target,
                               const JetConversion::ProgressCallback& progress,
                               int silenceLimitMs = SilenceLimitMs);

} // namespace ConversionProcess
