/*
 * Turns table descriptions into a JSON document and hands it to a Python writer script, which
 * builds the Jet file; it can also ask the same script for one of its named fixtures. Any failure
 * of the script ends the test program. Each Row becomes a JSON object keyed by column name and
 * holding only the table's columns. Null strings and bytes become JSON null, pictures become hex,
 * and a description with a chosen storage becomes an object. The other helpers filter out deleted
 * rows, hash a file and generate large tables.
 */
#include "tests/support/JetFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

namespace JetFixture {
namespace {

// A null string becomes JSON null, while an empty but non-null one stays empty text. With a
// storage, the value becomes an object with "text" and "storage", so the writer places it as
// asked.
QJsonValue text(const QString& value, const QString& storage = {})
{
    if (value.isNull())
        return QJsonValue::Null;
    if (storage.isEmpty())
        return value;
    return QJsonObject{{QStringLiteral("text"), value}, {QStringLiteral("storage"), storage}};
}

QJsonValue bytes(const QByteArray& value)
{
    if (value.isNull())
        return QJsonValue::Null;
    // Hex keeps every byte, NUL included, inside a JSON string: the bytes "BM" give "424d".
    return QJsonObject{{QStringLiteral("hex"), QString::fromLatin1(value.toHex())}};
}

QJsonObject column(const QString& name)
{
    static const QHash<QString, QPair<QString, int>> types = {
        {QStringLiteral("id"), {QStringLiteral("autonumber"), 0}},
        {QStringLiteral("f_kelime"), {QStringLiteral("text"), 50}},
        {QStringLiteral("f_tur"), {QStringLiteral("text"), 255}},
        {QStringLiteral("f_aciklama"), {QStringLiteral("memo"), 0}},
        {QStringLiteral("f_resim"), {QStringLiteral("ole"), 0}},
    };
    // A name missing from the hash gives a default pair, so the column goes out with an empty type
    // and no size.
    const auto type = types.value(name);
    QJsonObject described{{QStringLiteral("name"), name}, {QStringLiteral("type"), type.first}};
    if (type.second > 0)
        described.insert(QStringLiteral("size"), type.second);
    return described;
}

QJsonObject describe(const Table& table)
{
    QJsonArray columns;
    for (const QString& name : table.columns)
        columns.append(column(name));
    QJsonArray rows;
    for (const Row& row : table.rows) {
        // Values are worked out for all five columns, then only those named in table.columns are
        // copied, in that order. A column name outside the five would get a null JSON value.
        const QHash<QString, QJsonValue> values = {
            {QStringLiteral("id"), row.id ? QJsonValue(double(*row.id)) : QJsonValue::Null},
            {QStringLiteral("f_kelime"), text(row.headword)},
            {QStringLiteral("f_tur"), text(row.kind)},
            {QStringLiteral("f_aciklama"), text(row.description, row.descriptionStorage)},
            {QStringLiteral("f_resim"), bytes(row.picture)},
        };
        QJsonObject described;
        for (const QString& name : table.columns)
            described.insert(name, values.value(name));
        if (row.deleted)
            described.insert(QStringLiteral("$deleted"), true);
        rows.append(described);
    }
    QJsonObject described{{QStringLiteral("name"), table.name},
                          {QStringLiteral("columns"), columns},
                          {QStringLiteral("rows"), rows}};
    // The row count is written only when set, so the writer hears of a count that differs from the
    // live rows only when a test asks.
    if (table.declaredRows)
        described.insert(QStringLiteral("row_count"), double(*table.declaredRows));
    return described;
}

void runWriter(const QStringList& arguments, const QString& path)
{
    QProcess writer;
    // Forwarding the channels lets the writer's own messages reach the test's output.
    writer.setProcessChannelMode(QProcess::ForwardedChannels);
    writer.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral(KAVREL_JET_WRITER)} + arguments);
    // The writer gets two minutes. Failing to finish in time, crashing or exiting with a nonzero
    // code all end the program.
    if (!writer.waitForFinished(120000) || writer.exitStatus() != QProcess::NormalExit ||
        writer.exitCode() != 0)
        qFatal("the Jet writer failed on %s", qPrintable(path));
}

} // namespace

void write(const QString& path, const QList<Table>& tables, const Options& options)
{
    QJsonArray described;
    for (const Table& table : tables)
        described.append(describe(table));
    // The description is closed before the writer runs, so its bytes are on disk. The file is
    // removed when the function returns.
    QTemporaryFile description;
    if (!description.open())
        qFatal("cannot write a Jet description");
    description.write(
        QJsonDocument(QJsonObject{{QStringLiteral("tables"), described},
                                  {QStringLiteral("encoding_key"), double(options.encodingKey)},
                                  {QStringLiteral("password"), options.password}})
            .toJson());
    description.close();
    runWriter({QStringLiteral("build"), description.fileName(), path}, path);
}

void writeNamed(const QString& name, const QString& path)
{
    runWriter({QStringLiteral("fixture"), name, path}, path);
}

QList<Row> liveRows(const Table& table)
{
    QList<Row> live;
    for (const Row& row : table.rows) {
        if (!row.deleted)
            live.append(row);
    }
    return live;
}

QByteArray sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the file to its end. A file that cannot be opened gives an empty array, which
    // no real hash equals.
    hash.addData(&file);
    return hash.result().toHex();
}

Table manyRows(const QString& name, int count)
{
    static const QStringList stems = {u"kitap"_qs,    u"ışık"_qs,  u"göz"_qs,  u"şehir"_qs,
                                      u"İstanbul"_qs, u"çiçek"_qs, u"ağaç"_qs, u"üzüm"_qs};
    Table table{name, {}};
    // Row i has id i+1 and a headword made of stem i mod 8 followed by i: i = 9 gives "ışık9".
    // Every third row, starting with row 0, has a null kind.
    for (int i = 0; i < count; ++i) {
        Row row;
        row.id = i + 1;
        row.headword = stems[i % stems.size()] + QString::number(i);
        row.kind = i % 3 == 0 ? QString() : u"isim"_qs;
        row.description =
            u"{\\rtf1\\ansi\\ansicpg1254 {\\b %1}\\par %2. anlam: çok güzel bir sözcük.}"_qs
                .arg(row.headword)
                .arg(i);
        // Every fiftieth row has a picture that starts with "BM": i = 50 adds 250 filler bytes of
        // value 50, so 252 bytes in all.
        if (i % 50 == 0)
            row.picture = QByteArray("BM") + QByteArray(200 + i % 700, char(i % 251));
        table.rows.append(row);
    }
    return table;
}

} // namespace JetFixture
