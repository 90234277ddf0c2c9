#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What one run of the lookup command gave: its exit status and its two outputs.
struct Ran {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the lookup command in the process, on the database folder.
Ran runCommand(const QStringList& arguments, const QString& folder);
