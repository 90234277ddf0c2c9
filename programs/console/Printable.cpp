/*
 * Replaces every Qt Other_Control character in its copy of the text with a space.
 */
#include "programs/console/Printable.h"

namespace Console {

QString printable(QString text)
{
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return text;
}

} // namespace Console
