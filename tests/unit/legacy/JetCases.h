#pragma once

#include "tests/support/JetFixture.h"

#include <QString>

// The kinds of dictionary table that a Jet file of the old program holds, each a table of the
// catalogue: the reader, the conversion and the import are all tried on every one.
namespace JetCases {

struct Case {
    const char* name;
    JetFixture::Table table;
};

QList<Case> all();

} // namespace JetCases
