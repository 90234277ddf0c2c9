#pragma once

#include <QByteArray>
#include <QString>

// The first page of a Jet file, checked before the file is handed to libmdb: what kind of file it
// is and whether Kavrel can read it. libmdb trusts the header and has no answer for a file of
// another version, an encrypted one or one cut short.
namespace JetHeader {

// The size of a Jet 4.0 page; the file is a whole number of them.
constexpr qint64 PageSize = 4096;

// Whether the bytes begin like a Jet database of any version (or its successor ACE): the
// start-up tells such a file from an SQLite one by this alone.
bool looksLikeJet(const QByteArray& firstBytes);

// Whether the file at the path begins like a Jet database; false when it cannot be read.
bool isJetFile(const QString& path);

// Why a Jet file cannot be read, in a sentence for the user, or an empty string when its header
// is that of an unencrypted Jet 4.0 file without a password and its length a whole number of
// pages.
QString problem(const QString& path);

} // namespace JetHeader
