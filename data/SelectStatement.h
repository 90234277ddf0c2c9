#pragma once

#include <QString>

// The one statement form that the engine runs:
//   select * from <table> [where <condition>] [order by <column> [asc|desc]]
// Keywords in any letter case, line breaks as white space; the condition is kept as written.
struct SelectStatement {
    QString table;
    QString condition;
    QString orderColumn;
    bool descending = false;

    // Throws EngineError when the text is not of that form.
    static SelectStatement parse(const QString& sql);
};
