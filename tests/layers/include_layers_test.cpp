// The shape of src/: read from the #include lines, every include runs down the layers (base,
// platform, text, areas, then demo and camera side by side, run, then lensmith's app beside
// lensmap's model, lensmap's SVG beside its page, lensmap's program) and the folders form no
// cycle. The page's script the same, read from its modules' imports: the shared modules, then
// the map page beside the studio; no folder and no module in a cycle. A new folder must be
// given its place here before it can be included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folders of one rank may not include each other. A folder inside another is a layer of its
// own when it has a rank here (map/model), else it is part of the folder that holds it
// (platform/posix is platform).
const std::map<std::string, int> LayerRanks = {
    {"base", 0},      {"platform", 1}, {"text", 2},     {"areas", 3}, {"demo", 4},
    {"camera", 4},    {"run", 5},      {"app", 6},      {"map/model", 6},
    {"map/svg", 7},   {"map/page", 7}, {"draft", 7},   {"map", 8},
};

// The folders of the page's script (src/map/page/script/), ranked the same way.
const std::map<std::string, int> ScriptRanks = {{"shared", 0}, {"map", 1}, {"studio", 1}};

// Headers made by the build, which every layer may include.
const std::set<std::string> GeneratedHeaders = {"lensmith_version.h"};

// One quoted include as two paths: File is relative to the source folder that was walked, Target
// is the text between the quotes. Both checks below look only at the first folder of each path, so
// the tests can also feed them pairs written by hand, with no files behind them.
struct Include {
    std::string File;   // "demo/ls_reader.cpp"
    std::string Target; // "camera/tracking.h"
};

// The layer of a file: the innermost folder holding it that has a rank, or, when none has,
// its first folder, which the check then reports.
std::string FolderOf(const std::string& path, const std::map<std::string, int>& ranks = LayerRanks)
{
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    for (std::string inner = folder; !inner.empty();) {
        if (ranks.count(inner) != 0)
            return inner;
        std::size_t up = inner.rfind('/');
        inner.resize(up == std::string::npos ? 0 : up);
    }
    return folder.substr(0, folder.find('/'));
}

std::vector<Include> ReadIncludes(const fs::path& source)
{
    std::vector<Include> includes;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        std::string file = fs::relative(entry.path(), source).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // The directive may be indented, but it must be the first text on its line, so an
            // include that is commented out with // is not counted.
            std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line.compare(start, 8, "#include") != 0)
                continue;
            std::size_t open = line.find('"', start);
            // An include in angle brackets has no quote, so open is npos and close takes over that
            // value without a second search. For #include "text/real.h" open is 9 and close is 21,
            // which gives the 11 characters from position 10.
            std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close != std::string::npos)
                includes.push_back({file, line.substr(open + 1, close - open - 1)});
        }
    }
    return includes;
}

// The imports of the page's script modules, each with its target as a path from the script's
// folder ("shared/film.js"): the static imports, those of a module run for its effect alone
// and the dynamic ones. A target outside the folder keeps its "../" and so has no layer.
std::vector<Include> ReadImports(const fs::path& scripts)
{
    const std::regex import(
        R"((?:^|[^\w.$])import\s*(?:(?:[\w$]+\s*,?\s*)?(?:\{[^}]*\}|\*\s*as\s+[\w$]+)?\s*from\s*|\(\s*)?['"]([^'"]+)['"])");
    std::vector<Include> imports;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scripts)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".js")
            continue;
        std::string file = fs::relative(entry.path(), scripts).generic_string();
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string all = text.str();
        for (std::sregex_iterator it(all.begin(), all.end(), import), end; it != end; ++it) {
            fs::path target = (fs::path(file).parent_path() / (*it)[1].str()).lexically_normal();
            imports.push_back({file, target.generic_string()});
        }
    }
    return imports;
}

// One finding for every include that does not run down, or names an unplaced folder.
std::vector<std::string> WrongWays(const std::vector<Include>& includes,
                                   const std::map<std::string, int>& ranks = LayerRanks,
                                   const std::string& verb = "includes")
{
    std::vector<std::string> findings;
    for (const Include& include : includes) {
        if (GeneratedHeaders.count(include.Target) != 0)
            continue;
        std::string from = FolderOf(include.File, ranks), to = FolderOf(include.Target, ranks);
        auto fromRank = ranks.find(from), toRank = ranks.find(to);
        if (fromRank == ranks.end() || toRank == ranks.end())
            findings.push_back(include.File + " " + verb + " " + include.Target +
                               ": a folder without a layer");
        else if (from != to && toRank->second >= fromRank->second)
            findings.push_back(include.File + " " + verb + " " + include.Target + ": " +
                               (toRank->second == fromRank->second ? "sideways" : "upward"));
    }
    return findings;
}

// A cycle of the graph, as "a -> b -> a", or the empty text when there is none.
std::string CycleOf(std::map<std::string, std::set<std::string>>& edges)
{
    std::map<std::string, int> state; // 1: on the current path, 2: done
    std::vector<std::string> path;
    std::string cycle;
    auto visit = [&](auto& self, const std::string& folder) -> void {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& next : edges[folder]) {
            if (!cycle.empty())
                break;
            if (state[next] == 1) {
                auto first = std::find(path.begin(), path.end(), next);
                for (auto it = first; it != path.end(); ++it)
                    cycle += *it + " -> ";
                cycle += next;
            } else if (state[next] == 0) {
                self(self, next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, targets] : edges)
        if (cycle.empty() && state[folder] == 0)
            visit(visit, folder);
    return cycle;
}

// A cycle of folders, or the empty text when there is none.
std::string FolderCycle(const std::vector<Include>& includes,
                        const std::map<std::string, int>& ranks = LayerRanks)
{
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& include : includes) {
        std::string from = FolderOf(include.File, ranks), to = FolderOf(include.Target, ranks);
        if (!from.empty() && !to.empty() && from != to)
            edges[from].insert(to);
    }
    return CycleOf(edges);
}

// A cycle of the files themselves, which the page's modules may not form inside a folder either.
std::string FileCycle(const std::vector<Include>& includes)
{
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& include : includes)
        edges[include.File].insert(include.Target);
    return CycleOf(edges);
}

TEST(IncludeLayers, EveryIncludeOfTheSourcesRunsDown)
{
    std::vector<Include> includes = ReadIncludes(fs::path(LENSMITH_SOURCE_DIR) / "src");
    // Both checks pass on an empty list, so without this floor a wrong folder could look like a
    // success.
    ASSERT_GT(includes.size(), 50u) << "the sources were not found";
    // ADD_FAILURE does not stop the test, so one run lists all the wrong includes.
    for (const std::string& finding : WrongWays(includes))
        ADD_FAILURE() << finding;
    EXPECT_EQ(FolderCycle(includes), "");
}

TEST(IncludeLayers, EveryImportOfThePageScriptRunsDown)
{
    std::vector<Include> imports =
        ReadImports(fs::path(LENSMITH_SOURCE_DIR) / "src" / "map" / "page" / "script");
    ASSERT_GT(imports.size(), 50u) << "the page's script was not found";
    for (const std::string& finding : WrongWays(imports, ScriptRanks, "imports"))
        ADD_FAILURE() << finding;
    EXPECT_EQ(FolderCycle(imports, ScriptRanks), "");
    EXPECT_EQ(FileCycle(imports), "");
}

TEST(IncludeLayers, TheImportsAreReadInEveryForm)
{
    fs::path scripts = fs::path(testing::TempDir()) / "layer_imports";
    fs::remove_all(scripts);
    fs::create_directories(scripts / "studio");
    std::ofstream(scripts / "studio" / "a.js")
        << "// import nothing from here\n"
           "import * as film from '../shared/film.js';\n"
           "import { a, b as c } from \"./b.js\";\n"
           "import {\n    d,\n    e,\n} from '../map/d.js';\n"
           "import './start.js';\n"
           "const later = () => import('../shared/later.js');\n"
           "import('../../outside.js');\n"
           "const x = y.import('not.js');\n";
    std::vector<Include> imports = ReadImports(scripts);
    fs::remove_all(scripts);
    std::vector<std::string> targets;
    for (const Include& include : imports)
        targets.push_back(include.Target);
    EXPECT_EQ(targets, (std::vector<std::string>{"shared/film.js", "studio/b.js", "map/d.js",
                                                 "studio/start.js", "shared/later.js", "../outside.js"}));
    EXPECT_EQ(WrongWays(imports, ScriptRanks, "imports"),
              (std::vector<std::string>{"studio/a.js imports map/d.js: sideways",
                                        "studio/a.js imports ../outside.js: a folder without a layer"}));
    EXPECT_EQ(WrongWays({{"shared/film.js", "studio/studio_page.js"}}, ScriptRanks, "imports"),
              std::vector<std::string>{"shared/film.js imports studio/studio_page.js: upward"});
    EXPECT_EQ(FileCycle({{"shared/a.js", "shared/b.js"}, {"shared/b.js", "shared/a.js"}}),
              "shared/a.js -> shared/b.js -> shared/a.js");
}

TEST(IncludeLayers, TheCheckFindsWhatRunsTheWrongWay)
{
    const struct {
        std::vector<Include> Includes;
        std::vector<std::string> Findings;
    } cases[] = {
        {{{"demo/ls_reader.cpp", "text/numbers.h"}, {"map/map_run.cpp", "run/run.h"},
          {"text/text.h", "base/text_limit.h"}, {"app/banner.cpp", "lensmith_version.h"},
          {"demo/ls_reader.cpp", "demo/demo_state.h"}},
         {}},
        {{{"text/real.cpp", "app/failure.h"}}, {"text/real.cpp includes app/failure.h: upward"}},
        {{{"platform/posix/files.cpp", "platform/files.h"},
          {"map/page/page_writer.cpp", "map/model/map_text.h"},
          {"map/map_run.cpp", "map/svg/svg_writer.h"}},
         {}},
        {{{"map/svg/svg_writer.cpp", "map/page/page_data.h"},
          {"map/model/map_demo.cpp", "map/svg/map_frame.h"},
          {"map/model/map_demo.cpp", "map/map_run.h"},
          {"map/model/map_demo.cpp", "app/lensmith_run.h"}},
         {"map/svg/svg_writer.cpp includes map/page/page_data.h: sideways",
          "map/model/map_demo.cpp includes map/svg/map_frame.h: upward",
          "map/model/map_demo.cpp includes map/map_run.h: upward",
          "map/model/map_demo.cpp includes app/lensmith_run.h: sideways"}},
        {{{"demo/ls_reader.cpp", "camera/tracking.h"}},
         {"demo/ls_reader.cpp includes camera/tracking.h: sideways"}},
        {{{"tools/x.cpp", "text/text.h"}, {"text/text.cpp", "extra/y.h"}},
         {"tools/x.cpp includes text/text.h: a folder without a layer",
          "text/text.cpp includes extra/y.h: a folder without a layer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Includes.front().File + " includes " + c.Includes.front().Target);
        EXPECT_EQ(WrongWays(c.Includes), c.Findings);
    }
}

TEST(IncludeLayers, TheCheckFindsAFolderCycle)
{
    EXPECT_EQ(FolderCycle({{"app/run.h", "camera/cam_writer.h"},
                           {"camera/cam_writer.cpp", "app/run.h"}}),
              "app -> camera -> app");
    EXPECT_EQ(FolderCycle({{"a/x.h", "b/y.h"}, {"b/y.h", "c/z.h"}, {"c/z.cpp", "a/x.h"}}),
              "a -> b -> c -> a");
    // Here c is reached from b and again from a. It is already done the second time, so no cycle
    // is reported.
    EXPECT_EQ(FolderCycle({{"a/x.h", "b/y.h"}, {"a/x.cpp", "c/z.h"}, {"b/y.h", "c/z.h"}}), "");
}

} // namespace
