// Prints what mdb-reader finds in a Jet file, as JSON on standard output: the password, the
// user tables, and for each its columns (name, type, size in bytes, whether an AutoNumber), the
// row count its definition declares and its rows; the same for the system tables besides the catalogue. Binary values are written as
// {"hex": ...}.
//     node read_mdb.mjs FILE.mdb
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";

function plain(value) {
    if (Buffer.isBuffer(value)) return { hex: value.toString("hex") };
    if (value instanceof Date) return { date: value.toISOString() };
    return value;
}

function read(name) {
    const table = reader.getTable(name);
    const columns = table.getColumns();
    const rows = table.getData().map((row) => columns.map((column) => plain(row[column.name])));
    return {
        name,
        columns: columns.map(({ name, type, size, autoLong }) => ({ name, type, size, autoLong })),
        rowCount: table.rowCount,
        rows,
    };
}

const reader = new MDBReader(readFileSync(process.argv[2]));
const tables = reader.getTableNames().map(read);
const system = reader
    .getTableNames({ normalTables: false, systemTables: true })
    .filter((name) => name !== "MSysObjects")
    .map(read);
process.stdout.write(JSON.stringify({ password: reader.getPassword() ?? "", tables, system }));
