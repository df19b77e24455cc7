// Menu files on a real Linux file system: which names name a file, so that the menu choice asks
// the next candidate for one that names none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "menu/menu_file_io.h"

namespace {

TEST(QueryPathSize, AnyNameThatNamesNoFileIsMissingSoTheNextCandidateIsAsked) {
    // mkdtemp writes the folder's real name over the six X's, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/qp-menu-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // Four bytes, the size the first two rows expect. The temporary stream is closed at the end of
    // this statement, so the bytes are in the file before its size is asked.
    std::ofstream(folder + "/app.pop") << "A=a\n";
    ASSERT_EQ(mkdir((folder + "/sub.pop").c_str(), 0700), 0);
    // The link names itself, so following it never reaches a file. The link targets are relative
    // and resolve inside the folder.
    ASSERT_EQ(symlink("loop.pop", (folder + "/loop.pop").c_str()), 0);
    ASSERT_EQ(symlink("nowhere.pop", (folder + "/dangling.pop").c_str()), 0);
    ASSERT_EQ(symlink("app.pop", (folder + "/link.pop").c_str()), 0);
    const struct {
        const char* what;
        std::string path;
        // Bytes for a file, -2 for a folder, -1 where the name leads to nothing.
        int64_t size;
    } rows[] = {
        {"a file", folder + "/app.pop", 4},
        {"a link to a file", folder + "/link.pop", 4},
        {"a folder", folder + "/sub.pop", -2},
        {"nothing there", folder + "/none.pop", -1},
        {"a path through a file", folder + "/app.pop/x.pop", -1},
        {"a name longer than the file system takes", folder + "/" + std::string(300, 'w') + ".pop",
         -1},
        {"a loop of links", folder + "/loop.pop", -1},
        {"a link to nothing", folder + "/dangling.pop", -1},
        {"no name", "", -1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(QueryPathSize(row.path), row.size) << row.what;
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
