// Where the program keeps its files, and how it replaces them.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/paths.h"

namespace {

// Sets an environment variable for one scope, or unsets it with null.
class ScopedEnv {
public:
    // Copies the old value into old_ before changing anything, because the pointer getenv returned
    // may no longer show it once setenv or unsetenv runs; had_ tells an unset variable apart from
    // one set to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back exactly what the constructor found: the saved value, or no variable at all. Tests
    // that unset HOME therefore leave the real environment to later tests.
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// With HOME and both XDG variables unset, the expected paths come from the password database entry
// of the user running the test, so the check holds on any machine.
TEST(Paths, WithoutHomeTheUserDatabaseGivesTheHome)
{
    ScopedEnv home("HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string dir = user->pw_dir;
    EXPECT_EQ(UserDataDir(), dir + "/.local/share/Zandrel");
    EXPECT_EQ(ConfigFilePath(), dir + "/.config/Zandrel/Zandrel.conf");
}

// Of the names below, only the two regular files made of Zandrel.conf, the mark and exactly six
// letters or digits must go. Five or seven characters, a hyphen or underscore, a directory, a
// FIFO, a link, another owner's file or another base name all stay.
TEST(Paths, OnlyOurTemporaryFilesAreRemoved)
{
    // mkdtemp rewrites the six X in place, so the pattern must be a writable array; afterwards it
    // holds the new directory's name.
    char pattern[] = "/tmp/zandrel-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string ours = std::string("Zandrel.conf") + TemporaryMark;
    enum Make { File, Directory, Fifo, Link, Foreign };
    const struct {
        std::string name;
        Make make;
        bool removed;
    } cases[] = {
        {ours + "a1B2c3", File, true},
        {ours + "Zz09aZ", File, true},
        {ours + "a1B2c", File, false},
        {ours + "a1B2c3d", File, false},
        {ours + "a1-2c3", File, false},
        {ours + "a1_2c3", File, false},
        {ours + "dir123", Directory, false},
        {ours + "fifo12", Fifo, false},
        {ours + "link12", Link, false},
        {ours + "other1", Foreign, false},  // another user's
        // A player's own files, whatever they look like.
        {"Zandrel.conf201231", File, false},
        {"Zandrel.confQ9w8E7", File, false},
        {"Zandrel.conf.new-a1B2c3", File, false},
        {"Zandrel.conf.new-backup", File, false},
        {"Zandrel.conf.a1B2c3", File, false},
        {"Zandrel.conf", File, false},
        {"Zandrel.conf.bak", File, false},
        {"Other.conf" + std::string(TemporaryMark) + "a1B2c3", File, false},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        switch (c.make) {
        case Directory:
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
            break;
        case Fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        case Link:
            // The link points at Zandrel.conf.bak, which is also made, and lstat below looks at
            // the link itself, so it is the link that must survive.
            ASSERT_EQ(symlink("Zandrel.conf.bak", path.c_str()), 0);
            break;
        default:
            // Plain files and the foreign case each get one byte; the foreign one is handed to
            // another owner afterwards.
            std::ofstream(path) << "x";
        }
    }
    // Only root can give a file away.
    const bool foreign = chown((dir + "/" + ours + "other1").c_str(), 65534, 65534) == 0;
    // The argument is the file whose temporaries are looked for, and its directory is the one
    // scanned.
    RemoveStaleTemporaryFiles(dir + "/Zandrel.conf");
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        struct stat st;
        // When chown failed, the foreign file still belongs to the tester, so its expected result
        // would not hold and it is not checked.
        if (c.make != Foreign || foreign) {
            EXPECT_EQ(lstat(path.c_str(), &st) != 0, c.removed) << c.name;
        }
        // Cleanup tries both calls on every path; the one that does not fit the entry's kind
        // simply fails.
        rmdir(path.c_str());
        unlink(path.c_str());
    }
    rmdir(dir.c_str());
}

// ReplaceFile on a name that is a relative symlink must write into the file the link names and
// leave the link itself in place.
TEST(Paths, TemporaryFilesGoBesideTheFileALinkNames)
{
    char pattern[] = "/tmp/zandrel-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(mkdir((dir + "/real").c_str(), 0700), 0);
    // The target is relative, so it resolves against dir, where real/ was just made.
    ASSERT_EQ(symlink("real/Zandrel.conf", (dir + "/Zandrel.conf").c_str()), 0);
    const std::string text = "Style=1\n";
    ASSERT_TRUE(ReplaceFile(dir + "/Zandrel.conf", text.data(), text.size()));
    struct stat st;
    ASSERT_EQ(lstat((dir + "/Zandrel.conf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::ifstream written(dir + "/real/Zandrel.conf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), text);

    // Left by a save killed beside the real file; found through the link.
    const std::string stale = dir + "/real/Zandrel.conf" + TemporaryMark + "k3J9x2";
    // The stale temporary is created in real/, beside the link's target, not beside the link.
    std::ofstream(stale) << "x";
    // Called with the link's name rather than real/: the scan must follow the link to reach the
    // stale file, yet keep the real file.
    RemoveStaleTemporaryFiles(dir + "/Zandrel.conf");
    EXPECT_NE(access(stale.c_str(), F_OK), 0);
    EXPECT_EQ(access((dir + "/real/Zandrel.conf").c_str(), F_OK), 0);

    unlink((dir + "/real/Zandrel.conf").c_str());
    unlink(stale.c_str());
    unlink((dir + "/Zandrel.conf").c_str());
    rmdir((dir + "/real").c_str());
    rmdir(dir.c_str());
}

}  // namespace
