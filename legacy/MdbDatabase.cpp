#include "legacy/MdbDatabase.h"

#include "data/EngineError.h"
#include "legacy/JetHeader.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <iconv.h>
#include <mdbtools.h>
#include <vector>

namespace {

// The flags in a row offset of a data page; the rest is the row's place on the page.
constexpr int RowOffsetMask = 0x1fff;
// The flag of a row offset with no row to read there: a deleted row's (with 0x8000 as well), or
// the pointer left where a row moved from, the row itself lying on a later page.
constexpr int RowElsewhere = 0x4000;

// A memo or OLE value in a row is a 12-byte reference: its length with two flags, where the bytes
// lie (in the row itself, in one row of a long-value page, or in a chain of such rows), and the
// bytes themselves when they are in the row.
constexpr quint32 LongValueLengthMask = 0x3fffffff;

enum Column { Id, Headword, Kind, Description, Picture, ColumnCount };
constexpr std::array<const char*, ColumnCount> ColumnNames = {"id", "f_kelime", "f_tur",
                                                              "f_aciklama", "f_resim"};
// Where each of the five columns is among the table's.
using ColumnIndex = std::array<int, ColumnCount>;

QString fromLocal(const char* name)
{
    return QString::fromUtf8(name);
}

bool isIntegerType(int type)
{
    return type == MDB_LONGINT || type == MDB_INT || type == MDB_BYTE;
}

bool isTextType(int type)
{
    return type == MDB_TEXT || type == MDB_MEMO;
}

bool isBytesType(int type)
{
    return type == MDB_OLE || type == MDB_BINARY;
}

// Whether a value taken apart from a row lies inside the page, `least` bytes long at least: the
// row's offsets come from the file and may be anything in a damaged one.
bool onPage(const MdbField& field, int least = 0)
{
    return field.start >= 0 && field.siz >= least && field.start + field.siz <= MDB_PGSIZE;
}

bool hasType(Column column, int type)
{
    switch (column) {
    case Id:
        return isIntegerType(type);
    case Picture:
        return isBytesType(type);
    default:
        return isTextType(type);
    }
}

// Where the dictionary's columns are among the table's; throws when one is missing or of another
// type.
ColumnIndex columnIndex(MdbTableDef* t, const QString& table)
{
    ColumnIndex index{};
    for (int c = 0; c < ColumnCount; ++c) {
        index[c] = -1;
        for (unsigned int i = 0; i < t->num_cols; ++i) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            if (g_ascii_strcasecmp(column->name, ColumnNames[c]) == 0)
                index[c] = int(i);
        }
        if (index[c] < 0)
            throw EngineError(QStringLiteral("«%1» tablosunda %2 sütunu yok")
                                  .arg(table, QLatin1String(ColumnNames[c])));
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, index[c]));
        if (!hasType(Column(c), column->col_type))
            throw EngineError(QStringLiteral("«%1» tablosunun %2 sütunu beklenen türde değil")
                                  .arg(table, QLatin1String(ColumnNames[c])));
    }
    return index;
}

// A table definition read by libmdb, freed with it.
class TableDefinition {
public:
    explicit TableDefinition(MdbTableDef* table)
        : m_table(table)
    {
    }
    ~TableDefinition() { mdb_free_tabledef(m_table); }
    TableDefinition(const TableDefinition&) = delete;
    TableDefinition& operator=(const TableDefinition&) = delete;

    MdbTableDef* operator->() const { return m_table; }
    MdbTableDef* get() const { return m_table; }

private:
    MdbTableDef* m_table;
};

class MdbDatabase : public LegacyDatabase {
public:
    explicit MdbDatabase(const QString& path);
    ~MdbDatabase() override = default;
    MdbDatabase(const MdbDatabase&) = delete;
    MdbDatabase& operator=(const MdbDatabase&) = delete;

    QStringList tables() const override { return m_tables; }
    qint64 rowCount(const QString& table) override;
    void readTable(const QString& table, const std::function<void(const LegacyRow&)>& row) override;
    QStringList warnings() const override { return m_warnings; }

private:
    // Reads the row of that number on the page at hand and hands it to `row`.
    void readRow(MdbTableDef* t, const ColumnIndex& index, int number, const QString& where,
                 std::vector<MdbField>& fields, const std::function<void(const LegacyRow&)>& row);
    MdbCatalogEntry* entry(const QString& table) const;
    // The table's definition with its columns; throws when the file does not hold them whole.
    std::unique_ptr<TableDefinition> definition(const QString& table) const;
    QString text(MdbColumn* column, const MdbField& field, const QString& where);
    QByteArray bytes(MdbColumn* column, const MdbField& field, const QString& where);
    QByteArray longValue(MdbColumn* column, const MdbField& field, const QString& where);

    // Closed when the object goes, or when its constructor fails after the file was opened.
    struct Close {
        void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
    };

    QString m_path;
    std::unique_ptr<MdbHandle, Close> m_handle;
    MdbHandle* m_mdb = nullptr;
    QStringList m_tables;
    std::vector<MdbCatalogEntry*> m_entries;
    QStringList m_warnings;
    // Where libmdb copies one piece of a long value: a page at most.
    std::vector<char> m_chunk;
};

MdbDatabase::MdbDatabase(const QString& path)
    : m_path(path)
{
    m_handle.reset(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    m_mdb = m_handle.get();
    if (m_mdb == nullptr)
        throw EngineError(QStringLiteral("Dosya açılamadı"));
    // libmdb reads Jet 4.0 text as UCS-2, which has no characters beyond the first 65,536: a
    // pair of surrogates, as Windows stores them, would come out as two question marks. UTF-16
    // reads the same bytes and makes the pairs into their characters; the output is UTF-8
    // whatever MDBICONV says.
    iconv_close(m_mdb->iconv_in);
    m_mdb->iconv_in = iconv_open("UTF-8", "UTF-16LE");
    m_chunk.resize(std::max<size_t>(MDB_PGSIZE, m_mdb->bind_size));
    if (mdb_read_catalog(m_mdb, MDB_TABLE) == nullptr)
        throw EngineError(QStringLiteral("Dosyanın tablo listesi okunamadı (bozuk sayfa)"),
                          EngineError::Cause::DamagedFile);
    for (unsigned int i = 0; i < m_mdb->num_catalog; ++i) {
        auto* found = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
        if (found->object_type == MDB_TABLE && mdb_is_user_table(found)) {
            m_entries.push_back(found);
            m_tables.append(fromLocal(found->object_name));
        }
    }
}

MdbCatalogEntry* MdbDatabase::entry(const QString& table) const
{
    for (MdbCatalogEntry* candidate : m_entries) {
        if (fromLocal(candidate->object_name).compare(table, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    throw EngineError(QStringLiteral("Dosyada «%1» tablosu yok").arg(table));
}

std::unique_ptr<TableDefinition> MdbDatabase::definition(const QString& table) const
{
    MdbTableDef* read = mdb_read_table(entry(table));
    if (read == nullptr)
        throw EngineError(
            QStringLiteral("«%1» tablosunun tanımı okunamadı (bozuk sayfa)").arg(table),
            EngineError::Cause::DamagedFile);
    auto definition = std::make_unique<TableDefinition>(read);
    if (mdb_read_columns(read) == nullptr)
        throw EngineError(
            QStringLiteral("«%1» tablosunun sütunları okunamadı (bozuk sayfa)").arg(table),
            EngineError::Cause::DamagedFile);
    return definition;
}

qint64 MdbDatabase::rowCount(const QString& table)
{
    return (*definition(table))->num_rows;
}

void MdbDatabase::readTable(const QString& table, const std::function<void(const LegacyRow&)>& row)
{
    const std::unique_ptr<TableDefinition> definition = this->definition(table);
    MdbTableDef* t = definition->get();

    const ColumnIndex index = columnIndex(t, table);
    std::vector<MdbField> fields(t->num_cols);
    const int rowCountAt = m_mdb->fmt->row_count_offset;
    const auto damagedPage = [&](gint32 page) {
        return EngineError(QStringLiteral("«%1» tablosunun %2. sayfası okunamadı (bozuk sayfa)")
                               .arg(table)
                               .arg(page),
                           EngineError::Cause::DamagedFile);
    };
    const EngineError noPageList(
        QStringLiteral("«%1» tablosunun sayfa listesi okunamadı (bozuk sayfa)").arg(table),
        EngineError::Cause::DamagedFile);
    if (t->usage_map == nullptr || t->map_sz == 0)
        throw noPageList;
    // The pages are walked here rather than by libmdb, which passes over a page or a row that it
    // cannot read with at most a warning: every page the table's usage map lists must be one of
    // its data pages, and every row on it that is there must read whole.
    qint64 read = 0;
    gint32 page = 0;
    while ((page = mdb_map_find_next(m_mdb, t->usage_map, guint(t->map_sz), guint32(page))) > 0) {
        if (mdb_read_pg(m_mdb, page) != m_mdb->fmt->pg_size || m_mdb->pg_buf[0] != MDB_PAGE_DATA ||
            static_cast<unsigned long>(mdb_get_int32(m_mdb->pg_buf, 4)) != t->entry->table_pg)
            throw damagedPage(page);
        const int rows = mdb_get_int16(m_mdb->pg_buf, rowCountAt);
        if (rowCountAt + 2 + 2 * rows > m_mdb->fmt->pg_size)
            throw damagedPage(page);
        for (int r = 0; r < rows; ++r) {
            if (mdb_get_int16(m_mdb->pg_buf, rowCountAt + 2 + 2 * r) & RowElsewhere)
                continue;
            readRow(t, index, r,
                    QStringLiteral("«%1» tablosunun %2. satırı").arg(table).arg(read + 1), fields,
                    row);
            ++read;
        }
    }
    if (page < 0)
        throw noPageList;
    // Access leaves some files with a count of an older state of the table: the rows are taken
    // as the pages hold them, and the user is told.
    if (read != t->num_rows)
        m_warnings.append(QStringLiteral("«%1» tablosunun tanımında %2 satır yazıyor, sayfalarında "
                                         "%3 satır var; %3 satırın hepsi okundu")
                              .arg(table)
                              .arg(t->num_rows)
                              .arg(read));
}

void MdbDatabase::readRow(MdbTableDef* t, const ColumnIndex& index, int number,
                          const QString& where, std::vector<MdbField>& fields,
                          const std::function<void(const LegacyRow&)>& row)
{
    int start = 0;
    size_t size = 0;
    if (mdb_find_row(m_mdb, number, &start, &size) != 0 ||
        mdb_crack_row(t, start & RowOffsetMask, size, fields.data()) < 0)
        throw EngineError(where + QStringLiteral(" okunamadı (bozuk sayfa)"),
                          EngineError::Cause::DamagedFile);
    const auto column = [&](Column c) {
        return static_cast<MdbColumn*>(g_ptr_array_index(t->columns, index[c]));
    };
    for (const int i : index) {
        if (!fields[i].is_null && !onPage(fields[i]))
            throw EngineError(where + QStringLiteral(" okunamadı (bozuk sayfa)"),
                              EngineError::Cause::DamagedFile);
    }
    LegacyRow values;
    const MdbField& id = fields[index[Id]];
    if (!id.is_null) {
        if (!onPage(id, std::max(1, mdb_col_fixed_size(column(Id)))))
            throw EngineError(where + QStringLiteral(" okunamadı (bozuk sayfa)"),
                              EngineError::Cause::DamagedFile);
        switch (column(Id)->col_type) {
        case MDB_LONGINT:
            values.id = qint32(mdb_get_int32(m_mdb->pg_buf, id.start));
            break;
        case MDB_INT:
            values.id = qint16(mdb_get_int16(m_mdb->pg_buf, id.start));
            break;
        default:
            values.id = mdb_get_byte(m_mdb->pg_buf, id.start);
            break;
        }
    }
    values.headword = text(column(Headword), fields[index[Headword]], where);
    values.kind = text(column(Kind), fields[index[Kind]], where);
    values.description = text(column(Description), fields[index[Description]], where);
    values.picture = bytes(column(Picture), fields[index[Picture]], where);
    row(values);
}

QString MdbDatabase::text(MdbColumn* column, const MdbField& field, const QString& where)
{
    if (field.is_null)
        return {};
    const QByteArray stored =
        column->col_type == MDB_MEMO
            ? longValue(column, field, where)
            : QByteArray(reinterpret_cast<const char*>(m_mdb->pg_buf) + field.start, field.siz);
    // UTF-8 takes at most three bytes for two of UTF-16 and two for one compressed byte.
    std::vector<char> utf8(size_t(stored.size()) * 2 + 16);
    const int length = mdb_unicode2ascii(m_mdb, stored.constData(), size_t(stored.size()),
                                         utf8.data(), utf8.size());
    QString result = QString::fromUtf8(utf8.data(), length);
    // A value present but empty stays an empty string, not a null.
    if (result.isNull())
        result = QLatin1String("");
    return result;
}

QByteArray MdbDatabase::bytes(MdbColumn* column, const MdbField& field, const QString& where)
{
    if (field.is_null)
        return {};
    if (column->col_type == MDB_BINARY)
        return QByteArray(reinterpret_cast<const char*>(m_mdb->pg_buf) + field.start, field.siz);
    return longValue(column, field, where);
}

QByteArray MdbDatabase::longValue(MdbColumn* column, const MdbField& field, const QString& where)
{
    QByteArray value(0, Qt::Uninitialized);
    if (field.siz == 0)
        return value;
    const QString damaged =
        where +
        QStringLiteral("nın %1 değeri okunamadı (bozuk sayfa)").arg(fromLocal(column->name));
    if (field.siz < MDB_MEMO_OVERHEAD)
        throw EngineError(damaged, EngineError::Cause::DamagedFile);
    std::array<char, MDB_MEMO_OVERHEAD> reference{};
    std::memcpy(reference.data(), m_mdb->pg_buf + field.start, reference.size());
    const qint64 length = qFromLittleEndian<quint32>(reference.data()) & LongValueLengthMask;
    value.reserve(length);

    // libmdb's long-value readers copy each piece into the column's bound buffer and read an
    // inline value from where the last fetch found it.
    column->bind_ptr = m_chunk.data();
    column->cur_value_start = field.start;
    column->cur_value_len = field.siz;
    size_t piece = mdb_ole_read(m_mdb, column, reference.data(), m_chunk.size());
    while (piece > 0 && value.size() + qint64(piece) <= length) {
        value.append(m_chunk.data(), qsizetype(piece));
        piece = mdb_ole_read_next(m_mdb, column, reference.data());
    }
    column->bind_ptr = nullptr;
    // A chain that is cut, or longer than the length says (or going round in a circle), is
    // damage: the value would not be the one stored.
    if (value.size() != length || piece > 0)
        throw EngineError(damaged, EngineError::Cause::DamagedFile);
    return value;
}

} // namespace

std::unique_ptr<LegacyDatabase> openJetDatabase(const QString& path)
{
    const QString problem = JetHeader::problem(path);
    if (!problem.isEmpty())
        throw EngineError(problem);
    return std::make_unique<MdbDatabase>(path);
}
