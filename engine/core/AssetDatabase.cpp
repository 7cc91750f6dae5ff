/*
 * Turns names relative to the assets root into parsed JSON and keeps the results. A request goes
 * from the cache lookup to the path check, then through the size-limited read and the
 * depth-limited parse, and a failure on the way surfaces as a LoadError carrying the file or name.
 * The existence queries share the path check but answer false where it would throw.
 */
#include "core/AssetDatabase.h"

#include <fstream>
#include <sstream>

namespace busline {
namespace {
struct TooDeep {};
}  // namespace

Json ParseJsonText(const std::string& text, const std::string& fileForErrors) {
    try {
        // Throwing ends the parse at once; returning false would only drop the value and let the
        // parser carry on.
        return Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxJsonDepth) throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        throw LoadError(fileForErrors + ": nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } catch (const Json::exception& e) {
        // Syntax errors and numbers no double can hold (1e999) alike.
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        throw LoadError(fileForErrors + ": malformed JSON: " + what);
    }
}

Json ReadJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw LoadError(file.string() + ": cannot open file: " + ec.message());
    // Checked before the file is opened, so the contents of an oversized file are not read;
    // exactly kMaxJsonBytes still passes.
    if (size > kMaxJsonBytes) {
        throw LoadError(file.string() + ": " + std::to_string(size) + " bytes is more than the " +
                        std::to_string(kMaxJsonBytes) + " a data file may have");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file.string() + ": cannot open file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw LoadError(file.string() + ": cannot read file");
    return ParseJsonText(text.str(), file.string());
}

std::filesystem::path AssetDatabase::Resolve(const std::string& relative) const {
    const std::filesystem::path p(relative);
    if (relative.empty() || p.is_absolute()) throw LoadError("\"" + relative + "\" is not a name inside the assets folder");
    // Compared part by part, so "a/../b" is refused while a file called "a..b" is allowed.
    for (const auto& part : p) {
        if (part == "..") throw LoadError("\"" + relative + "\" is not a name inside the assets folder");
    }
    return root_ / p;
}

bool AssetDatabase::Exists(const std::string& relative) const {
    try {
        // A name the file system refuses (a part longer than NAME_MAX) is simply not there.
        std::error_code ec;
        return std::filesystem::is_regular_file(Resolve(relative), ec);
    } catch (const LoadError&) {
        return false;
    }
}

// The returned reference stays valid as more files load, because map nodes do not move. A failed
// load throws before emplace, so nothing is cached and the next call reads the file again.
const Json& AssetDatabase::Document(const std::string& relative) {
    if (auto it = files_.find(relative); it != files_.end()) return it->second;
    auto parsed = ReadJsonFile(Resolve(relative));
    return files_.emplace(relative, std::move(parsed)).first->second;
}

bool AssetDatabase::HasTemplate(const std::string& name) const { return Exists(TemplatePath(name)); }

bool TemplateExists(AssetDatabase& assets, const std::string& name) { return assets.HasTemplate(name); }

}  // namespace busline
