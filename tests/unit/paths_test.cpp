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
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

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

TEST(Paths, OnlyOurTemporaryFilesAreRemoved)
{
    char pattern[] = "/tmp/zandrel-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"Zandrel.conf.new-a1B2c3", true},  // ours
        {"Zandrel.confQ9w8E7", true},       // the toolkit's writer
        {"Zandrel.conf.a1B2c3", false},     // a player's copy, perhaps
        {"Zandrel.conf", false},
        {"Zandrel.conf.bak", false},
        {"Zandrel.conf.a1B2c3d", false},
        {"Zandrel.conf.a1-2c3", false},
        {"Zandrel.conf.new-a1B2", false},
        {"Other.conf.a1B2c3", false},
    };
    for (const auto& c : cases)
        std::ofstream(dir + "/" + c.name) << "x";
    RemoveStaleTemporaryFiles(dir + "/Zandrel.conf");
    for (const auto& c : cases) {
        EXPECT_EQ(access((dir + "/" + c.name).c_str(), F_OK) != 0, c.removed) << c.name;
        unlink((dir + "/" + c.name).c_str());
    }
    rmdir(dir.c_str());
}

TEST(Paths, TemporaryFilesGoBesideTheFileALinkNames)
{
    char pattern[] = "/tmp/zandrel-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(mkdir((dir + "/real").c_str(), 0700), 0);
    ASSERT_EQ(symlink("real/Zandrel.conf", (dir + "/Zandrel.conf").c_str()), 0);
    const std::string text = "Style=1\n";
    ASSERT_TRUE(ReplaceFile(dir + "/Zandrel.conf", text.data(), text.size()));
    struct stat st;
    ASSERT_EQ(lstat((dir + "/Zandrel.conf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::ifstream written(dir + "/real/Zandrel.conf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), text);

    // Left by a save killed beside the real file; found through the link.
    const std::string stale = dir + "/real/Zandrel.conf.new-k3J9x2";
    std::ofstream(stale) << "x";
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
