// Saves pictures through the engine over and over, for a script that kills it at random moments
// and then checks the file; or checks a file after such a kill.
//
//   kavrel-save-torture make FILE ROWS     a dictionary of ROWS entries without pictures
//   kavrel-save-torture loop FILE          pastes a new picture on each row and moves on, forever;
//                                          prints "saved N" after each save and "refused: ..." for
//                                          a save the engine refused (the change stays pending)
//   kavrel-save-torture check FILE         exit 0 when the file passes SQLite's integrity check and
//                                          every row holds its own headword and either no
//                                          picture or one whole picture written by the loop

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/EngineError.h"
#include "data/Schema.h"
#include "data/Sqlite.h"

#include <QCoreApplication>
#include <QtEndian>

#include <cstdio>

namespace {

const QString Table = QStringLiteral("t_kavrel_turkce_ingilizce");
constexpr int PictureBytes = 100 * 1024;

QString headword(int row)
{
    return QStringLiteral("kelime%1").arg(row, 5, 10, QLatin1Char('0'));
}

// A value that spans many pages and shows any mix of two saves: "BM", its number, and every
// other byte derived from that number.
QByteArray picture(quint64 number)
{
    QByteArray value(PictureBytes, char((number * 7 + 1) % 256));
    value[0] = 'B';
    value[1] = 'M';
    qToLittleEndian<quint64>(number, value.data() + 2);
    return value;
}

bool isWholePicture(const QByteArray& value)
{
    if (value.size() != PictureBytes || !value.startsWith("BM"))
        return false;
    return value == picture(qFromLittleEndian<quint64>(value.constData() + 2));
}

int make(const QString& path, int rows)
{
    SqliteDb db(path, SqliteDb::Access::Create);
    Schema::createDictionaryTable(db, Table);
    db.exec(QStringLiteral("BEGIN"));
    for (int row = 0; row < rows; ++row)
        db.exec(QStringLiteral("INSERT INTO %1 (f_kelime, f_aciklama) VALUES ('%2', '{\\rtf1 x}')")
                    .arg(Table, headword(row)));
    db.exec(QStringLiteral("COMMIT"));
    return 0;
}

int loop(const QString& path)
{
    DbConnection connection;
    connection.setPath(path);
    connection.open();
    DbQuery query(&connection);
    query.open({{Table}, {}, {}, QueryRequest::Order::HeadwordAscending});
    for (quint64 number = 1;; ++number) {
        try {
            query.savePicture(picture(number));
            query.moveTo(query.currentIndex() + 1 < query.recordCount() ? query.currentIndex() + 1
                                                                        : 0);
            std::printf("saved %llu\n", static_cast<unsigned long long>(number));
        } catch (const EngineError& error) {
            std::printf("refused: %s\n", qPrintable(error.message()));
        }
        std::fflush(stdout);
    }
}

int check(const QString& path)
{
    // Read-write, as the program opens it: a save cut short leaves a journal to roll back.
    SqliteDb db(path, SqliteDb::Access::ReadWrite);
    SqliteStatement integrity = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    if (!integrity.step() || integrity.text(0) != QLatin1String("ok")) {
        std::printf("integrity: %s\n", qPrintable(integrity.text(0)));
        return 1;
    }
    SqliteStatement rows =
        db.prepare(QStringLiteral("SELECT f_kelime, f_resim FROM %1 ORDER BY id").arg(Table));
    int row = 0;
    int wrong = 0;
    for (; rows.step(); ++row) {
        const QByteArray value = rows.bytes(1);
        if (rows.text(0) != headword(row) || (!rows.isNull(1) && !isWholePicture(value))) {
            std::printf("wrong value in row %d\n", row);
            ++wrong;
        }
    }
    std::printf("rows %d, wrong %d\n", row, wrong);
    return wrong == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    try {
        if (arguments.size() == 4 && arguments[1] == QLatin1String("make"))
            return make(arguments[2], arguments[3].toInt());
        if (arguments.size() == 3 && arguments[1] == QLatin1String("loop"))
            return loop(arguments[2]);
        if (arguments.size() == 3 && arguments[1] == QLatin1String("check"))
            return check(arguments[2]);
    } catch (const EngineError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 3;
    }
    std::fprintf(stderr, "usage: %s make FILE ROWS | loop FILE | check FILE\n", argv[0]);
    return 2;
}
