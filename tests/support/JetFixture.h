#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <QMetaType>

#include <optional>

// Jet 4.0 files of the old program's layout for the tests, written by the project's test-only
// writer (tests/support/jet/jetwrite.py) from a description.
namespace JetFixture {

// A value of a dictionary table; a null string or byte array is a null value.
struct Row {
    std::optional<qint64> id;
    QString headword;
    QString kind;
    QString description;
    QByteArray picture;
    // Where the description is put: "" for the writer's choice, or "inline", "single", "chained".
    QString descriptionStorage;
    bool deleted = false;
};

struct Table {
    QString name;
    QList<Row> rows;
    // The columns the table has, in their order: the five of a dictionary table unless a test
    // leaves one out.
    QStringList columns = {QStringLiteral("id"), QStringLiteral("f_kelime"),
                           QStringLiteral("f_tur"), QStringLiteral("f_aciklama"),
                           QStringLiteral("f_resim")};
    // The row count the table's definition declares, when not that of its live rows.
    std::optional<qint64> declaredRows = std::nullopt;
};

// What the first page says beside the tables: a key that encrypts the other pages, a password.
struct Options {
    quint32 encodingKey = 0;
    QString password;
};

// Writes the file; a failure of the writer ends the test program.
void write(const QString& path, const QList<Table>& tables, const Options& options = {});

// Writes one of the writer's named fixtures (`jetwrite.py list`); a failure ends the test program.
void writeNamed(const QString& name, const QString& path);

// The rows of a table that a reader must find: those not deleted, in their order.
QList<Row> liveRows(const Table& table);

// The SHA-256 of a file's bytes, to show that a reader left it as it was.
QByteArray sha256(const QString& path);

// A few thousand rows with Turkish headwords, RTF descriptions and some pictures.
Table manyRows(const QString& name, int count);

} // namespace JetFixture

Q_DECLARE_METATYPE(JetFixture::Table)
Q_DECLARE_METATYPE(JetFixture::Options)
