#pragma once

#include <functional>
#include <string>

#include <wx/msgdlg.h>
#include <wx/testing.h>

// Points HOME and the XDG directories at a fresh temporary directory.
void PrepareTestHome();
// The temporary home made by PrepareTestHome.
const std::string& TestHome();
// Releases what tests kept alive before the toolkit shuts down.
void ReleaseTestObjects();
// The size of a file, -1 when there is none.
long FileSize(const std::string& path);
// Calls visit with the /proc directory of each thread of this process;
// false when they cannot be listed.
bool ForEachThread(const std::function<void(const std::string& taskDir)>& visit);
// Threads of this process that SDL runs for open audio devices.
int AudioThreads();

// Answers a message box and keeps what it asked.
class AnswerMessage : public wxExpectModal<wxMessageDialog> {
public:
    AnswerMessage(int answer, wxString* caption, wxString* message)
        : wxExpectModal<wxMessageDialog>(answer), caption_(caption), message_(message)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        *caption_ = dlg->GetCaption();
        *message_ = dlg->GetMessage();
        return wxExpectModal<wxMessageDialog>::OnInvoked(dlg);
    }

private:
    wxString* caption_;
    wxString* message_;
};
