#pragma once
// File and raw-SQLite helpers shared by the store tests.
#include "store/PreferenceStore.h"

#include <filesystem>
#include <string>
#include <vector>

namespace busline::test {

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
std::filesystem::path WithSuffix(std::filesystem::path file, const std::string& suffix);

// Runs literal SQL on `file` with a plain connection of its own; throws on error.
void RunSql(const std::filesystem::path& file, const std::string& sql);
// The same, but closing leaves the writes in the WAL instead of checkpointing them.
void RunSqlLeavingWal(const std::filesystem::path& file, const std::string& sql);
// The first column of the first row, as text ("" when there is no row).
std::string QuerySql(const std::filesystem::path& file, const std::string& sql);

// A log sink that keeps every line.
PreferenceStore::Log AppendTo(std::vector<std::string>& lines);
std::string Quoted(const std::filesystem::path& file);

}  // namespace busline::test
