#include "widgets/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void ensureTahoma()
{
    const QString tahoma = QStringLiteral("Tahoma");
    if (!QFontDatabase::families().contains(tahoma))
        QFont::insertSubstitution(tahoma, tahomaStandIn);
}
