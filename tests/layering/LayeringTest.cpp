// The layer rule, checked from the include lines: a module includes only modules of lower layers
// (or itself). Modules of one layer stand side by side and do not include each other. The order
// below is the one the README's layout section shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom up; the modules of one line form one layer.
const std::vector<std::vector<std::string>> LAYERS = {
    {"engine/core"},
    {"engine/prefs", "engine/physics", "engine/anim", "engine/audio", "engine/input",
     "engine/text", "engine/net"},
    {"engine/ui"},
    {"engine/render"},
    {"engine/immediate"},
    {"kit/core"},
    {"kit/tween", "kit/pool"},
    {"kit/bridge"},
    {"kit/pages", "kit/audio", "kit/notifications"},
    {"kit/compliance", "kit/debug"},
    {"kit/startup"},
    {"game/model", "game/core"},
    {"game/persistence", "tools/levels"},
    {"game/store", "game/audio"},
    {"game/play"},
    {"game/flow"},
    {"game/screens"},
    {"game/autoplay"},
    {"app/unpark", "app/unpark-levels", "app/render-demo", "app/unpark-icon"},
};

// The folders whose sources are checked (tests and benchmarks may include anything).
const std::vector<std::string> ROOTS = {"engine", "kit", "game", "tools", "app"};

struct Violation {
    std::string file;
    int line = 0;
    std::string included;
    std::string why;
};

// Turns the table into a rank per module, 0 being the lowest layer, so that checking an include
// comes down to comparing two numbers.
class LayerRules {
public:
    explicit LayerRules(const std::vector<std::vector<std::string>>& layers) {
        for (size_t rank = 0; rank < layers.size(); ++rank) {
            for (const std::string& module : layers[rank]) rank_[module] = static_cast<int>(rank);
        }
    }

    // The module of a path such as "game/play/LevelController.cpp": its first two folders.
    static std::optional<std::string> ModuleOf(const std::string& path) {
        // Both slashes are needed: "game/play/Car.cpp" gives "game/play", while "game/Car.h" has
        // no second folder and gives nothing. Paths must use forward slashes.
        const size_t first = path.find('/');
        if (first == std::string::npos) return std::nullopt;
        const size_t second = path.find('/', first + 1);
        if (second == std::string::npos) return std::nullopt;
        return path.substr(0, second);
    }

    // Looks up with find, because operator[] would add unknown modules with rank 0 and so pass
    // them off as the lowest layer.
    std::optional<int> RankOf(const std::string& module) const {
        const auto it = rank_.find(module);
        if (it == rank_.end()) return std::nullopt;
        return it->second;
    }

    // Every include of the file at path (relative to the repository root) that breaks the rule.
    std::vector<Violation> Check(const std::string& path, std::istream& source) const {
        std::vector<Violation> found;
        const std::optional<std::string> self = ModuleOf(path);
        const std::optional<int> selfRank = self ? RankOf(*self) : std::nullopt;
        // Without a rank of its own the file has nothing to compare against, so this single entry
        // is reported and its includes are not read.
        if (!selfRank) {
            found.push_back({path, 0, "", "its module is not in the layer table; add it there"});
            return found;
        }
        // Matches quoted includes that start with one of the five top folders. Angle brackets and
        // other paths are ignored. A folder added to ROOTS has to be added here as well, or
        // includes of it go unnoticed. It is static so that the pattern is compiled once.
        static const std::regex include(
            R"(^\s*#\s*include\s*"((engine|kit|game|tools|app)/[^"]+)\")");
        std::string text;
        int lineNumber = 0;
        while (std::getline(source, text)) {
            ++lineNumber;
            std::smatch match;
            if (!std::regex_search(text, match, include)) continue;
            const std::string target = match[1];
            const std::optional<std::string> module = ModuleOf(target);
            // Skips includes within the module and paths too short to name one. Reading *self is
            // valid here because selfRank could not have been set without it.
            if (!module || *module == *self) continue;
            // For example, game/play has rank 14: game/flow at 15 is refused as higher, kit/tween
            // at 6 passes, and another module at 14 would be refused as a neighbour. A lower rank
            // matches no branch and adds nothing.
            const std::optional<int> rank = RankOf(*module);
            if (!rank) {
                found.push_back({path, lineNumber, target, "includes a module not in the table"});
            } else if (*rank == *selfRank) {
                found.push_back({path, lineNumber, target,
                                 *self + " and " + *module + " share a layer and stay apart"});
            } else if (*rank > *selfRank) {
                found.push_back({path, lineNumber, target,
                                 *self + " includes " + *module +
                                     ", a higher layer; call up "
                                     "through a hook the upper layer binds"});
            }
        }
        return found;
    }

private:
    std::map<std::string, int> rank_;
};

std::string Describe(const std::vector<Violation>& violations) {
    std::ostringstream out;
    for (const Violation& v : violations) {
        out << v.file << ':' << v.line << ": " << v.included << ": " << v.why << '\n';
    }
    return out.str();
}

// Checks text held in memory against the real table. The path need not exist, but the tests below
// depend on where LAYERS puts the modules they name.
std::vector<Violation> CheckText(const std::string& path, const std::string& text) {
    std::istringstream in(text);
    return LayerRules(LAYERS).Check(path, in);
}

TEST(LayerRules, AllowsIncludesDownwardsAndWithinAModule) {
    EXPECT_TRUE(CheckText("game/play/Car.cpp",
                          "#include \"game/play/Car.h\"\n#include \"game/model/Level.h\"\n"
                          "#include \"kit/tween/Ease.h\"\n#include \"engine/core/Log.h\"\n"
                          "#include <vector>\n")
                    .empty());
}

TEST(LayerRules, RefusesUpwardsSidewaysAndUnknownModules) {
    // why is a part of the expected message, enough to tell which of the refusals was given.
    struct Case {
        const char* path;
        const char* include;
        const char* why;
    };
    const Case cases[] = {
        {"game/play/Car.cpp", "game/flow/GameController.h", "a higher layer"},
        {"kit/core/Prefs.cpp", "kit/pages/UIManager.h", "a higher layer"},
        {"engine/core/Scene.cpp", "kit/core/Singleton.h", "a higher layer"},
        {"tools/levels/Board.cpp", "game/play/MovableController.h", "a higher layer"},
        {"kit/tween/Tween.cpp", "kit/pool/Pool.h", "share a layer"},
        {"game/play/Car.cpp", "game/lobby/Room.h", "not in the table"},
        {"game/lobby/Room.cpp", "engine/core/Log.h", "not in the layer table"},
    };
    for (const Case& c : cases) {
        // The include is indented by two spaces, so the pattern's allowance for leading blanks is
        // tested too.
        const std::vector<Violation> found =
            CheckText(c.path, std::string("  #include \"") + c.include + "\"\n");
        // Must stop the test on failure, because found[0] is read next. For the file in game/lobby
        // the single entry is about the file itself, as its include is not looked at.
        ASSERT_EQ(found.size(), 1u) << c.path << " -> " << c.include;
        EXPECT_NE(found[0].why.find(c.why), std::string::npos) << found[0].why;
    }
}

TEST(LayerRules, NamesTheLineOfTheInclude) {
    const std::vector<Violation> found =
        CheckText("game/model/Level.cpp", "#include <map>\n\n#include \"game/store/Product.h\"\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[0].included, "game/store/Product.h");
}

TEST(Layering, EverySourceFileKeepsTheLayerRule) {
    const fs::path root = UNPARK_SOURCE_DIR;
    const LayerRules rules(LAYERS);
    std::vector<Violation> found;
    int files = 0;
    for (const std::string& top : ROOTS) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            const std::vector<Violation> mine =
                rules.Check(fs::relative(entry.path(), root).generic_string(), in);
            found.insert(found.end(), mine.begin(), mine.end());
            ++files;
        }
    }
    // An empty walk would find no violations and pass, so at least one file must have been
    // checked.
    EXPECT_GT(files, 0) << "no sources found under " << root;
    EXPECT_TRUE(found.empty()) << Describe(found);
}

// The project libraries each module's CMakeLists.txt declares, with the project libraries they
// link; outside libraries (OpenSSL::Crypto, glm::glm) are left out.
struct Library {
    std::string name;
    std::string module;
    std::vector<std::string> deps;
};

// Reads the libraries out of the text of the CMake files without running CMake. Group 2 is the
// library name and group 3 its arguments, up to the first closing parenthesis.
std::vector<Library> DeclaredLibraries(const fs::path& root) {
    static const std::regex declaration(
        R"((unpark_library|add_library)\(\s*([A-Za-z0-9_]+)([^)]*)\))");
    std::vector<Library> libraries;
    for (const std::string& top : ROOTS) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || entry.path().filename() != "CMakeLists.txt") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            // "game/play/CMakeLists.txt" gives "game/play". A file directly in a top folder has no
            // module and gets an empty name, which the caller reports if a library is declared
            // there.
            const std::optional<std::string> module =
                LayerRules::ModuleOf(fs::relative(entry.path(), root).generic_string());
            for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end;
                 ++it) {
                Library library{(*it)[2], module.value_or(""), {}};
                std::istringstream words((*it)[3].str());
                std::string word;
                // Switched by the keywords: in "SOURCES a.cpp DEPS x y PRIVATE_DEPS z" the words
                // x, y and z are collected and a.cpp is not. Words before the first keyword are
                // skipped too.
                bool inDeps = false;
                while (words >> word) {
                    if (word == "DEPS" || word == "PRIVATE_DEPS") {
                        inDeps = true;
                    } else if (word == "SOURCES") {
                        inDeps = false;
                    } else if (inDeps) {
                        library.deps.push_back(word);
                    }
                }
                libraries.push_back(std::move(library));
            }
        }
    }
    return libraries;
}

TEST(Layering, EveryLibraryLinksOnlyLibrariesOfLowerLayers) {
    const std::vector<Library> libraries = DeclaredLibraries(UNPARK_SOURCE_DIR);
    std::map<std::string, std::string> moduleOf;
    // The names are gathered in a pass of their own, since a library may link one that is declared
    // in a file read later.
    for (const Library& library : libraries) moduleOf[library.name] = library.module;
    // Guards against an empty pass: if the pattern stopped matching the declarations, there would
    // be no links to check and the test would succeed.
    ASSERT_TRUE(moduleOf.count("game_play")) << "the module libraries were not found";

    const LayerRules rules(LAYERS);
    std::ostringstream broken;
    for (const Library& library : libraries) {
        const std::optional<int> rank = rules.RankOf(library.module);
        if (!rank) {
            broken << library.name << ": its module " << library.module << " is not in the table\n";
            continue;
        }
        for (const std::string& dep : library.deps) {
            const auto it = moduleOf.find(dep);
            // A name that no CMake file here declares is an outside library and has no layer.
            // Links within one module are allowed, as includes are.
            if (it == moduleOf.end() || it->second == library.module) continue;
            const std::optional<int> depRank = rules.RankOf(it->second);
            // Equal ranks are refused too, because two modules of one layer stay apart: kit/tween
            // linking kit/pool compares 6 with 6. Faults are collected so that one run lists them
            // together.
            if (!depRank || *depRank >= *rank) {
                broken << library.name << " (" << library.module << ") links " << dep << " ("
                       << it->second << "), which is not below it\n";
            }
        }
    }
    EXPECT_TRUE(broken.str().empty()) << broken.str();
}

}  // namespace
