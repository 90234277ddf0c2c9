#pragma once

#include <QByteArray>
#include <QString>

// Test data that the project does not hold, looked up in one place.
//
// The FreeDict dictionaries come from Debian packages that the test command installs
// (scripts/setup.sh --test): a test that needs them fails without them,
//     QVERIFY2(OutsideData::hasFreeDict(folder), OutsideData::FreeDictMissing);
// The corpora lie beside the checkout and no command installs them: a test that needs one skips
// without it,
//     const QString corpus = OutsideData::corpus(u"rtf"_s);
//     if (corpus.isEmpty())
//         QSKIP(OutsideData::corpusMissing(u"rtf"_s).constData());
namespace OutsideData {

// The folder ../shared/corpora/<name> beside the project's root, or an empty string when it is
// not there.
QString corpus(const QString& name);

// Why a test skips without that corpus.
QByteArray corpusMissing(const QString& name);

// Whether the folder holds the dictd files of FreeDict's Turkish-English and English-Turkish
// dictionaries.
bool hasFreeDict(const QString& folder);

extern const char FreeDictMissing[];

} // namespace OutsideData
