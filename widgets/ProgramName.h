#pragma once

#include <QString>

// The program's name as its windows show it.
inline QString programName()
{
    return QStringLiteral("Kavrel");
}
