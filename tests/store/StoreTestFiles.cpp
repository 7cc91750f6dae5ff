/*
 * Lets the store tests work on files without going through the store: reading and writing whole
 * files as bytes, and running SQL on a connection of their own. Each SQL helper opens its
 * connection and closes it before returning, so no lock is left on the file between calls. A file
 * that cannot be opened raises an exception naming it, so a broken setup is not mistaken for a
 * wrong result from the store.
 */
#include "StoreTestFiles.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace busline::test {
namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection Connect(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(file.c_str(), &db);
    // Takes ownership before the result is checked, because a failed open usually still returns a
    // handle that must be closed and that holds the error message.
    Connection connection(db);
    if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + file.string() + ": " + sqlite3_errmsg(db));
    return connection;
}

void Exec(sqlite3* db, const std::filesystem::path& file, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied first, since the text is gone after sqlite3_free.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(sql + " on " + file.string() + ": " + message);
    }
}

}  // namespace

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // Stream buffer iterators deliver every byte, whitespace and NUL included.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::filesystem::path WithSuffix(std::filesystem::path file, const std::string& suffix) {
    // Appends to the name itself: prefs.db plus -wal gives prefs.db-wal, where / would add a path
    // component.
    return file += suffix;
}

void RunSql(const std::filesystem::path& file, const std::string& sql) { Exec(Connect(file).get(), file, sql); }

void RunSqlLeavingWal(const std::filesystem::path& file, const std::string& sql) {
    const Connection db = Connect(file);
    // Closing the last connection normally copies the WAL into the database and deletes it. This
    // keeps it on disk.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Exec(db.get(), file, sql);
}

std::string QuerySql(const std::filesystem::path& file, const std::string& sql) {
    const Connection db = Connect(file);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sql + " on " + file.string() + ": " + sqlite3_errmsg(db.get()));
    }
    // Declared after the connection, so the statement is finalized before the connection closes.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (sqlite3_step(raw) != SQLITE_ROW) return "";
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    // Reads only the first column of the first row. SQL NULL gives the same empty string as no
    // row; the byte count keeps embedded NULs.
    return text ? std::string(text, sqlite3_column_bytes(raw, 0)) : "";
}

PreferenceStore::Log AppendTo(std::vector<std::string>& lines) {
    // Holds a reference, so the vector must outlive every store that logs to it.
    return [&lines](const std::string& line) { lines.push_back(line); };
}

std::string Quoted(const std::filesystem::path& file) { return '"' + file.string() + '"'; }

}  // namespace busline::test
