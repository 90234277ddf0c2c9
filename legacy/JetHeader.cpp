#include "legacy/JetHeader.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <cstring>

namespace JetHeader {
namespace {

// The first 20 bytes of a Jet database: page type 0, then the format's name.
constexpr char JetMagic[] = "\x00\x01\x00\x00Standard Jet DB";
constexpr char AceMagic[] = "\x00\x01\x00\x00Standard ACE DB";
constexpr qsizetype MagicLength = 20;

constexpr int VersionOffset = 0x14;
constexpr quint32 Jet3 = 0;
constexpr quint32 Jet4 = 1;

// Part of the first page is scrambled with RC4 under a fixed key; the database key, the password
// and the creation date lie inside it.
constexpr int ScrambledOffset = 0x18;
constexpr int ScrambledLength = 128;
constexpr int DatabaseKeyOffset = 0x3e;
constexpr int PasswordOffset = 0x42;
constexpr int PasswordLength = 40;
constexpr int CreationDateOffset = 0x72;

QByteArray rc4(const QByteArray& data, const std::array<quint8, 4>& key)
{
    std::array<quint8, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % key.size()]) & 0xff;
        std::swap(s[i], s[j]);
    }
    QByteArray out = data;
    for (qsizetype n = 0, i = 0, j = 0; n < out.size(); ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        out[n] = char(quint8(out[n]) ^ s[(s[i] + s[j]) & 0xff]);
    }
    return out;
}

// The first page with its scrambled part made plain.
QByteArray unscrambled(const QByteArray& page)
{
    QByteArray plain = page;
    plain.replace(ScrambledOffset, ScrambledLength,
                  rc4(page.mid(ScrambledOffset, ScrambledLength), {0xc7, 0xda, 0x39, 0x6b}));
    return plain;
}

quint32 word(const QByteArray& page, int offset)
{
    return qFromLittleEndian<quint32>(page.constData() + offset);
}

// Whether a password is set: the password field is masked once more with the creation date's
// whole days, and an empty password leaves only the mask.
bool hasPassword(const QByteArray& plain)
{
    double created = 0;
    std::memcpy(&created, plain.constData() + CreationDateOffset, sizeof created);
    const qint32 days = created > -2147483648.0 && created < 2147483648.0 ? qint32(created) : 0;
    std::array<quint8, 4> mask{};
    qToLittleEndian(days, mask.data());
    for (int i = 0; i < PasswordLength; ++i) {
        if ((quint8(plain[PasswordOffset + i]) ^ mask[i % 4]) != 0)
            return true;
    }
    return false;
}

} // namespace

bool looksLikeJet(const QByteArray& firstBytes)
{
    return firstBytes.startsWith(QByteArray(JetMagic, MagicLength)) ||
           firstBytes.startsWith(QByteArray(AceMagic, MagicLength));
}

bool isJetFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && looksLikeJet(file.read(MagicLength));
}

QString problem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Dosya okunamadı: %1").arg(file.errorString());
    const QByteArray page = file.read(PageSize);
    if (!looksLikeJet(page))
        return QStringLiteral("Dosya bir Access (Jet) veritabanı değil");
    if (page.size() < VersionOffset + 4)
        return QStringLiteral("Dosya eksik: ilk sayfası bile tam değil");
    const quint32 version = word(page, VersionOffset);
    if (version == Jet3)
        return QStringLiteral("Dosya eski bir biçimde (Jet 3, Access 97): yalnızca Jet 4.0 "
                              "(Access 2000-2003) okunabilir");
    if (version != Jet4 || page.startsWith(QByteArray(AceMagic, MagicLength)))
        return QStringLiteral("Dosya daha yeni bir Access biçiminde: yalnızca Jet 4.0 "
                              "(Access 2000-2003) okunabilir");
    if (page.size() < PageSize || file.size() % PageSize != 0 || file.size() < 2 * PageSize)
        return QStringLiteral("Dosya kesik: %1 bayt, %2 baytlık sayfalardan oluşmuyor")
            .arg(file.size())
            .arg(PageSize);
    const QByteArray plain = unscrambled(page);
    if (word(plain, DatabaseKeyOffset) != 0)
        return QStringLiteral("Dosya şifrelenmiş: şifreli veritabanları okunamaz");
    if (hasPassword(plain))
        return QStringLiteral("Dosya parolayla korunuyor: parolalı veritabanları okunamaz");
    return {};
}

} // namespace JetHeader
