// Checks that every `#include "folder/..."` or `#include <folder/...>` under a source tree follows the
// layer table: a file may include its own folder, the folders on its own line of the table and those
// on the lines above. The table's `[library]` sections are what the build links, lowest first, so
// a folder on a lower line is always in the same or a lower library.
// `only FOLDERS: PREFIXES` lines keep angle-bracketed headers that start with a prefix (SDL, GL, ...)
// to the folders named.
//
//   layercheck TABLE SRC_DIR
//
// Prints the folder edges it found; exits 1 naming file and line for each include the table does
// not allow, for a folder the table does not know, and for a folder of the tree missing from it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Table {
    std::map<std::string, int> layer;  // folder -> its line, 0 lowest
    std::vector<std::vector<std::string>> lines;
    struct Only {
        std::set<std::string> folders;
        std::vector<std::string> prefixes;
    };
    std::vector<Only> only;
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

bool ReadTable(const fs::path& path, Table& table) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path.string() << ": cannot be read\n";
        return false;
    }
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (words[0].front() == '[') {
            if (words.size() != 1 || words[0].back() != ']' || words[0].size() < 3) {
                std::cerr << path.string() << ":" << number << ": a library line is one [name]\n";
                ok = false;
                continue;
            }
            continue;  // the build reads the libraries; the layers already order them
        }
        if (words[0] == "only") {
            const auto colon = line.find(':');
            Table::Only only;
            for (const auto& f : Words(line.substr(0, colon == std::string::npos ? 0 : colon)))
                if (f != "only") only.folders.insert(f);
            if (colon != std::string::npos) only.prefixes = Words(line.substr(colon + 1));
            if (only.folders.empty() || only.prefixes.empty()) {
                std::cerr << path.string() << ":" << number << ": an only line is `only FOLDERS: PREFIXES`\n";
                ok = false;
                continue;
            }
            table.only.push_back(std::move(only));
            continue;
        }
        std::vector<std::string> folders;
        for (const std::string& w : words) {
            if (table.layer.count(w)) {
                std::cerr << path.string() << ":" << number << ": \"" << w << "\" is already in the table\n";
                ok = false;
                continue;
            }
            table.layer[w] = static_cast<int>(table.lines.size());
            folders.push_back(w);
        }
        if (!folders.empty()) table.lines.push_back(folders);
    }
    if (table.lines.empty()) {
        std::cerr << path.string() << ": no layers\n";
        ok = false;
    }
    return ok;
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: layercheck TABLE SRC_DIR\n";
        return 2;
    }
    const fs::path tablePath = argv[1];
    const fs::path root = argv[2];
    Table table;
    if (!ReadTable(tablePath, table)) return 1;
    if (!fs::is_directory(root)) {
        std::cerr << root.string() << ": not a directory\n";
        return 1;
    }

    int faults = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        if (!table.layer.count(folder)) {
            std::cerr << entry.path().string() << ": folder missing from " << tablePath.string() << "\n";
            ++faults;
        }
    }

    // `#include "a/b.h"` or `<a/b.h>` at the start of a line (after blanks); comments and strings
    // elsewhere do not count.
    const std::regex include(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
    std::map<std::string, std::map<std::string, int>> edges;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    int includes = 0;
    for (const fs::path& file : files) {
        const fs::path relative = fs::relative(file, root);
        const std::string from = relative.begin()->string();
        if (relative.begin() == std::prev(relative.end()) || !table.layer.count(from)) continue;
        std::ifstream in(file);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const bool angle = m[1].str() == "<";
            const std::string target = m[2].str();
            const std::string where = file.string() + ":" + std::to_string(number) + ": " + m[1].str() +
                                      target + (angle ? ">" : "\"") + ": ";
            if (angle) {
                for (const auto& only : table.only) {
                    if (only.folders.count(from)) continue;
                    for (const auto& prefix : only.prefixes) {
                        if (target.rfind(prefix, 0) != 0) continue;
                        std::cerr << where << from << " may not include " << prefix
                                  << " headers (only the front ends do)\n";
                        ++faults;
                    }
                }
            }
            const auto slash = target.find('/');
            if (slash == std::string::npos) continue;  // a file beside this one, or a system header
            const std::string to = target.substr(0, slash);
            // An angle-bracketed header of a folder the table does not know is a library's (<glm/...>).
            if (angle && !table.layer.count(to)) continue;
            ++includes;
            if (to == from) continue;
            const auto it = table.layer.find(to);
            if (it == table.layer.end()) {
                std::cerr << where << "folder \"" << to << "\" is not in " << tablePath.string() << "\n";
                ++faults;
                continue;
            }
            ++edges[from][to];
            if (it->second > table.layer.at(from)) {
                std::cerr << where << from << " may not include " << to << " (" << to << " is above " << from
                          << " in " << tablePath.string() << ")\n";
                ++faults;
            }
        }
    }

    std::cout << "layers, lowest first:\n";
    for (const auto& line : table.lines) {
        std::cout << " ";
        for (const auto& f : line) std::cout << " " << f;
        std::cout << "\n";
    }
    std::cout << "folder edges found (includes):\n";
    for (const auto& line : table.lines) {
        for (const auto& f : line) {
            const auto e = edges.find(f);
            if (e == edges.end()) continue;
            std::cout << "  " << f << " ->";
            for (const auto& [to, n] : e->second) std::cout << " " << to << "(" << n << ")";
            std::cout << "\n";
        }
    }
    for (const auto& line : table.lines) {
        for (const auto& a : line) {
            for (const auto& b : line) {
                if (a < b && edges[a].count(b) && edges[b].count(a)) {
                    std::cout << "  note: " << a << " and " << b << " include each other (one layer)\n";
                }
            }
        }
    }
    std::cout << files.size() << " files, " << includes << " includes of a folder: ";
    if (faults) {
        std::cout << faults << " against the table\n";
        return 1;
    }
    std::cout << "all follow the table\n";
    return 0;
}
