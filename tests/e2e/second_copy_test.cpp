// A second copy of the real program started on the same home while the
// first one runs.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include "driver.h"
#include "engine/paths.h"
#include "file_kinds.h"
#include "window/images.h"

namespace {

// When a directory last changed, to the nanosecond: a file made and
// removed in it shows.
std::string DirectoryTime(const std::string& dir)
{
    struct stat st;
    if (stat(dir.c_str(), &st) != 0)
        return dir + " missing\n";
    return dir + " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "\n";
}

// What the data and configuration directories hold: names, sizes and times.
std::string FilesState()
{
    std::string state = DirectoryTime(UserDataDir());
    for (const std::string& dir : {UserDataDir(), ConfigFilePath()}) {
        wxArrayString found;
        if (wxFileName::DirExists(wxString::FromUTF8(dir)))
            wxDir::GetAllFiles(wxString::FromUTF8(dir), &found, "", wxDIR_FILES | wxDIR_HIDDEN);
        else if (wxFileName::FileExists(wxString::FromUTF8(dir)))
            found.Add(wxString::FromUTF8(dir));
        found.Sort();
        for (const wxString& path : found) {
            const wxFileName name(path);
            state += path.ToStdString() + " " + name.GetSize().ToString().ToStdString() + " " +
                     name.GetModificationTime().FormatISOCombined().ToStdString() + "\n";
        }
    }
    return state;
}

// Every name in a directory as lstat sees it: kind, inode, size and time.
std::string Listing(const std::string& dir)
{
    std::string listing = DirectoryTime(dir);
    DIR* d = opendir(dir.c_str());
    std::vector<std::string> names;
    while (const dirent* entry = d ? readdir(d) : nullptr)
        names.push_back(entry->d_name);
    if (d)
        closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        struct stat st;
        if (lstat((dir + "/" + name).c_str(), &st) == 0)
            listing += name + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                       std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                       std::to_string(st.st_mtim.tv_nsec) + "\n";
    }
    return listing;
}

void ForgetFiles()
{
    wxRemoveFile(wxString::FromUTF8(ConfigFilePath()));
    wxFileName::Rmdir(wxString::FromUTF8(UserDataDir()), wxPATH_RMDIR_RECURSIVE);
}

// Connects to the running game as a second copy would and sends it
// these bytes; -1 when the connection fails. A connection that the game
// took and closed before the bytes went is a call made all the same:
// `closedFirst` tells.
int Call(const std::string& sent, bool* closedFirst = nullptr)
{
    const std::string path = UserDataDir() + "/Zandrel.socket";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    const ssize_t went = send(fd, sent.data(), sent.size(), MSG_NOSIGNAL);
    const bool closed = went < 0 && (errno == EPIPE || errno == ECONNRESET);
    if (closedFirst)
        *closedFirst = closed;
    if (went != static_cast<ssize_t>(sent.size()) && !closed) {
        close(fd);
        return -1;
    }
    return fd;
}

// Waits up to this long for the game to close a connection: 0 for an end
// of file, -errno for an error, 1 when something came, -ETIMEDOUT when it
// stayed open.
int WaitClosed(Driver& d, int fd, int milliseconds)
{
    int seen = -ETIMEDOUT;
    d.WaitFor(
        [&] {
            pollfd watch{fd, POLLIN, 0};
            if (poll(&watch, 1, 0) != 1)
                return false;
            char byte;
            const ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT);
            seen = got < 0 ? -errno : got > 0 ? 1 : 0;
            return true;
        },
        milliseconds);
    return seen;
}

// The window at the top of the stack.
unsigned long TopWindow(const Driver& d)
{
    const std::vector<XScreen::Window> windows = d.screen.TopWindows();
    return windows.empty() ? 0 : windows.back().id;
}

// Another window over the running game's, on top; its window in `covering`.
wxFrame* Cover(Driver& d, const XScreen::Window& frame, XScreen::Window* covering)
{
    wxFrame* cover = new wxFrame(nullptr, wxID_ANY, "Cover", frame.rect.GetPosition(), frame.rect.GetSize());
    cover->Show();
    EXPECT_TRUE(d.WaitWindow("Cover", covering));
    return cover;
}

// Each test starts with no settings and no records, and leaves none.
class SecondCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(d.Ready()) << "no X display";
        ForgetFiles();
    }
    void TearDown() override
    {
        ForgetFiles();
        ReleasePictures();
    }

    Driver d;
};

// Starts a copy while the running one lies covered: it must end at once and
// bring the running one to the front, and `state` must read as before.
void ExpectRaisedBySecondCopy(Driver& d, Program& first, const XScreen::Window& frame,
                              const std::function<std::string()>& state, const char* picture)
{
    const std::string before = state();
    Program second(ZANDREL_PROGRAM);
    ASSERT_TRUE(second.WaitExit(30000)) << "the second copy still runs: " << d.WindowList();
    EXPECT_EQ(second.Ending(), "exit 0");
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(d.WaitFor([&] { return TopWindow(d) == frame.id; }, 5000))
        << "the running copy did not come to the front; " << d.SavePicture(picture);
    EXPECT_EQ(state(), before);
}

TEST_F(SecondCopy, BringsTheRunningOneToTheFrontAndTouchesNoFile)
{
    Program first(ZANDREL_PROGRAM);
    XScreen::Window frame;
    ASSERT_TRUE(d.WaitWindow("Zandrel", &frame, 30000)) << d.WindowList();
    XScreen::Window covering;
    wxFrame* cover = Cover(d, frame, &covering);
    ASSERT_TRUE(d.WaitFor([&] { return TopWindow(d) == covering.id; }, 5000)) << d.WindowList();
    ASSERT_NO_FATAL_FAILURE(ExpectRaisedBySecondCopy(d, first, frame, FilesState, "second-copy"));
    cover->Destroy();
}

// The running copy's lock file replaced under it: a new copy cannot use
// the lock, calls the running one all the same, and leaves the files that
// copy writes as it saves.
TEST_F(SecondCopy, ACopyThatCannotUseTheLockStillBringsTheRunningOneToTheFront)
{
    using namespace file_kinds;
    Program first(ZANDREL_PROGRAM);
    XScreen::Window frame;
    ASSERT_TRUE(d.WaitWindow("Zandrel", &frame, 30000)) << d.WindowList();
    const std::string lock = UserDataDir() + "/Zandrel.lock";
    // Names the running copy writes while it saves at exit.
    const std::string config = DirectoryPart(ConfigFilePath());
    const std::vector<std::string> saving = {UserDataDir() + "/kelbsqr.tym" + TemporaryMark + "ABCDEF",
                                             ConfigFilePath() + TemporaryMark + "ABCDEF"};
    for (const std::string& path : saving)
        std::ofstream(path) << "being written";
    XScreen::Window covering;
    wxFrame* cover = Cover(d, frame, &covering);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Remove(lock);
        if (!Make(row.kind, lock)) {
            ASSERT_EQ(errno, EPERM) << std::strerror(errno);
            continue;  // device nodes need root
        }
        cover->Raise();
        ASSERT_TRUE(d.WaitFor([&] { return TopWindow(d) == covering.id; }, 5000)) << d.WindowList();
        ASSERT_NO_FATAL_FAILURE(ExpectRaisedBySecondCopy(
            d, first, frame, [&] { return Listing(UserDataDir()) + Listing(config); }, "unguarded-copy"));
    }
    cover->Destroy();
    Remove(lock);
    for (const std::string& path : saving)
        unlink(path.c_str());
}

TEST_F(SecondCopy, CallersThatSendTooMuchOrNothingHoldNeitherTheGameNorTheNextCopy)
{
    Program first(ZANDREL_PROGRAM);
    XScreen::Window frame;
    ASSERT_TRUE(d.WaitWindow("Zandrel", &frame, 30000)) << d.WindowList();
    const int silent = Call("");
    // A connect message of the toolkit's protocol with a topic of 4 GB.
    bool closedFirst = false;
    const int oversized = Call(std::string("\x0a\xf0\xff\xff\xff", 5), &closedFirst);
    ASSERT_GE(silent, 0);
    ASSERT_GE(oversized, 0);
    // Taken and closed at once; the 5 bytes were never read: the game
    // reset the connection they were sent on, or had closed it already.
    EXPECT_EQ(WaitClosed(d, silent, 5000), 0);
    const int seen = WaitClosed(d, oversized, 5000);
    if (closedFirst) {
        EXPECT_TRUE(seen == 0 || seen == -ECONNRESET) << seen;
    } else {
        EXPECT_EQ(seen, -ECONNRESET);
    }
    EXPECT_TRUE(first.Running());
    // One more that is still connected as the game closes.
    const int staying = Call("");
    d.Focus(frame);
    d.Key('Q', wxMOD_CONTROL);
    ASSERT_TRUE(first.WaitExit(10000)) << "the game did not end after Ctrl+Q; " << d.WindowList();
    EXPECT_EQ(first.Ending(), "exit 0");

    Program next(ZANDREL_PROGRAM);
    XScreen::Window again;
    EXPECT_TRUE(d.WaitWindow("Zandrel", &again, 30000)) << d.WindowList();
    EXPECT_TRUE(next.Running());
    for (const int fd : {silent, oversized, staying})
        if (fd >= 0)
            close(fd);
}

}  // namespace
