#pragma once

#include <QString>

// Writes small Turkish and English Hunspell dictionaries (tr_TR and en_US) into the folder. The
// Turkish one knows "bol" with the suffix "-üm", as Debian's does.
bool writeFixtureHunspell(const QString& dir);
