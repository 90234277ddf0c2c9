/*
 * Keeps two zoom percentages in QSettings, one for the description pane and one for its viewer,
 * and opens a fresh QSettings object for each read and each write. keep gives the pane both stored
 * values and then stores every zoomChanged the pane sends. The viewer's size is stored only when
 * storeViewerZoom is called.
 */
#include "app/ZoomSettings.h"

#include "view/description/DescriptionPane.h"

#include <QSettings>

namespace ZoomSettings {

namespace {

const QString PaneKey = QStringLiteral("zoom/pane");
const QString ViewerKey = QStringLiteral("zoom/viewer");

// The user's settings of the window program.
const QString Organization = QStringLiteral("kavrel");
const QString Application = QStringLiteral("kavrel");

int stored(const QString& key)
{
    const QSettings settings(Organization, Application);
    // A missing key reads as Zoom::Normal, and whatever is read passes through Zoom::valid before
    // the pane gets it.
    return Zoom::valid(settings.value(key, Zoom::Normal).toInt());
}

void store(const QString& key, int percent)
{
    QSettings(Organization, Application).setValue(key, percent);
}

} // namespace

void keep(DescriptionPane& pane)
{
    pane.setZoom(stored(PaneKey));
    pane.setViewerZoom(stored(ViewerKey));
    // The pane is also the connection's context, so the store stops when the pane is destroyed.
    QObject::connect(&pane, &DescriptionPane::zoomChanged, &pane,
                     [](int percent) { store(PaneKey, percent); });
}

void storeViewerZoom(const DescriptionPane& pane)
{
    // Reading first means an unchanged size writes nothing.
    if (pane.viewerSettings().zoom != stored(ViewerKey))
        store(ViewerKey, pane.viewerSettings().zoom);
}

} // namespace ZoomSettings
