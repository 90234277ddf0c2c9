#pragma once

#include <QObject>
#include <QString>

// The descendant of `parent` with this object name and type; a test that asks for a control
// that is not there stops at once.
template <typename Control>
Control* control(const QObject& parent, const char* name)
{
    auto* found = parent.findChild<Control*>(QLatin1String(name));
    if (!found)
        qFatal("No control named %s", name);
    return found;
}
