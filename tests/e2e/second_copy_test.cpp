// A second copy of the real program started on the same home while the
// first one runs.
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include "driver.h"
#include "engine/paths.h"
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

void ForgetFiles()
{
    wxRemoveFile(wxString::FromUTF8(ConfigFilePath()));
    wxFileName::Rmdir(wxString::FromUTF8(UserDataDir()), wxPATH_RMDIR_RECURSIVE);
}

// The window at the top of the stack.
unsigned long TopWindow(const Driver& d)
{
    const std::vector<XScreen::Window> windows = d.screen.TopWindows();
    return windows.empty() ? 0 : windows.back().id;
}

TEST(SecondCopy, BringsTheRunningOneToTheFrontAndTouchesNoFile)
{
    Driver d;
    ASSERT_TRUE(d.Ready()) << "no X display";
    ForgetFiles();
    {
        Program first(ZANDREL_PROGRAM);
        XScreen::Window frame;
        ASSERT_TRUE(d.WaitWindow("Zandrel", &frame, 30000)) << d.WindowList();
        // Another window over the game's.
        wxFrame* cover = new wxFrame(nullptr, wxID_ANY, "Cover", frame.rect.GetPosition(), frame.rect.GetSize());
        cover->Show();
        XScreen::Window covering;
        ASSERT_TRUE(d.WaitWindow("Cover", &covering));
        ASSERT_TRUE(d.WaitFor([&] { return TopWindow(d) == covering.id; }, 5000)) << d.WindowList();
        const std::string before = FilesState();

        Program second(ZANDREL_PROGRAM);
        ASSERT_TRUE(second.WaitExit(30000)) << "the second copy still runs: " << d.WindowList();
        EXPECT_EQ(second.Ending(), "exit 0");
        EXPECT_TRUE(first.Running());
        EXPECT_TRUE(d.WaitFor([&] { return TopWindow(d) == frame.id; }, 5000))
            << "the running copy did not come to the front; " << d.SavePicture("second-copy");
        EXPECT_EQ(FilesState(), before);
        cover->Destroy();
    }
    ForgetFiles();
    ReleasePictures();
}

}  // namespace
