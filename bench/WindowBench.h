#pragma once

#include <QString>

class QCoreApplication;

// What a benchmark of the real main window reads from its command line: the folder that holds
// Kavrel.mdb, with the slash at its end that the window takes, and how many times to repeat.
struct WindowBenchArguments {
    QString folder;
    int count = 0;
};

// Reads the folder and the count (countName in the usage; defaultCount when left out, at least
// least); says the usage and ends the program with status 2 when the folder is missing.
WindowBenchArguments windowBenchArguments(const QCoreApplication& application,
                                          const QString& countName, int defaultCount, int least);
