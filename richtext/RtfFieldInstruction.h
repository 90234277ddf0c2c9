#pragma once

#include <QString>
#include <QStringView>

namespace RichText {

// The target of a HYPERLINK field instruction ("HYPERLINK "http://..." \o "tip""): its
// address, with "#" and the bookmark of a \l switch; empty for every other field.
QString hyperlinkTarget(QStringView instruction);

} // namespace RichText
